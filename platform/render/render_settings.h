#pragma once
// Scene-wide look of the renderer. Content may change these; headless runs ignore them. The
// values live in the engine context.
#include "platform/render/color.h"

namespace zd {

struct RenderLook {
  // Blob shadows fall on this height (the pitch and the court are flat).
  float shadowGroundY = 0.0f;
  float shadowStrength = 0.5f;  // darkness right under an object on the ground
  // Exponential-squared fog towards the camera's background colour; 0 switches it off.
  float fogDensity = 0.004f;
  // Ambient light from above and below (multiplied by the light's ambient).
  Color skyAmbient = Color(1.0f, 1.02f, 1.1f);
  Color groundAmbient = Color(0.72f, 0.7f, 0.62f);
  int msaaSamples = 4;  // 0 or 1 switches anti-aliasing off
  // A CPU rasteriser (Mesa's llvmpipe) pays for every sample and every full-screen copy as for
  // a full-screen draw, so there frames go straight to the window without anti-aliasing.
  // True takes the GPU's way there too (read when the window opens).
  bool msaaOnSoftware = false;
  // There too, light and fog are worked out per vertex instead of per pixel (large flat
  // surfaces come finely divided, so they look the same). True keeps per-pixel light there.
  bool pixelLightOnSoftware = false;
};

RenderLook& renderLook();  // the engine context's

struct RenderSettings {
  static inline float& shadowGroundY = renderLook().shadowGroundY;
  static inline float& shadowStrength = renderLook().shadowStrength;
  static inline float& fogDensity = renderLook().fogDensity;
  static inline Color& skyAmbient = renderLook().skyAmbient;
  static inline Color& groundAmbient = renderLook().groundAmbient;
  static inline int& msaaSamples = renderLook().msaaSamples;
  static inline bool& msaaOnSoftware = renderLook().msaaOnSoftware;
  static inline bool& pixelLightOnSoftware = renderLook().pixelLightOnSoftware;

  static void reset() { renderLook() = RenderLook{}; }
};

}  // namespace zd
