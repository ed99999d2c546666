#pragma once
// Placed on each character object of the selection screen: the link to its catalogue record.
#include "game/progress/player_data.h"
#include "platform/scene/component.h"

namespace zd {

class Itemdb : public Component {
 public:
  PlayerData* db = nullptr;  // not owned; records are content assets
};

}  // namespace zd
