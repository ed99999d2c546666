#pragma once
// The foot-tennis set of the match scene: court, net, walls, characters, ball.
#include "platform/scene/scene.h"

namespace zd {
class GameManager;
}

namespace zd::content {

// Builds the set switched off and fills the foot-tennis fields of the match controller.
Object& buildTennisSet(Scene& scene, GameManager* gm);

}  // namespace zd::content
