#pragma once
// The main menu's controller: the first-start reset, the way into the game, the store links and
// the exit screen.
#include "platform/scene/component.h"

namespace zd {

class InterstitialSceneAd;
class UiLayer;
class AudioSource;
struct AudioClip;

class mainmenu : public Component {
 public:
  InterstitialSceneAd* fbads = nullptr;  // found in the scene at start
  UiLayer* exitScreen = nullptr;         // the exit screen with its two buttons
  AudioClip* sound_touch = nullptr;      // click sound of the menu's buttons
  AudioSource* audioSource = nullptr;    // the menu's sound source; this object's when null

  void start() override;
  void update() override;

  void PlayLevel();
  void startGame();
  void Reset();
  void Exiitscreen();
  void Exit();
  void noexit();
  void Rateus();
  void more();
  void fb();
  void twitter();
  void yt() {}
  void ExitBarOpen() {}
  void ExitBarClose() {}
  void Play_ButtonClickSound();

  bool exitScreenShown() const;
};

}  // namespace zd
