#pragma once
// The match scene "MainScene": both sets of objects, the popups and the match controller.
#include <vector>

#include "platform/scene/scene_manager.h"

namespace zd::content {

// Built in steps so the loading screen's bar follows real work.
std::vector<SceneStep> mainSceneSteps();

}  // namespace zd::content
