#pragma once
// A CPU painter for pictures made in code (icons, logos, tiles): shapes given by signed
// distance functions, anti-aliased over their edge, and lines of bold text, written into a
// Texture at the end.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/texture.h"

namespace zd::paint {

inline Color mix(Color a, Color b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
          a.a + (b.a - a.a) * k};
}
inline Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// std::hypot guards against overflow the pictures never get near, and costs much more.
inline float len(float x, float y) { return std::sqrt(x * x + y * y); }

// Pixels with straight alpha, row 0 at the top; written bottom-up into a Texture at the end.
struct Canvas {
  int w, h;
  std::vector<Color> px;
  Canvas(int width, int height)
      : w(width), h(height), px(static_cast<std::size_t>(width * height), Color::clear()) {}

  void over(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const float a = c.a * clamp01(coverage);
    if (a <= 0) return;
    Color& d = px[static_cast<std::size_t>(y * w + x)];
    const float out = a + d.a * (1 - a);
    if (out <= 0) return;
    auto ch = [&](float s, float t) { return (s * a + t * d.a * (1 - a)) / out; };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), out};
  }

  // Paints every pixel whose signed distance (negative inside, in pixels) is below half a
  // pixel, anti-aliased over the edge.
  // Only pixels inside `bounds` are looked at; a small shape sets them around itself.
  struct Bounds {
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
  } bounds;

  template <class Sdf, class Paint>
  void fill(Sdf sdf, Paint paint) {
    const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y0)) - 1);
    const int x1 = std::min(w, static_cast<int>(std::ceil(bounds.x1)) + 1);
    const int y1 = std::min(h, static_cast<int>(std::ceil(bounds.y1)) + 1);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
        const float cov = clamp01(0.5f - sdf(fx, fy));
        if (cov > 0) over(x, y, paint(fx, fy), cov);
      }
  }

  // Replaces the texture's pixels and bumps its version.
  void write(Texture& t, const std::string& name) const;
};

// Keeps a canvas's fills inside a box while it lives.
struct Within {
  Canvas& c;
  Canvas::Bounds saved;
  Within(Canvas& canvas, float x0, float y0, float x1, float y1) : c(canvas), saved(canvas.bounds) {
    c.bounds = {x0, y0, x1, y1};
  }
  ~Within() { c.bounds = saved; }
  Within(const Within&) = delete;
  Within& operator=(const Within&) = delete;
};

// ------------------------------------------------------------------ shapes

inline float sdCircle(float x, float y, float cx, float cy, float r) {
  return len(x - cx, y - cy) - r;
}

inline float sdRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  return len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

struct P2 {
  float x, y;
};

// Signed distance to a simple polygon, negative inside.
float sdPolygon(float x, float y, const std::vector<P2>& v);
// A regular n-gon around (cx, cy), its first corner at startDeg (counter-clockwise, y down).
std::vector<P2> regular(float cx, float cy, float r, int n, float startDeg);
// A five-pointed star, a point upwards.
std::vector<P2> star(float cx, float cy, float outer, float inner);

// ------------------------------------------------------------------ text

// Inside distance in pixels (positive inside the letters), `pad` pixels of margin around.
struct TextField {
  int w = 0, h = 0;
  std::vector<float> d;
  float at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return -1e3f;
    return d[static_cast<std::size_t>(y * w + x)];
  }
};

// A distance field of a whole line in the bold font, from the glyphs' own fields. Empty when
// the font cannot be read.
TextField textField(const std::string& s, float pixelHeight, int pad);

struct TextLook {
  Color top = Color::white(), bottom = Color::white();  // fill, a vertical gradient
  Color outline = Color(0, 0, 0, 0.85f);
  float outlineWidth = 0;
  Color shadow = Color(0, 0, 0, 0.45f);
  float shadowOffset = 0;
};

// Draws the field's letters centred at (cx, cy): shadow, outline, then the fill.
void drawText(Canvas& c, const TextField& f, float cx, float cy, const TextLook& look);

}  // namespace zd::paint
