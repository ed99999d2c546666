#pragma once
// A tile's animation: a highlight that breathes while the component is on. Scenes add it
// switched off and switch it on for the tile to point out.
#include "platform/scene/component.h"

namespace zd {

class UiImage;

class UiPulse : public Component {
 public:
  UiImage* glow = nullptr;  // shown, breathing, while this is on
  float cyclesPerSecond = 0.8f;
  float low = 0.25f, high = 0.95f;  // alpha range of the glow

  void onEnable() override;
  void onDisable() override;
  void update() override;
};

}  // namespace zd
