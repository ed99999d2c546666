/*
 * Paints textures on the CPU, one texel at a time. Each painter that takes a size first calls
 * resize, which clears the pixels and bumps the version, then computes a colour per texel from its
 * position and stores it with put. drawNumber does not resize, so digits can go over a finished
 * picture, and the shirts rely on that order. Ball colours are functions of a direction, which
 * ballMap samples over the sphere. The only state kept between calls is the football's table of
 * cell centres, built on first use.
 */
#include "platform/render/procedural.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/math.h"

namespace zd::procedural {

namespace {

std::uint8_t byte(float v) {
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f);
}

// The minimum of 1 keeps put's modulo from dividing by zero. Painters that loop to their own size
// argument write nothing for size 0 and leave one clear texel.
void resize(Texture& t, int w, int h) {
  t.width = std::max(w, 1);
  t.height = std::max(h, 1);
  t.rgba.assign(static_cast<std::size_t>(t.width) * t.height * 4, 0);
  ++t.version;
}

void put(Texture& t, int x, int y, Color c) {
  // The remainder of a negative number is negative in C++, hence the second step: x = -1 at width
  // 256 becomes 255. Columns wrap so a number can straddle the seam, while rows outside the
  // texture are dropped.
  x = ((x % t.width) + t.width) % t.width;
  if (y < 0 || y >= t.height) return;
  std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.width + x) * 4];
  p[0] = byte(c.r);
  p[1] = byte(c.g);
  p[2] = byte(c.b);
  p[3] = byte(c.a);
}

void fill(Texture& t, Color c) {
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) put(t, x, y, c);
}

Color mix(Color a, Color b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
          a.a + (b.a - a.a) * k};
}

Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Cheap deterministic noise in [0, 1).
float hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  // Unsigned overflow is well defined, so the same inputs give the same noise everywhere. Keeping
  // 24 bits lets a float hold the value exactly, so the result stays below 1.
  std::uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xffffff) / 16777216.0f;
}

// 3x5 digits, rows top to bottom, bit 2 is the left column.
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

}  // namespace

// A digit is three font pixels wide plus one of gap, and the last gap is dropped: 10 at scale 2
// gives (2 * 4 - 1) * 2 = 14.
int numberWidth(int number, int scale) {
  int digits = static_cast<int>(std::to_string(std::max(number, 0)).size());
  return (digits * 4 - 1) * scale;
}

void drawNumber(Texture& t, int number, int x, int y, int scale, Color c) {
  // A negative number is drawn as 0, so callers that want no number must return before this.
  std::string s = std::to_string(std::max(number, 0));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::uint8_t* rows = kDigits[s[i] - '0'];
    int left = x + static_cast<int>(i) * 4 * scale;
    for (int r = 0; r < 5; ++r)
      for (int col = 0; col < 3; ++col) {
        if (!(rows[r] & (4 >> col))) continue;
        // The font's rows run downwards but texture rows run upwards, so 4 - r flips them. Unlit
        // font pixels are left untouched and keep the background.
        int px = left + col * scale, py = y + (4 - r) * scale;
        for (int dy = 0; dy < scale; ++dy)
          for (int dx = 0; dx < scale; ++dx) put(t, px + dx, py + dy, c);
      }
  }
}

void plain(Texture& t, Color c, int size) {
  resize(t, size, size);
  fill(t, c);
}

void stripes(Texture& t, Color a, Color b, int count, bool vertical, int size) {
  resize(t, size, size);
  count = std::max(count, 1);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int along = vertical ? x : y;
      // Each count is one pair of a and b. With count 4 and size 256 a band is 32 texels: 31 * 8 /
      // 256 is 0 and gives a, 32 gives 1 and b. Multiplying before dividing keeps the integer
      // result exact.
      put(t, x, y, (along * count * 2 / size) % 2 ? b : a);
    }
}

void checker(Texture& t, Color a, Color b, int cells, int size) {
  resize(t, size, size);
  cells = std::max(cells, 1);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      put(t, x, y, ((x * cells / size + y * cells / size) % 2) ? b : a);
}

