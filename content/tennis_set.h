#pragma once
// The foot-tennis set of the match scene: court, net, walls, characters, ball.
#include <vector>

#include "platform/scene/scene.h"

namespace zd {
class GameManager;
class PlayerData;
}  // namespace zd

namespace zd::content {

// Builds the set switched off and fills the foot-tennis fields of the match controller.
Object& buildTennisSet(Scene& scene, GameManager* gm);

// The catalogue records of the foot-tennis characters of one side (0 user, 1 opponent), one
// per character type, in character-number order. They live for the whole run.
const std::vector<PlayerData*>& tennisRecords(int side);

}  // namespace zd::content
