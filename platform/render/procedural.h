#pragma once
// Textures drawn in code. Each call resizes the texture, fills every pixel and bumps its
// version so the renderer uploads it again. Row 0 is the bottom; u runs left to right.
#include <cstdint>

#include "platform/core/math.h"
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
// A whole football kit in one texture, so the one material a shop skin swings also changes the
// shorts and socks. Bands along v, from the bottom: socks, shorts, sleeves, shirt. The shirt
// wraps a body like numberedShirt (back at u = 0, chest at u = 0.5); its back number sits
// between v = 0.66 and 0.84, on the straight part of a figure's trunk.
enum class KitPattern { Plain, Stripes, Hoops, Halves, Sash };
struct KitLook {
  Color shirt;
  Color second;  // the pattern's other colour
  Color trim;    // collar, cuffs, hems, the shorts' side stripe, the socks' band
  Color sleeves;
  Color shorts;
  Color socks;
  Color numberColor;
  KitPattern pattern = KitPattern::Plain;
  int number = -1;  // none below 0
};
struct KitBand {
  float v0, v1;
};
inline constexpr KitBand kKitSocks{0, 0.1875f};
inline constexpr KitBand kKitShorts{0.1875f, 0.375f};
inline constexpr KitBand kKitSleeves{0.375f, 0.5f};
inline constexpr KitBand kKitShirt{0.5f, 1};
void kit(Texture& t, const KitLook& look, int size = 256);

// Just the digits on a clear background, centred (a patch to stick on something).
void numberDecal(Texture& t, Color numberColor, int number, int size = 128);
// The balls, as colours on the unit sphere (`dir` from the centre, any length), so a texture
// for a sphere mesh and a flat icon show the same ball. A football: twelve black pentagons
// among white hexagons with dark seams; a tennis ball: yellow felt with its curved white seam.
Color footballAt(Vec3 dir);
Color tennisBallAt(Vec3 dir);
// A ball laid out for the sphere mesh (u around y from -z, v from the bottom pole), 2:1.
void ballMap(Texture& t, Color (*at)(Vec3), int height = 128);

// From `bottom` at v = 0 to `top` at v = 1, eased so the horizon band is wide.
void skyGradient(Texture& t, Color top, Color bottom, int height = 256);

// Writes the digits of `number` with a 3x5 pixel font, `scale` texels per font pixel, the text's
// bottom-left corner at (x, y). Wraps around in u. For tests and for the helpers above.
void drawNumber(Texture& t, int number, int x, int y, int scale, Color c);
// Width in texels of drawNumber's text.
int numberWidth(int number, int scale);

}  // namespace zd::procedural
