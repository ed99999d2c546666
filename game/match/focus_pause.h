#pragma once
// Pauses a running match, as its pause button does, when the window loses the focus (if the
// settings ask for it). Add it to the runtime after the live input.
#include "platform/scene/runtime.h"

namespace zd {

class GameManager;

class FocusPause : public FrameModule {
 public:
  void sampleInput() override;

  // The window lost the focus this frame: pause when a match is being played.
  static void focusLost();
  // A match is being played: no popup up and time running.
  static bool playing(const GameManager& gm);
};

}  // namespace zd