void grass(Texture& t, Color light, Color dark, int bands, int size, std::uint32_t seed) {
  resize(t, size, size);
  bands = std::max(bands, 1);
  for (int y = 0; y < size; ++y) {
    // Soft edge between the mown bands.
    float band = static_cast<float>(y) * bands * 2 / size;
    float inBand = band - std::floor(band);
    // Distance to the nearer band edge, reaching 1 a twelfth of the way in. At the edge itself
    // both mixes below give the same halfway colour, so neighbouring bands meet without a step.
    float edge = std::clamp(std::min(inBand, 1 - inBand) * 12, 0.0f, 1.0f);
    bool isDark = static_cast<int>(band) % 2;
    Color base =
        isDark ? mix(light, dark, 0.5f + 0.5f * edge) : mix(dark, light, 0.5f + 0.5f * edge);
    for (int x = 0; x < size; ++x) {
      // Blades: streaks along v plus grain.
      float streak = hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y / 6), seed);
      float grain = hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed + 1);
      // The streak is shared by six rows and the grain changes per texel; together they keep the
      // brightness between 0.9 and 1.1.
      float k = 0.9f + 0.12f * streak + 0.08f * grain;
      put(t, x, y, shade(base, k));
    }
  }
}

void net(Texture& t, Color strings, int cells, float thread, int size) {
  resize(t, size, size);
  cells = std::max(cells, 1);
  const float cell = static_cast<float>(size) / cells;
  // Thread is a share of the cell, not a texel count: 0.12 of a 32-texel cell gives a half width
  // of 1.92. The floor of 0.75 keeps strings visible in small textures.
  const float half = std::max(thread * cell * 0.5f, 0.75f);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float fx = std::fmod(x + 0.5f, cell), fy = std::fmod(y + 0.5f, cell);
      float dx = std::min(fx, cell - fx), dy = std::min(fy, cell - fy);
      float d = std::min(dx, dy);
      float a = std::clamp(half + 0.5f - d, 0.0f, 1.0f);  // one texel of smoothing
      Color c = strings;
      c.a *= a;
      put(t, x, y, c);
    }
}

void numberedShirt(Texture& t, Color shirt, Color trim, Color numberColor, int number, int size) {
  resize(t, size, size);
  for (int y = 0; y < size; ++y) {
    float v = static_cast<float>(y) / size;
    // Collar and hem sit on the capsule's caps; a soft fold shade down the sides.
    bool band = v > 0.86f || v < 0.08f;
    for (int x = 0; x < size; ++x) {
      float u = static_cast<float>(x) / size;
      // Two full waves around the body: brightest at the back and chest, darkest (0.88) at the
      // sides, u = 0.25 and 0.75.
      float fold = 0.94f + 0.06f * std::cos(u * 4 * kPi);
      put(t, x, y, shade(band ? trim : shirt, fold));
    }
  }
  if (number < 0) return;
  // Back: tall digits centred on the seam (u = 0); chest: a small copy at u = 0.5.
  // The body of the torso capsule spans v 0.25 to 0.75; the back number fills most of it.
  int big = std::max(size / 22, 1);
  // The negative start relies on put's wrapping: at size 256 the number 10 is 77 texels wide and
  // starts at -38, so it lies evenly across the seam.
  drawNumber(t, number, -numberWidth(number, big) / 2, size * 36 / 100, big, numberColor);
  int small = std::max(big / 3, 1);
  drawNumber(t, number, size / 2 + size / 14, size * 58 / 100, small, numberColor);
}

