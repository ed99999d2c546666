#pragma once
// Scene-wide look of the renderer. Content may change these; headless runs ignore them.
#include "platform/render/color.h"

namespace zd {

struct RenderSettings {
  // Blob shadows fall on this height (the pitch and the court are flat).
  static inline float shadowGroundY = 0.0f;
  static inline float shadowStrength = 0.5f;  // darkness right under an object on the ground
  // Exponential-squared fog towards the camera's background colour; 0 switches it off.
  static inline float fogDensity = 0.004f;
  // Ambient light from above and below (multiplied by the light's ambient).
  static inline Color skyAmbient = Color(1.0f, 1.02f, 1.1f);
  static inline Color groundAmbient = Color(0.72f, 0.7f, 0.62f);
  static inline int msaaSamples = 4;  // 0 or 1 switches anti-aliasing off
  // A CPU rasteriser (Mesa's llvmpipe) pays for every sample and every full-screen copy as for
  // a full-screen draw, so there frames go straight to the window without anti-aliasing.
  // True takes the GPU's way there too (read when the window opens).
  static inline bool msaaOnSoftware = false;

  static void reset() {
    shadowGroundY = 0;
    shadowStrength = 0.5f;
    fogDensity = 0.004f;
    skyAmbient = Color(1.0f, 1.02f, 1.1f);
    groundAmbient = Color(0.72f, 0.7f, 0.62f);
    msaaSamples = 4;
    msaaOnSoftware = false;
  }
};

}  // namespace zd
