/*
 * Turns contact with a side volume into delayed keeper steps. The stay event repeats, so move
 * holds back further requests until the pending task has made its step and cleared the flag.
 */
#include "game/football/triggerplayer.h"

#include "platform/kick/keeper_control.h"
#include "platform/scene/object.h"

namespace zd {

void triggerplayer::onTriggerStay(Object& other) {
  if (other.tag == "move left" && !move) {
    startTask(moveleft());
    move = true;
  }
  if (other.tag == "move right" && !move) {
    startTask(moveright());
    move = true;
  }
}

Task triggerplayer::moveleft() {
  co_await wait(stepDelay);
  // An assigned keeper wins over the shared one.
  KeeperControl* keeper = keeperControl ? keeperControl : KeeperControl::shared;
  if (keeper) keeper->stepLeft();
  move = false;
}

Task triggerplayer::moveright() {
  co_await wait(stepDelay);
  KeeperControl* keeper = keeperControl ? keeperControl : KeeperControl::shared;
  if (keeper) keeper->stepRight();
  move = false;
}

}  // namespace zd