void kit(Texture& t, const KitLook& k, int size) {
  resize(t, size, size);
  // Rescales v to 0..1 within one band, so the limits below are shares of that garment: v = 0.4375
  // is 0.5 on the sleeves.
  auto band = [&](KitBand b, float v) { return (v - b.v0) / (b.v1 - b.v0); };
  for (int y = 0; y < size; ++y) {
    const float v = (y + 0.5f) / size;
    for (int x = 0; x < size; ++x) {
      const float u = (x + 0.5f) / size;
      // A soft fold shade down the sides of every tube.
      const float fold = 0.93f + 0.07f * std::cos(u * 4 * kPi);
      Color c;
      // The tests run from the bottom up and check only each band's upper limit, so their order
      // must follow the bands.
      if (v < kKitSocks.v1) {
        const float w = band(kKitSocks, v);
        c = w > 0.78f && w < 0.9f ? k.trim : k.socks;
      } else if (v < kKitShorts.v1) {
        const float w = band(kKitShorts, v);
        const float side = std::min(std::fabs(u - 0.25f), std::fabs(u - 0.75f));
        c = w > 0.88f || side < 0.018f ? k.trim : k.shorts;
      } else if (v < kKitSleeves.v1) {
        const float w = band(kKitSleeves, v);
        c = w < 0.2f ? k.trim : k.sleeves;
      } else {
        const float w = band(kKitShirt, v);
        bool second = false;
        switch (k.pattern) {
          case KitPattern::Plain:
            break;
          case KitPattern::Stripes:
            // Sixteen stripes, an even number, so the two colours still alternate across the seam.
            second = static_cast<int>(u * 16) % 2 == 1;
            break;
          case KitPattern::Hoops:
            second = static_cast<int>(w * 9) % 2 == 1;
            break;
          case KitPattern::Halves:
            second = u < 0.5f;  // the left half seen from the front
            break;
          case KitPattern::Sash: {
            // From the right shoulder to the left hip, front and back.
            const float across = std::fabs(std::fmod(u + 1.5f - w * 0.25f, 0.5f) - 0.25f);
            second = across < 0.06f;
            break;
          }
        }
        const bool collar = w > 0.955f, hem = w < 0.05f;
        c = collar || hem ? k.trim : second ? k.second : k.shirt;
      }
      put(t, x, y, shade(c, fold));
    }
  }
  if (k.number < 0) return;
  // The back number on a plain patch, so stripes do not break it; a small one on the chest.
  const int big = std::max(size / 26, 1);
  const int w = numberWidth(k.number, big), h = 5 * big;
  const int bx = -w / 2, by = static_cast<int>(size * 0.66f);
  // The patch reaches one font pixel beyond the digits on each side and must be painted before
  // them, because put overwrites. It uses one flat shade, the middle of the fold's range.
  if (k.pattern != KitPattern::Plain)
    for (int y = by - big; y < by + h + big; ++y)
      for (int x = bx - big; x < bx + w + big; ++x) put(t, x, y, shade(k.shirt, 0.93f));
  drawNumber(t, k.number, bx, by, big, k.numberColor);
  const int small = std::max(big / 3, 1);
  drawNumber(t, k.number, size / 2 + size / 14, static_cast<int>(size * 0.78f), small,
             k.numberColor);
}

void numberDecal(Texture& t, Color numberColor, int number, int size) {
  resize(t, size, size);
  // The largest whole scale that keeps the digits within 80% of the size both ways. For 10 at size
  // 128, 102 / 7 = 14 and 102 / 5 = 20, so the width decides and the scale is 14.
  int scale =
      std::max(1, std::min(size * 8 / 10 / std::max(numberWidth(number, 1), 1), size * 8 / 10 / 5));
  int w = numberWidth(number, scale);
  drawNumber(t, number, (size - w) / 2, (size - 5 * scale) / 2, scale, numberColor);
}

namespace {

// Pentagon centres: the icosahedron's corners; hexagon centres: the middles of its faces.
struct BallCells {
  Vec3 pent[12];
  Vec3 hex[20];
};

const BallCells& ballCells() {
  // Built once, on the first call, since each texel of a ball map needs it. The four sign pairs
  // times three axis orders give the twelve corners.
  static const BallCells cells = [] {
    BallCells c;
    const float g = (1 + std::sqrt(5.0f)) / 2;
    int n = 0;
    for (int a = -1; a <= 1; a += 2)
      for (int b = -1; b <= 1; b += 2) {
        const float fa = static_cast<float>(a), fb = g * static_cast<float>(b);
        c.pent[n++] = Vec3{0, fa, fb}.normalized();
        c.pent[n++] = Vec3{fa, fb, 0}.normalized();
        c.pent[n++] = Vec3{fb, 0, fa}.normalized();
      }
    // A face: three corners that are all neighbours (at the nearest corner's angle).
    float nearest = -1;
    for (int i = 1; i < 12; ++i) nearest = std::max(nearest, dot(c.pent[0], c.pent[i]));
    int m = 0;
    for (int i = 0; i < 12; ++i)
      for (int j = i + 1; j < 12; ++j)
        for (int k = j + 1; k < 12; ++k) {
          // The largest dot product belongs to the closest corners, about 0.447, and the next is
          // about -0.447, so the small tolerance absorbs rounding without admitting others.
          // Ordering i < j < k finds each of the 20 faces once.
          auto adjacent = [&](int p, int q) { return dot(c.pent[p], c.pent[q]) > nearest - 1e-3f; };
          if (m < 20 && adjacent(i, j) && adjacent(j, k) && adjacent(i, k))
            c.hex[m++] = (c.pent[i] + c.pent[j] + c.pent[k]).normalized();
        }
    return c;
  }();
  return cells;
}

// Rounding can push the dot product of two unit vectors just past 1, where acos would return NaN.
float angleBetween(Vec3 a, Vec3 b) { return std::acos(std::clamp(dot(a, b), -1.0f, 1.0f)); }

}  // namespace

