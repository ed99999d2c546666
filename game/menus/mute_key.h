#pragma once
// M mutes and unmutes the sound on every screen, as the settings panel's sound button does.
// Add it to the runtime after the input source.
#include "platform/scene/runtime.h"

namespace zd {

class MuteKey : public FrameModule {
 public:
  void sampleInput() override;
};

}  // namespace zd
