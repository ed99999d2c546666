#include "platform/ui/ui_pulse.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/scene/object.h"
#include "platform/ui/ui.h"

namespace zd {

void UiPulse::onEnable() {
  if (glow) glow->object().setActive(true);
}

void UiPulse::onDisable() {
  if (glow) glow->object().setActive(false);
}

void UiPulse::update() {
  if (!glow) return;
  // Real time, so the highlight still breathes behind a paused screen.
  const double phase = Time::unscaledTime * cyclesPerSecond * 6.283185307179586;
  const float k = 0.5f + 0.5f * static_cast<float>(std::sin(phase));
  glow->color.a = low + (high - low) * k;
}

}  // namespace zd
