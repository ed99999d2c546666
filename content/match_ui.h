#pragma once
// The match scene's screen: the HUD of each sport, the pause button, the tutorial overlays and
// the six popups, wired to the match controller. Object names are listed in main_scene.h.
#include <functional>

#include "platform/scene/scene.h"

namespace zd {
class GameManager;
}

namespace zd::content {

struct MatchUiParents {
  Object* footballRoot = nullptr;  // the football HUD and tutorial live under it
  Object* tennisRoot = nullptr;    // the foot-tennis HUD and tutorial live under it
};

// Fills the match controller's popups, texts and tutorial overlays and binds every button.
// `onWatch` serves the skip offer's watch button.
void buildMatchUi(Scene& scene, GameManager& gm, const MatchUiParents& parents,
                  std::function<void()> onWatch);

}  // namespace zd::content
