#pragma once
// While a scene builds behind the loading screen, the textures put off until first drawn are
// made a few at a time in the frames that show the loading screen, so the new scene's first
// frame does not make them all at once. Windowed only: a headless run never makes them.
#include "platform/scene/runtime.h"

namespace zd {

class Presenter;
class SceneManager;

class TextureWarmer : public FrameModule {
 public:
  explicit TextureWarmer(SceneManager& scenes) : scenes_(scenes) {}
  // Time given to it in a frame; a texture that starts inside it is finished.
  double budgetMs = 12;
  // With a window, the materials' textures are also uploaded.
  Presenter* presenter = nullptr;
  void draw() override;  // before the presenter's

 private:
  SceneManager& scenes_;
};

}  // namespace zd
