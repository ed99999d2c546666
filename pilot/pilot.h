#pragma once
// The autoplay pilot: every frame, before the scripted input is sampled, it hands the controls
// to the pilot of what is on screen: the menus, a football or a foot-tennis match.
#include "pilot/football_pilot.h"
#include "pilot/menu_pilot.h"
#include "pilot/tennis_pilot.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/runtime.h"

namespace zd {

class Pilot : public FrameModule {
 public:
  explicit Pilot(ScriptedInput& input) : input_(input) {}
  void sampleInput() override;
  void sceneChanged() override;
  MenuPilot& menus() { return menus_; }
  // Who plays foot tennis; kept across scenes.
  void setTennisStyle(TennisStyle style) {
    tennisStyle_ = style;
    tennis_ = TennisPilot{style};
  }

 private:
  static constexpr double kAdLookSeconds = 1.0;
  ScriptedInput& input_;
  double adSeenAt_ = -1;
  class GameManager* gm_ = nullptr;
  FootballPilot football_;
  TennisStyle tennisStyle_ = TennisStyle::Expert;
  TennisPilot tennis_;
  MenuPilot menus_;
};

}  // namespace zd
