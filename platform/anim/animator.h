#pragma once
// Animation controllers: named states, bool and float parameters. The renderer poses the
// character models from the current state (see Pose).
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/scene/component.h"

namespace zd {

enum class Pose {
  Idle,
  Run,
  Kick,
  Forehand,
  Backhand,
  Dive,
  DiveLeft,
  DiveRight,
  Celebrate,
  Sad,
  Select
};

class Animator : public Component {
 public:
  // State name -> pose, and the state played when nothing else is (scene content).
  std::unordered_map<std::string, Pose> states;
  std::string defaultState = "idle";
  // A bool parameter that, while true, plays a state: e.g. "go" -> "kick".
  std::unordered_map<std::string, std::string> boolStates;
  float stateLength = 0.6f;  // seconds a one-shot state plays before returning to default
  // States that play on until another is played (running, a celebration that holds).
  std::unordered_set<std::string> loopStates;
  float speed = 1;

  // Switches to `state`; a state already playing goes on from where it is.
  void play(const std::string& state);
  const std::string& currentState() const { return state_; }
  float stateTime() const { return stateTime_; }
  Pose pose() const;

  void setBool(const std::string& name, bool v) { bools_[name] = v; }
  bool getBool(const std::string& name) const;
  void setFloat(const std::string& name, float v) { floats_[name] = v; }
  float getFloat(const std::string& name) const;

  void awake() override;
  void update() override;

 private:
  std::string state_;
  float stateTime_ = 0;
  bool heldByBool_ = false;  // the current state plays because a bool is true
  std::unordered_map<std::string, bool> bools_;
  std::unordered_map<std::string, float> floats_;
};

}  // namespace zd
