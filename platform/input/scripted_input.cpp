/*
 * Turns the state a script has set into one frame of Input::state, with edges taken against the
 * previous sample.
 */
#include "platform/input/scripted_input.h"

namespace zd {

void ScriptedInput::sampleInput() {
  InputState& s = Input::state;
  const bool wasHeld = sampledHeld_;
  const auto wasKeys = sampledKeys_;
  s.clearEdges();
  s.pointer = pointer_;
  s.pointerHeld = held_;
  s.pointerDown = held_ && !wasHeld;
  s.pointerUp = !held_ && wasHeld;
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
    bool now = keys_[k] || taps_[k];
    s.keyHeld[k] = now;
    s.keyDown[k] = now && !wasKeys[k];
    s.keyUp[k] = !now && wasKeys[k];
    // A tap lasts one sample, so the next one reports the release unless holdKey keeps the key
    // down.
    taps_[k] = false;
  }
  sampledHeld_ = s.pointerHeld;
  sampledKeys_ = s.keyHeld;
  s.horizontal = horizontal_;
  s.vertical = vertical_;
}

}  // namespace zd
