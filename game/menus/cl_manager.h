#pragma once
// The level select's controller: paints one tile per level (its icon up to the saved frontier,
// the lock picture above it), and a tap on an unlocked tile stores the level and its sport and
// opens the loading screen.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace zd {

class AudioSource;
struct AudioClip;
struct Texture;
class UiButton;

class CLManager : public Component {
 public:
  int level = 1;                     // "levelKey" as read at scene start
  std::vector<Texture*> levelIcons;  // the open-tile picture of level i
  Object* container = nullptr;       // its child i is the tile of level i
  Texture* lockImage = nullptr;
  AudioClip* sound_touch = nullptr;
  AudioSource* audioSource = nullptr;  // the screen's sound source; this object's when null

  void start() override;
  void update() override;

  void setLevel(int selectedLevel);
  Task set(int selectedLevel);
  void FirstMode();
  void SecondMode();
  void Play_ButtonClickSound();

  // Tile i (child i of the container), or null.
  Object* tile(int i) const;
  int tileCount() const;

 private:
  void setTileImage(int i, Texture* image);
};

}  // namespace zd
