#pragma once
// The football set of the match scene: pitch, goal, keeper, shooter, ball, cameras.
#include "platform/scene/scene.h"

namespace zd {
class GameManager;
}

namespace zd::content {

// Builds the set switched off and fills the football fields of the match controller.
Object& buildFootballSet(Scene& scene, GameManager* gm);

}  // namespace zd::content