Color footballAt(Vec3 dir) {
  const BallCells& c = ballCells();
  dir = dir.normalized();
  // Cells by angle; a pentagon reaches 16.5 degrees to its edges, a hexagon 20.9, so the
  // pentagons' angles are counted 4.4 degrees larger and every border falls on its edge.
  constexpr float kPentBias = 4.43f * kPi / 180;
  // Both start above any angle that can occur, so the first cells replace them. The runner-up is
  // kept because its lead over the best tells how near the border is.
  float best = 10, second = 10;
  bool pent = false;
  auto consider = [&](float a, bool isPent) {
    if (a < best) {
      second = best;
      best = a;
      pent = isPent;
    } else if (a < second) {
      second = a;
    }
  };
  for (const Vec3& p : c.pent) consider(angleBetween(dir, p) + kPentBias, true);
  for (const Vec3& h : c.hex) consider(angleBetween(dir, h), false);
  const Color black = Color::rgb(26, 28, 36), white = Color::rgb(246, 246, 242);
  const Color seam = Color::rgb(120, 124, 134);
  Color face = pent ? black : white;
  // A seam where two cells meet, softened over a little more than its width.
  const float gap = (second - best) * 0.5f;
  const float width = 0.012f;
  float k = std::clamp((gap - width) / 0.01f, 0.0f, 1.0f);
  // A pentagon mixes black with black, so its side of a border shows no seam; the grey line lies
  // on the hexagons. At a pentagon's centre the gap is about 0.29 radians, far beyond the seam, so
  // k is 1.
  return mix(pent ? black : seam, face, k);
}

Color tennisBallAt(Vec3 dir) {
  dir = dir.normalized();
  // The seam: where the sphere meets the saddle z = c (x^2 - y^2); it dips and rises twice.
  constexpr float c = 0.9f;
  const float f = dir.z - c * (dir.x * dir.x - dir.y * dir.y);
  const Vec3 grad{-2 * c * dir.x, 2 * c * dir.y, 1};
  // Dividing by the gradient's length turns the saddle's value into an approximate distance, which
  // keeps the seam's width about even. The gradient's z is 1, so the length cannot be zero.
  const float d = std::fabs(f) / grad.length();
  const Color felt = Color::rgb(214, 240, 70);
  float k = std::clamp((d - 0.045f) / 0.025f, 0.0f, 1.0f);
  return mix(Color::rgb(250, 250, 240), felt, k);
}

void ballMap(Texture& t, Color (*at)(Vec3), int height) {
  const int width = height * 2;
  resize(t, width, height);
  for (int y = 0; y < height; ++y) {
    // Sampling at texel centres keeps every row off the exact poles. In the columns, u = 0.25
    // faces +x and u = 0.5 faces +z.
    const float phi = -kPi / 2 + (y + 0.5f) / height * kPi;
    for (int x = 0; x < width; ++x) {
      const float a = (x + 0.5f) / width * 2 * kPi;
      Vec3 dir{std::cos(phi) * std::sin(a), std::sin(phi), -std::cos(phi) * std::cos(a)};
      put(t, x, y, at(dir));
    }
  }
}

void skyGradient(Texture& t, Color top, Color bottom, int height) {
  resize(t, 4, height);
  for (int y = 0; y < height; ++y) {
    float v = static_cast<float>(y) / std::max(height - 1, 1);
    // A quarter of the way up, the root is already 0.5, so half the change falls in the lowest
    // quarter.
    float k = std::sqrt(v);  // the colour change happens near the horizon
    for (int x = 0; x < 4; ++x) put(t, x, y, mix(bottom, top, k));
  }
}

}  // namespace zd::procedural
