#pragma once
// Textures drawn in code. Each call resizes the texture, fills every pixel and bumps its
// version so the renderer uploads it again. Row 0 is the bottom; u runs left to right.
#include <cstdint>

#include "platform/render/texture.h"

namespace zd::procedural {

void plain(Texture& t, Color c, int size = 4);
// `count` bands of a and b, alternating; vertical bands change along u.
void stripes(Texture& t, Color a, Color b, int count, bool vertical = true, int size = 256);
void checker(Texture& t, Color a, Color b, int cells, int size = 256);
// Mown grass: `bands` light and dark stripes along v with fine noise, deterministic per seed.
void grass(Texture& t, Color light, Color dark, int bands, int size = 512, std::uint32_t seed = 7);
// A net: strings of `thread` pixels every `cell` pixels, clear between them.
void net(Texture& t, Color strings, int cells = 8, float thread = 0.12f, int size = 256);
// A shirt wrapped around a body: the big number sits at u = 0 (the back, across the seam) and
// a small one on the chest at u = 0.5; collar and hem bands in `trim`. number < 0: none.
void numberedShirt(Texture& t, Color shirt, Color trim, Color numberColor, int number,
                   int size = 256);
// Just the digits on a clear background, centred (a patch to stick on something).
void numberDecal(Texture& t, Color numberColor, int number, int size = 128);
// From `bottom` at v = 0 to `top` at v = 1, eased so the horizon band is wide.
void skyGradient(Texture& t, Color top, Color bottom, int height = 256);

// Writes the digits of `number` with a 3x5 pixel font, `scale` texels per font pixel, the text's
// bottom-left corner at (x, y). Wraps around in u. For tests and for the helpers above.
void drawNumber(Texture& t, int number, int x, int y, int scale, Color c);
// Width in texels of drawNumber's text.
int numberWidth(int number, int scale);

}  // namespace zd::procedural
