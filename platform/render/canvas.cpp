/*
 * Turns canvases into texture bytes, builds polygon shapes and sets lines of bold text. Text goes
 * through two stages: textField merges the cached distance fields of single glyphs into one field
 * for the line, and drawText turns its distances into coverage and blends shadow, outline and fill
 * onto the canvas. Polygon distances are negative inside, while text distances are positive
 * inside. The font and the glyph fields are loaded on first use and kept in function statics.
 */
#include "platform/render/canvas.h"

#include <cstdio>
#include <map>
#include <tuple>

#include "platform/render/font_files.h"

// A private copy: ImGui links the system's stb_truetype and its rectangle packer, and a
// second exported copy here (built without that packer) would take their place.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace zd::paint {

void Canvas::write(Texture& t, const std::string& name) const {
  t.name = name;
  t.width = w;
  t.height = h;
  t.rgba.assign(static_cast<std::size_t>(w * h * 4), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color& c = px[static_cast<std::size_t>(y * w + x)];
      // Flips the rows: with h = 4, canvas row 0 lands in texture row 3.
      std::uint8_t* o = &t.rgba[static_cast<std::size_t>(((h - 1 - y) * w + x) * 4)];
      o[0] = static_cast<std::uint8_t>(std::lround(clamp01(c.r) * 255));
      o[1] = static_cast<std::uint8_t>(std::lround(clamp01(c.g) * 255));
      o[2] = static_cast<std::uint8_t>(std::lround(clamp01(c.b) * 255));
      o[3] = static_cast<std::uint8_t>(std::lround(clamp01(c.a) * 255));
    }
  ++t.version;
}

// Keeps the smallest squared distance to an edge and takes the root once at the end. Neighbouring
// corners must differ, because the squared edge length is a divisor.
float sdPolygon(float x, float y, const std::vector<P2>& v) {
  float d = 1e9f, sign = 1;
  const std::size_t n = v.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    const float wx = x - v[i].x, wy = y - v[i].y;
    const float t = clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
    const float bx = wx - ex * t, by = wy - ey * t;
    d = std::min(d, bx * bx + by * by);
    const bool c1 = y >= v[i].y, c2 = y<v[j].y, c3 = ex * wy> ey * wx;
    // Each edge that a horizontal ray from the point crosses flips the sign, so an odd count means
    // inside. For the square (0,0), (2,0), (2,2), (0,2) and the point (1,1), only the edge at x =
    // 2 flips it, giving -1. The uneven >= and < count a corner shared by two edges once.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

std::vector<P2> regular(float cx, float cy, float r, int n, float startDeg) {
  std::vector<P2> v;
  for (int i = 0; i < n; ++i) {
    const float a =
        (startDeg + 360.0f * static_cast<float>(i) / static_cast<float>(n)) * 0.0174533f;
    // Subtracting the sine makes angles run counter-clockwise while y grows downwards: 90 degrees
    // gives (cx, cy - r), the top.
    v.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
  }
  return v;
}

std::vector<P2> star(float cx, float cy, float outer, float inner) {
  std::vector<P2> v;
  // Ten corners, 36 degrees apart, alternate between the two radii; even ones are the points,
  // starting at the top.
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = (90.0f + 36.0f * static_cast<float>(i)) * 0.0174533f;
    v.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
  }
  return v;
}

namespace {

struct Font {
  std::vector<unsigned char> data;
  // Points into data's buffer, so data must not be resized after stbtt_InitFont. Moving a Font
  // keeps that buffer, but a copy's info would still point at the original's.
  stbtt_fontinfo info{};
  bool ok = false;
};

const Font& boldFont() {
  // Runs once, and a failure is remembered too: a font that could not be read is not tried again.
  static Font f = [] {
    Font font;
    if (std::FILE* file = std::fopen(fonts::kBold, "rb")) {
      std::fseek(file, 0, SEEK_END);
      long n = std::ftell(file);
      std::fseek(file, 0, SEEK_SET);
      if (n > 0) {
        font.data.resize(static_cast<std::size_t>(n));
        font.ok = std::fread(font.data.data(), 1, font.data.size(), file) == font.data.size();
      }
      std::fclose(file);
    }
    font.ok = font.ok && stbtt_InitFont(&font.info, font.data.data(), 0) != 0;
    return font;
  }();
  return f;
}

// A glyph's distance field is slow to make; the icons use the same digits over and over.
struct GlyphField {
  int w = 0, h = 0, xoff = 0, yoff = 0;
  std::vector<unsigned char> pixels;
};

const GlyphField& glyphField(const Font& font, float scale, char ch, int pad, float perPixel) {
  // The key holds neither the font nor perPixel. That works because the font is always the bold
  // one and perPixel is derived from pad; a caller breaking either rule would get a wrong field.
  // Map nodes do not move, so returned references survive later insertions.
  static std::map<std::tuple<float, char, int>, GlyphField> cache;
  auto [it, made] = cache.try_emplace({scale, ch, pad});
  if (made) {
    GlyphField& gf = it->second;
    unsigned char* g = stbtt_GetCodepointSDF(&font.info, scale, ch, pad, 128, perPixel, &gf.w,
                                             &gf.h, &gf.xoff, &gf.yoff);
    // A glyph without an outline, such as a space, yields null. Its entry stays with empty pixels,
    // so it is not tried again and textField skips it.
    if (g) {
      gf.pixels.assign(g, g + static_cast<std::size_t>(gf.w * gf.h));
      stbtt_FreeSDF(g, nullptr);
    }
  }
  return it->second;
}

}  // namespace

