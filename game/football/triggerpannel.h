#pragma once
// On the football: the first tagged volume or solid the ball meets in a turn decides the
// user's point and starts the next turn 2.5 s later.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace zd {

class Object;
class TurnController;

class triggerpannel : public Component {
 public:
  // Turn latch: the turn's first tagged event was handled; later ones are ignored.
  static inline bool stop = false;
  // The ball entered a "move left" volume this turn.
  static inline bool tapp = false;

  TurnController* turnController = nullptr;  // its new-turn operation ends each turn
  float resetDelay = 2.5f;

  // Both latches start open in every football scene (they would otherwise carry over).
  void awake() override;
  void onTriggerEnter(Object& other) override;
  void onContactBegan(const Contact& contact) override;

  void volumeRules(const std::string& tag);
  void contactRules(const std::string& tag);

  Task playsidereset();
  Task oppsidereset();
  Task resett();

  // The game's part of the new-turn operation: clear tapp, one try fewer, open the latch.
  static void newTurnRule();
  static void resetStatics() { stop = tapp = false; }

 private:
  Task resetAfterDelay();
};

}  // namespace zd
