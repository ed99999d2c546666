#pragma once
// A texture made in code (RGBA8, row 0 at the bottom). The GL renderer uploads it when first
// drawn and again after `version` changes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/color.h"

namespace zd {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  unsigned version = 0;    // bump after changing pixels
  unsigned glId = 0;       // owned by the renderer
  unsigned glVersion = ~0u;
  unsigned glContext = 0;  // which context glId belongs to (a new window starts over)
  // False: a software rasteriser samples only the full size, with no level of detail to work
  // out per pixel. For a ground seen mostly close up and magnified (a pitch), where the levels
  // are rarely used and working out which one cost about a tenth of the frame.
  bool softwareMipmaps = true;
  // Some texel is see-through: found by the draw list once per version (cutoutVersion).
  bool cutout = false;
  unsigned cutoutVersion = ~0u;
  // Pixels put off until something draws the texture, so a headless run never makes them.
  std::function<void(Texture&)> pendingDraw;

  // Makes the put-off pixels now; true when it did.
  bool drawPending() {
    if (!pendingDraw) return false;
    auto draw = std::move(pendingDraw);
    pendingDraw = nullptr;
    draw(*this);
    return true;
  }
};

struct Material {
  std::string name;
  Color color = Color::white();
  Texture* mainTexture = nullptr;  // not owned; textures live in the Assets registry
  bool unlit = false;              // UI-like surfaces, sky
  // Drawn blended after the solid meshes (always so when color.a < 1). Solid meshes still
  // drop texels whose alpha is below one half, which is enough for nets and cut-outs.
  bool transparent = false;
};

}  // namespace zd
