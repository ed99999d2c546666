#include "platform/anim/animator.h"

#include "platform/core/time.h"

namespace zd {

void Animator::play(const std::string& state) {
  heldByBool_ = false;
  if (state == state_) return;
  state_ = state;
  stateTime_ = 0;
}

Pose Animator::pose() const {
  auto it = states.find(state_);
  return it == states.end() ? Pose::Idle : it->second;
}

bool Animator::getBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::getFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::awake() {
  if (state_.empty()) state_ = defaultState;
  // The scene's bool parameters get their place now, not the first time play sets one.
  for (const auto& entry : boolStates) bools_.try_emplace(entry.first, false);
}

void Animator::update() {
  stateTime_ += Time::deltaTime * speed;

  // Of the bools that are true, the one with the smallest name wins, so the pick never
  // depends on the map's order.
  const std::string* boolName = nullptr;
  const std::string* boolState = nullptr;
  for (auto& [param, target] : boolStates)
    if (getBool(param) && (!boolName || param < *boolName)) {
      boolName = &param;
      boolState = &target;
    }
  if (boolState) {
    if (*boolState != state_) {
      state_ = *boolState;
      stateTime_ = 0;
    }
    heldByBool_ = true;
    return;
  }
  if (heldByBool_) {
    heldByBool_ = false;
    if (state_ != defaultState) {
      state_ = defaultState;
      stateTime_ = 0;
    }
    return;
  }
  if (state_ != defaultState && !loopStates.count(state_) && stateTime_ >= stateLength) {
    state_ = defaultState;
    stateTime_ = 0;
  }
}

}  // namespace zd