TextField textField(const std::string& s, float pixelHeight, int pad) {
  TextField f;
  const Font& font = boldFont();
  if (!font.ok || s.empty()) return f;
  const float scale = stbtt_ScaleForPixelHeight(&font.info, pixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &gap);
  // The letters' own box: cap height above the baseline is enough for capitals and digits.
  float pen = 0;
  std::vector<float> xs;
  for (std::size_t i = 0; i < s.size(); ++i) {
    xs.push_back(pen);
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&font.info, s[i], &adv, &lsb);
    pen += static_cast<float>(adv) * scale;
    if (i + 1 < s.size())
      pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, s[i], s[i + 1])) * scale;
  }
  const float base = static_cast<float>(ascent) * scale;
  f.w = static_cast<int>(std::ceil(pen)) + 2 * pad;
  // The font's descent is negative below the baseline, so subtracting it adds to the height.
  f.h = static_cast<int>(std::ceil((ascent - descent) * scale)) + 2 * pad;
  // Starts at -pad, the same distance that a glyph byte of 0 stands for, so gaps between glyphs
  // match their margins.
  f.d.assign(static_cast<std::size_t>(f.w * f.h), -static_cast<float>(pad));
  // Spreads the 128 steps below the edge value over the margin, so pad must be above zero. With
  // pad 8 a pixel is 16 steps, and byte 160 means 2 pixels inside.
  const float perPixel = 128.0f / static_cast<float>(pad);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const GlyphField& gf = glyphField(font, scale, s[i], pad, perPixel);
    if (gf.pixels.empty()) continue;
    const int gw = gf.w, gh = gf.h, xo = gf.xoff, yo = gf.yoff;
    const unsigned char* g = gf.pixels.data();
    const int ox = pad + static_cast<int>(std::lround(xs[i])) + xo;
    const int oy = pad + static_cast<int>(std::lround(base)) + yo;
    for (int y = 0; y < gh; ++y)
      for (int x = 0; x < gw; ++x) {
        const int fx = ox + x, fy = oy + y;
        if (fx < 0 || fy < 0 || fx >= f.w || fy >= f.h) continue;
        float& dst = f.d[static_cast<std::size_t>(fy * f.w + fx)];
        // Padded glyph boxes overlap their neighbours. Taking the maximum joins the letters, where
        // plain writing would let one glyph's margin erase part of the previous one.
        dst = std::max(dst, (static_cast<float>(g[y * gw + x]) - 128.0f) / perPixel);
      }
  }
  return f;
}

// Each pass touches just its own pixel, so shadow, outline and fill can be blended in one loop.
// Outlines should stay at or below pad - 0.5: the field bottoms out at -pad, and a wider outline
// would tint the whole box.
void drawText(Canvas& c, const TextField& f, float cx, float cy, const TextLook& look) {
  if (f.w == 0) return;
  const int x0 = static_cast<int>(std::lround(cx - static_cast<float>(f.w) * 0.5f));
  const int y0 = static_cast<int>(std::lround(cy - static_cast<float>(f.h) * 0.5f));
  const int off = static_cast<int>(std::lround(look.shadowOffset));
  // The letters' vertical extent, for the gradient.
  int top = f.h, bottom = 0;
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x)
      if (f.at(x, y) > 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  // At least 1, which avoids a division by zero when the letters cover one row or none.
  const float span = std::max(1.0f, static_cast<float>(bottom - top));
  // The loop runs past the field by the offset so the shadow is not cut off; there, at() returns a
  // far outside distance and fill adds nothing.
  for (int y = 0; y < f.h + off; ++y)
    for (int x = 0; x < f.w + off; ++x) {
      if (off > 0) {
        // Adding the outline width makes the shadow that of the outlined letters, not of the bare
        // fill.
        const float ds = f.at(x - off, y - off) + look.outlineWidth;
        c.over(x0 + x, y0 + y, look.shadow, clamp01(ds + 0.5f));
      }
      const float d = f.at(x, y);
      if (look.outlineWidth > 0)
        c.over(x0 + x, y0 + y, look.outline, clamp01(d + look.outlineWidth + 0.5f));
      // Measured over the letters' rows, not the padded box: with letters in rows 10 to 30, row 15
      // gets 0.25.
      const float k = clamp01((static_cast<float>(y) - static_cast<float>(top)) / span);
      c.over(x0 + x, y0 + y, mix(look.top, look.bottom, k), clamp01(d + 0.5f));
    }
}

}  // namespace zd::paint
