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

void resize(Texture& t, int w, int h) {
  t.width = std::max(w, 1);
  t.height = std::max(h, 1);
  t.rgba.assign(static_cast<std::size_t>(t.width) * t.height * 4, 0);
  ++t.version;
}

void put(Texture& t, int x, int y, Color c) {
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

int numberWidth(int number, int scale) {
  int digits = static_cast<int>(std::to_string(std::max(number, 0)).size());
  return (digits * 4 - 1) * scale;
}

void drawNumber(Texture& t, int number, int x, int y, int scale, Color c) {
  std::string s = std::to_string(std::max(number, 0));
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::uint8_t* rows = kDigits[s[i] - '0'];
    int left = x + static_cast<int>(i) * 4 * scale;
    for (int r = 0; r < 5; ++r)
      for (int col = 0; col < 3; ++col) {
        if (!(rows[r] & (4 >> col))) continue;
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
    float edge = std::clamp(std::min(inBand, 1 - inBand) * 12, 0.0f, 1.0f);
    bool isDark = static_cast<int>(band) % 2;
    Color base =
        isDark ? mix(light, dark, 0.5f + 0.5f * edge) : mix(dark, light, 0.5f + 0.5f * edge);
    for (int x = 0; x < size; ++x) {
      // Blades: streaks along v plus grain.
      float streak = hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y / 6), seed);
      float grain = hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed + 1);
      float k = 0.9f + 0.12f * streak + 0.08f * grain;
      put(t, x, y, shade(base, k));
    }
  }
}

void net(Texture& t, Color strings, int cells, float thread, int size) {
  resize(t, size, size);
  cells = std::max(cells, 1);
  const float cell = static_cast<float>(size) / cells;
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
      float fold = 0.94f + 0.06f * std::cos(u * 4 * kPi);
      put(t, x, y, shade(band ? trim : shirt, fold));
    }
  }
  if (number < 0) return;
  // Back: tall digits centred on the seam (u = 0); chest: a small copy at u = 0.5.
  // The body of the torso capsule spans v 0.25 to 0.75; the back number fills most of it.
  int big = std::max(size / 22, 1);
  drawNumber(t, number, -numberWidth(number, big) / 2, size * 36 / 100, big, numberColor);
  int small = std::max(big / 3, 1);
  drawNumber(t, number, size / 2 + size / 14, size * 58 / 100, small, numberColor);
}

void numberDecal(Texture& t, Color numberColor, int number, int size) {
  resize(t, size, size);
  int scale =
      std::max(1, std::min(size * 8 / 10 / std::max(numberWidth(number, 1), 1), size * 8 / 10 / 5));
  int w = numberWidth(number, scale);
  drawNumber(t, number, (size - w) / 2, (size - 5 * scale) / 2, scale, numberColor);
}

void skyGradient(Texture& t, Color top, Color bottom, int height) {
  resize(t, 4, height);
  for (int y = 0; y < height; ++y) {
    float v = static_cast<float>(y) / std::max(height - 1, 1);
    float k = std::sqrt(v);  // the colour change happens near the horizon
    for (int x = 0; x < 4; ++x) put(t, x, y, mix(bottom, top, k));
  }
}

}  // namespace zd::procedural
