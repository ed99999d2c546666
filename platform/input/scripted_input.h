#pragma once
// Input written by tests and by the pilot: set what is held, and the edges follow.
#include "platform/input/input.h"
#include "platform/scene/runtime.h"

namespace zd {

class ScriptedInput : public FrameModule {
 public:
  // Desired state for the next sampled frame.
  void pointerTo(Vec2 p) { pointer_ = p; }
  void press(Vec2 p) { pointer_ = p; held_ = true; }
  void release() { held_ = false; }
  void holdKey(Key k, bool on) { keys_[static_cast<int>(k)] = on; }
  void tapKey(Key k) { taps_[static_cast<int>(k)] = true; }
  void setAxes(float h, float v) { horizontal_ = h; vertical_ = v; }

  void sampleInput() override;
  // Called by the UI module after it hit-tested the pointer.
  bool held() const { return held_; }

 private:
  Vec2 pointer_;
  bool held_ = false;
  // The edges come from what this source sampled last, never from Input::state: in a window the
  // live mouse writes there first, and would turn every held frame into a new press.
  bool sampledHeld_ = false;
  std::array<bool, static_cast<int>(Key::Count)> sampledKeys_{};
  std::array<bool, static_cast<int>(Key::Count)> keys_{};
  std::array<bool, static_cast<int>(Key::Count)> taps_{};
  float horizontal_ = 0, vertical_ = 0;
};

}  // namespace zd
