#include "content/menu_style.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "game/menus/text_feed.h"
#include "game/progress/keys.h"
#include "game/progress/player_data.h"
#include "game/progress/progress.h"
#include "platform/anim/animator.h"
#include "platform/render/assets.h"
#include "platform/render/character_model.h"
#include "platform/render/procedural.h"
#include "platform/scene/object.h"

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

namespace zd::content::menu {

// ================================================================== UI blocks

Object& node(Scene& s, const std::string& name, Object* parent, UiRect rect) {
  Object& o = s.createObject(name, parent);
  o.addComponent<UiElement>()->rect = rect;
  return o;
}

UiLayer& layer(Scene& s, const std::string& name, Object* parent, int sortOrder) {
  Object& o = s.createObject(name, parent);
  auto* l = o.addComponent<UiLayer>();
  l->sortOrder = sortOrder;
  return *l;
}

UiImage& image(Scene& s, const std::string& name, Object* parent, UiRect rect, Color color,
               float corner, Texture* texture) {
  Object& o = s.createObject(name, parent);
  auto* img = o.addComponent<UiImage>();
  img->rect = rect;
  img->color = color;
  img->cornerRadius = corner;
  img->texture = texture;
  return *img;
}

UiText& text(Scene& s, const std::string& name, Object* parent, UiRect rect, std::string str,
             float size, Color color, TextAlign align) {
  Object& o = s.createObject(name, parent);
  auto* t = o.addComponent<UiText>();
  t->rect = rect;
  t->text = std::move(str);
  t->fontSize = size;
  t->color = color;
  t->align = align;
  return *t;
}

UiButton& button(Scene& s, const std::string& name, Object* parent, UiRect rect, std::string label,
                 Color color, std::function<void()> onClick, float labelSize) {
  Object& o = s.createObject(name, parent);
  auto* b = o.addComponent<UiButton>();
  b->rect = rect;
  b->label = std::move(label);
  b->color = color;
  b->labelColor = kInk;
  b->labelSize = labelSize;
  b->onClick = std::move(onClick);
  return *b;
}

Popup popup(Scene& s, const std::string& name, Object* parent, const std::string& title,
            Color ribbon, float panelWidth, float panelHeight) {
  Object& root = s.createObject(name, parent);
  UiImage& dim = image(s, name + "Dim", &root, {0, 0, 1, 1}, kDim);
  dim.raycastTarget = true;
  const float left = (1 - panelWidth) * 0.5f, top = (1 - panelHeight) * 0.5f;
  image(s, name + "Frame", &root,
        {left - 0.005f, top - 0.009f, panelWidth + 0.01f, panelHeight + 0.018f}, kPanelEdge, 0.07f);
  UiImage& panel =
      image(s, name + "Panel", &root, {left, top, panelWidth, panelHeight}, kPanel, 0.07f);
  panel.raycastTarget = true;
  Object* p = &panel.object();
  image(s, name + "Ribbon", p, {0.07f, 0.05f, 0.86f, 0.18f}, ribbon, 0.3f);
  text(s, name + "Title", p, {0.07f, 0.05f, 0.86f, 0.18f}, title, 0.06f, kWhite);
  return {&root, p};
}

UiImage& card(Scene& s, const std::string& name, Object* parent, UiRect rect, Color color) {
  UiImage& edge = image(s, name + "Edge", parent, rect, kPanelEdge, 0.16f);
  UiImage& body = image(s, name, &edge.object(), {0.004f, 0.012f, 0.992f, 0.976f}, color, 0.16f);
  return body;
}

UiImage& backdrop(Scene& s, const std::string& name, Object* parent) {
  UiImage& bg = image(s, name, parent, {0, 0, 1, 1}, kWhite, 0, &backdropGradient());
  bg.raycastTarget = true;
  return bg;
}

UiText& liveText(Scene& s, const std::string& name, Object* parent, UiRect rect,
                 std::function<std::string()> source, float size, Color color, TextAlign align) {
  UiText& t = text(s, name, parent, rect, source ? source() : std::string(), size, color, align);
  auto* feed = t.object().addComponent<TextFeed>();
  feed->target = &t;
  feed->source = std::move(source);
  return t;
}

// ================================================================== pictures

namespace {

Color mix(Color a, Color b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
          a.a + (b.a - a.a) * k};
}
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// std::hypot guards against overflow the pictures never get near, and costs much more.
float len(float x, float y) { return std::sqrt(x * x + y * y); }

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

  void write(Texture& t, const std::string& name) const {
    t.name = name;
    t.width = w;
    t.height = h;
    t.rgba.assign(static_cast<std::size_t>(w * h * 4), 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Color& c = px[static_cast<std::size_t>(y * w + x)];
        std::uint8_t* o = &t.rgba[static_cast<std::size_t>(((h - 1 - y) * w + x) * 4)];
        o[0] = static_cast<std::uint8_t>(std::lround(clamp01(c.r) * 255));
        o[1] = static_cast<std::uint8_t>(std::lround(clamp01(c.g) * 255));
        o[2] = static_cast<std::uint8_t>(std::lround(clamp01(c.b) * 255));
        o[3] = static_cast<std::uint8_t>(std::lround(clamp01(c.a) * 255));
      }
    ++t.version;
  }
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

float sdCircle(float x, float y, float cx, float cy, float r) { return len(x - cx, y - cy) - r; }

float sdRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
  const float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
  return len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

struct P2 {
  float x, y;
};

// Signed distance to a simple polygon, negative inside.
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
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

std::vector<P2> regular(float cx, float cy, float r, int n, float startDeg) {
  std::vector<P2> v;
  for (int i = 0; i < n; ++i) {
    const float a =
        (startDeg + 360.0f * static_cast<float>(i) / static_cast<float>(n)) * 0.0174533f;
    v.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
  }
  return v;
}

std::vector<P2> star(float cx, float cy, float outer, float inner) {
  std::vector<P2> v;
  for (int i = 0; i < 10; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = (90.0f + 36.0f * static_cast<float>(i)) * 0.0174533f;
    v.push_back({cx + r * std::cos(a), cy - r * std::sin(a)});
  }
  return v;
}

// --- text: a distance field of a whole line, from the glyphs' own fields

struct Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;
};

const Font& boldFont() {
  static Font f = [] {
    Font font;
    const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    if (std::FILE* file = std::fopen(path, "rb")) {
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

// Inside distance in pixels (positive inside the letters), `pad` pixels of margin around.
struct Field {
  int w = 0, h = 0;
  std::vector<float> d;
  float at(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return -1e3f;
    return d[static_cast<std::size_t>(y * w + x)];
  }
};

// A glyph's distance field is slow to make; the icons use the same digits over and over.
struct GlyphField {
  int w = 0, h = 0, xoff = 0, yoff = 0;
  std::vector<unsigned char> pixels;
};

const GlyphField& glyphField(const Font& font, float scale, char ch, int pad, float perPixel) {
  static std::map<std::tuple<float, char, int>, GlyphField> cache;
  auto [it, made] = cache.try_emplace({scale, ch, pad});
  if (made) {
    GlyphField& gf = it->second;
    unsigned char* g = stbtt_GetCodepointSDF(&font.info, scale, ch, pad, 128, perPixel, &gf.w,
                                             &gf.h, &gf.xoff, &gf.yoff);
    if (g) {
      gf.pixels.assign(g, g + static_cast<std::size_t>(gf.w * gf.h));
      stbtt_FreeSDF(g, nullptr);
    }
  }
  return it->second;
}

Field textField(const std::string& s, float pixelHeight, int pad) {
  Field f;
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
  f.h = static_cast<int>(std::ceil((ascent - descent) * scale)) + 2 * pad;
  f.d.assign(static_cast<std::size_t>(f.w * f.h), -static_cast<float>(pad));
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
        dst = std::max(dst, (static_cast<float>(g[y * gw + x]) - 128.0f) / perPixel);
      }
  }
  return f;
}

struct TextLook {
  Color top = kWhite, bottom = kWhite;  // fill, as a vertical gradient over the letters
  Color outline = Color(0, 0, 0, 0.85f);
  float outlineWidth = 0;
  Color shadow = Color(0, 0, 0, 0.45f);
  float shadowOffset = 0;
};

// Draws the field's letters centred at (cx, cy): shadow, outline, then the fill.
void drawText(Canvas& c, const Field& f, float cx, float cy, const TextLook& look) {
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
  const float span = std::max(1.0f, static_cast<float>(bottom - top));
  for (int y = 0; y < f.h + off; ++y)
    for (int x = 0; x < f.w + off; ++x) {
      if (off > 0) {
        const float ds = f.at(x - off, y - off) + look.outlineWidth;
        c.over(x0 + x, y0 + y, look.shadow, clamp01(ds + 0.5f));
      }
      const float d = f.at(x, y);
      if (look.outlineWidth > 0)
        c.over(x0 + x, y0 + y, look.outline, clamp01(d + look.outlineWidth + 0.5f));
      const float k = clamp01((static_cast<float>(y) - static_cast<float>(top)) / span);
      c.over(x0 + x, y0 + y, mix(look.top, look.bottom, k), clamp01(d + 0.5f));
    }
}

// --- balls

void drawFootball(Canvas& c, float cx, float cy, float r) {
  const Within area(c, cx - r - 4, cy - r - 4, cx + r + 4, cy + r + 4);
  c.fill([&](float x, float y) { return sdCircle(x, y, cx, cy, r + 3); },
         [](float, float) { return Color(0.05f, 0.06f, 0.1f, 0.9f); });
  c.fill([&](float x, float y) { return sdCircle(x, y, cx, cy, r); },
         [&](float x, float y) {
           const float k = clamp01((len(x - (cx - r * 0.35f), y - (cy - r * 0.4f))) / (r * 1.6f));
           return mix(kWhite, Color::rgb(196, 204, 218), k);
         });
  const Color black = Color::rgb(28, 30, 38);
  auto centre = regular(cx, cy, r * 0.36f, 5, 90);
  c.fill([&](float x, float y) { return sdPolygon(x, y, centre); },
         [&](float, float) { return black; });
  for (int i = 0; i < 5; ++i) {
    const float a = (90.0f + 36.0f + 72.0f * static_cast<float>(i)) * 0.0174533f;
    const float px = cx + r * 0.98f * std::cos(a), py = cy - r * 0.98f * std::sin(a);
    auto outer =
        regular(px, py, r * 0.4f, 5, 90.0f + 36.0f + 72.0f * static_cast<float>(i) + 180.0f);
    c.fill([&](float x,
               float y) { return std::max(sdPolygon(x, y, outer), sdCircle(x, y, cx, cy, r)); },
           [&](float, float) { return black; });
  }
  // Seams from the middle patch to the outer ones.
  for (int i = 0; i < 5; ++i) {
    const float a = (90.0f + 72.0f * static_cast<float>(i)) * 0.0174533f;
    const float ax = cx + r * 0.36f * std::cos(a), ay = cy - r * 0.36f * std::sin(a);
    const float bx = cx + r * 0.62f * std::cos(a), by = cy - r * 0.62f * std::sin(a);
    std::vector<P2> seam = {{ax - 1.5f, ay}, {bx - 1.5f, by}, {bx + 1.5f, by}, {ax + 1.5f, ay}};
    c.fill([&](float x, float y) { return sdPolygon(x, y, seam); },
           [&](float, float) { return withAlpha(black, 0.7f); });
  }
  // A gloss towards the light.
  c.fill(
      [&](float x, float y) { return sdCircle(x, y, cx - r * 0.38f, cy - r * 0.42f, r * 0.22f); },
      [](float, float) { return Color(1, 1, 1, 0.35f); });
}

void drawTennisBall(Canvas& c, float cx, float cy, float r) {
  const Within area(c, cx - r - 4, cy - r - 4, cx + r + 4, cy + r + 4);
  c.fill([&](float x, float y) { return sdCircle(x, y, cx, cy, r + 3); },
         [](float, float) { return Color(0.05f, 0.06f, 0.1f, 0.9f); });
  c.fill([&](float x, float y) { return sdCircle(x, y, cx, cy, r); },
         [&](float x, float y) {
           const float k = clamp01((len(x - (cx - r * 0.35f), y - (cy - r * 0.4f))) / (r * 1.7f));
           return mix(Color::rgb(236, 255, 110), Color::rgb(150, 190, 30), k);
         });
  for (float side : {-1.0f, 1.0f}) {
    const float sx = cx + side * r * 1.32f;
    c.fill(
        [&](float x, float y) {
          return std::max(std::fabs(sdCircle(x, y, sx, cy, r * 0.98f)) - r * 0.07f,
                          sdCircle(x, y, cx, cy, r - 1));
        },
        [](float, float) { return Color(1, 1, 1, 0.95f); });
  }
  c.fill([&](float x, float y) { return sdCircle(x, y, cx - r * 0.38f, cy - r * 0.42f, r * 0.2f); },
         [](float, float) { return Color(1, 1, 1, 0.3f); });
}

void drawPadlock(Canvas& c, float cx, float cy, float size, Color metal, Color shade) {
  const Within area(c, cx - size * 0.5f, cy - size * 0.5f, cx + size * 0.5f, cy + size * 0.5f);
  const float bw = size * 0.36f, bh = size * 0.27f, by = cy + size * 0.12f;
  const float sr = size * 0.22f, st = size * 0.075f, sy = by - bh;
  const Color edge = Color::rgb(24, 28, 40);
  // The shackle: an arch over the body.
  auto shackle = [&](float x, float y, float grow) {
    const float ring = std::fabs(sdCircle(x, y, cx, sy, sr)) - st - grow;
    return y > sy + size * 0.02f ? std::max(ring, std::fabs(x - cx) - sr - st - grow) : ring;
  };
  c.fill([&](float x, float y) { return shackle(x, y, 4); }, [&](float, float) { return edge; });
  c.fill([&](float x, float y) { return shackle(x, y, 0); },
         [&](float x, float) {
           return mix(mix(metal, kWhite, 0.25f), shade, clamp01((x - cx + sr) / (2 * sr)));
         });
  c.fill([&](float x, float y) { return sdRoundRect(x, y, cx, by, bw + 4, bh + 4, size * 0.09f); },
         [&](float, float) { return edge; });
  c.fill([&](float x, float y) { return sdRoundRect(x, y, cx, by, bw, bh, size * 0.07f); },
         [&](float, float y) { return mix(metal, shade, clamp01((y - (by - bh)) / (2 * bh))); });
  c.fill(
      [&](float x, float y) {
        return sdRoundRect(x, y, cx, by - bh * 0.55f, bw * 0.85f, bh * 0.22f, bh * 0.2f);
      },
      [](float, float) { return Color(1, 1, 1, 0.25f); });
  // The keyhole.
  c.fill(
      [&](float x, float y) {
        return std::min(sdCircle(x, y, cx, by - bh * 0.15f, size * 0.055f),
                        sdRoundRect(x, y, cx, by + bh * 0.25f, size * 0.025f, bh * 0.35f, 2));
      },
      [&](float, float) { return edge; });
}

void roundedTile(Canvas& c, Color top, Color bottom, float radius) {
  const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
  c.fill(
      [&](float x, float y) {
        return sdRoundRect(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 2, h * 0.5f - 2, radius);
      },
      [&](float, float y) { return mix(top, bottom, y / h); });
}

void gloss(Canvas& c, float radius) {
  const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
  c.fill(
      [&](float x, float y) {
        return sdRoundRect(x, y, w * 0.5f, h * 0.28f, w * 0.5f - 12, h * 0.22f, radius * 0.7f);
      },
      [&](float, float y) { return Color(1, 1, 1, 0.16f * (1 - y / (h * 0.5f))); });
}

void frame(Canvas& c, float radius, Color color, float width) {
  const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
  c.fill(
      [&](float x, float y) {
        return std::fabs(sdRoundRect(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 2 - width * 0.5f,
                                     h * 0.5f - 2 - width * 0.5f, radius)) -
               width * 0.5f;
      },
      [&](float, float) { return color; });
}

// Made once per run: textures live as long as the program.
template <class Draw>
Texture& once(const std::string& name, Draw draw) {
  Texture& t = Assets::texture(name);
  if (t.width == 0) draw(t);
  return t;
}

}  // namespace

Texture& levelIcon(int level) {
  return once("MenuLevelIcon" + std::to_string(level), [level](Texture& t) {
    const int S = 256;
    Canvas c(S, S);
    const bool football = progress::isFootballLevel(level);
    const float radius = 40;
    if (football) {
      roundedTile(c, Color::rgb(104, 206, 96), Color::rgb(34, 122, 54), radius);
      // Mown stripes.
      for (int band = 0; band < 6; ++band) {
        const float y0 = static_cast<float>(band) * S / 6.0f;
        if (band % 2) continue;
        c.fill(
            [&](float x, float y) {
              return std::max(
                  sdRoundRect(x, y, S * 0.5f, S * 0.5f, S * 0.5f - 2, S * 0.5f - 2, radius),
                  std::fabs(y - y0 - S / 12.0f) - S / 12.0f);
            },
            [](float, float) { return Color(1, 1, 1, 0.07f); });
      }
      // The penalty box lines.
      c.fill(
          [&](float x, float y) {
            return std::max(
                std::fabs(sdRoundRect(x, y, S * 0.5f, S * 0.98f, S * 0.3f, S * 0.28f, 2)) - 2.5f,
                sdRoundRect(x, y, S * 0.5f, S * 0.5f, S * 0.5f - 6, S * 0.5f - 6, radius));
          },
          [](float, float) { return Color(1, 1, 1, 0.35f); });
    } else {
      roundedTile(c, Color::rgb(86, 164, 255), Color::rgb(26, 72, 178), radius);
      // Court lines and the net.
      c.fill(
          [&](float x, float y) {
            return std::max(
                std::fabs(sdRoundRect(x, y, S * 0.5f, S * 0.5f, S * 0.36f, S * 0.38f, 2)) - 2.5f,
                -1.0f);
          },
          [](float, float) { return Color(1, 1, 1, 0.3f); });
      c.fill(
          [&](float x, float y) {
            return std::max(std::fabs(y - S * 0.5f) - 3.0f, std::fabs(x - S * 0.5f) - S * 0.4f);
          },
          [](float, float) { return Color(1, 1, 1, 0.45f); });
    }
    gloss(c, radius);
    frame(c, radius, Color(1, 1, 1, 0.55f), 5);
    if (football)
      drawFootball(c, S * 0.79f, S * 0.2f, 30);
    else
      drawTennisBall(c, S * 0.79f, S * 0.2f, 30);
    TextLook look;
    look.top = kWhite;
    look.bottom = Color::rgb(228, 236, 255);
    look.outline = Color::rgb(18, 26, 52, 235);
    look.outlineWidth = 7;
    look.shadowOffset = 6;
    const std::string number = std::to_string(level + 1);
    drawText(c, textField(number, number.size() > 1 ? 132.0f : 150.0f, 16), S * 0.5f, S * 0.58f,
             look);
    c.write(t, "MenuLevelIcon" + std::to_string(level));
  });
}

Texture& lockTile() {
  return once("MenuLockTile", [](Texture& t) {
    const int S = 256;
    Canvas c(S, S);
    roundedTile(c, Color::rgb(92, 102, 128), Color::rgb(46, 52, 70), 40);
    gloss(c, 40);
    frame(c, 40, Color(1, 1, 1, 0.22f), 5);
    drawPadlock(c, S * 0.5f, S * 0.5f, S * 0.78f, Color::rgb(196, 204, 222),
                Color::rgb(120, 128, 150));
    c.write(t, "MenuLockTile");
  });
}

Texture& tileGlow() {
  return once("MenuTileGlow", [](Texture& t) {
    const int S = 256;
    Canvas c(S, S);
    frame(c, 44, Color::rgb(255, 214, 70), 12);
    frame(c, 44, Color(1, 1, 1, 0.9f), 4);
    c.write(t, "MenuTileGlow");
  });
}

Texture& padlock() {
  return once("MenuPadlock", [](Texture& t) {
    const int S = 256;
    Canvas c(S, S);
    drawPadlock(c, S * 0.5f, S * 0.5f, S * 0.95f, kGold, Color::rgb(214, 128, 24));
    c.write(t, "MenuPadlock");
  });
}

Texture& coin() {
  return once("MenuCoin", [](Texture& t) {
    const int S = 128;
    Canvas c(S, S);
    const float m = S * 0.5f;
    c.fill([&](float x, float y) { return sdCircle(x, y, m, m, m - 3); },
           [](float, float) { return Color::rgb(150, 84, 10); });
    c.fill([&](float x, float y) { return sdCircle(x, y, m, m - 3, m - 9); },
           [&](float, float y) {
             return mix(Color::rgb(255, 232, 110), Color::rgb(240, 160, 30), y / S);
           });
    c.fill([&](float x, float y) { return std::fabs(sdCircle(x, y, m, m - 3, m - 20)) - 2.5f; },
           [](float, float) { return Color::rgb(200, 120, 20, 200); });
    auto s = star(m, m - 2, m * 0.42f, m * 0.18f);
    c.fill([&](float x, float y) { return sdPolygon(x, y, s); },
           [](float, float) { return Color::rgb(255, 250, 220); });
    c.write(t, "MenuCoin");
  });
}

Texture& logo() {
  return once("MenuLogo", [](Texture& t) {
    Field f = textField("ZANDRIVO", 190, 22);
    const int w = std::max(64, f.w + 40), h = std::max(32, f.h + 30);
    Canvas c(w, h);
    TextLook look;
    look.top = Color::rgb(255, 242, 140);
    look.bottom = Color::rgb(255, 140, 20);
    look.outline = Color::rgb(16, 22, 58);
    look.outlineWidth = 12;
    look.shadow = Color(0, 0, 0, 0.45f);
    look.shadowOffset = 10;
    drawText(c, f, static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f - 4, look);
    c.write(t, "MenuLogo");
  });
}

Texture& appIcon() {
  return once("MenuAppIcon", [](Texture& t) {
    const int S = 256;
    Canvas c(S, S);
    // Half pitch, half court, split on the diagonal.
    c.fill(
        [&](float x, float y) {
          return sdRoundRect(x, y, S * 0.5f, S * 0.5f, S * 0.5f - 4, S * 0.5f - 4, 52);
        },
        [&](float x, float y) {
          const bool pitch = x + y < S * 1.0f;
          return pitch ? mix(Color::rgb(110, 214, 96), Color::rgb(36, 130, 60), (x + y) / S)
                       : mix(Color::rgb(70, 150, 255), Color::rgb(26, 64, 170), (x + y - S) / S);
        });
    gloss(c, 52);
    drawFootball(c, S * 0.67f, S * 0.67f, 58);
    TextLook look;
    look.top = Color::rgb(255, 244, 150);
    look.bottom = Color::rgb(255, 140, 20);
    look.outline = Color::rgb(16, 22, 58);
    look.outlineWidth = 9;
    look.shadowOffset = 6;
    drawText(c, textField("Z", 170, 18), S * 0.36f, S * 0.38f, look);
    frame(c, 52, Color(1, 1, 1, 0.5f), 5);
    c.write(t, "MenuAppIcon");
  });
}

Texture& backdropGradient() {
  return once("MenuBackdrop", [](Texture& t) {
    const int W = 256, H = 256;
    Canvas c(W, H);
    c.fill([](float, float) { return -1.0f; },
           [&](float x, float y) {
             const float k = clamp01(len((x - W * 0.5f) / W, (y - H * 0.25f) / H) * 1.6f);
             return mix(Color::rgb(48, 92, 178), Color::rgb(10, 16, 40), k);
           });
    c.write(t, "MenuBackdrop");
  });
}

Texture& footballTexture() {
  return once("MenuBallSkin", [](Texture& t) {
    procedural::checker(t, Color::rgb(250, 250, 250), Color::rgb(30, 30, 34), 6, 64);
  });
}

Texture& ballIcon(bool football) {
  return once(football ? "MenuFootballIcon" : "MenuTennisIcon", [football](Texture& t) {
    const int S = 128;
    Canvas c(S, S);
    if (football)
      drawFootball(c, S * 0.5f, S * 0.5f, S * 0.42f);
    else
      drawTennisBall(c, S * 0.5f, S * 0.5f, S * 0.42f);
    c.write(t, football ? "MenuFootballIcon" : "MenuTennisIcon");
  });
}

// ================================================================== 3D

Object& mesh(Scene& s, const std::string& name, Object* parent, MeshKind kind, Vec3 pos, Vec3 size,
             Material* material) {
  Object& o = s.createObject(name, parent);
  o.setLocalPosition(pos);
  auto* mr = o.addComponent<MeshRenderer>();
  mr->mesh = kind;
  mr->size = size;
  mr->material = material;
  return o;
}

Material& flat(const std::string& name, Color c) {
  Material& m = Assets::material(name);
  m.color = c;
  m.transparent = c.a < 1;
  return m;
}

Animator& personAnimator(Object& o) {
  auto* a = o.addComponent<Animator>();
  a->states = {{"idle", Pose::Idle},
               {"select", Pose::Select},
               {"celebrate", Pose::Celebrate},
               {"kick", Pose::Kick},
               {"run", Pose::Run}};
  a->defaultState = "idle";
  a->stateLength = 1.1f;
  return *a;
}

CharacterModel& person(Scene& s, Object& o, const PlayerData& record, const std::string& kind) {
  (void)s;
  auto* model = o.addComponent<CharacterModel>();
  model->skin = record.material;
  model->shorts = &flat("MenuShorts" + kind, Color::rgb(245, 245, 245));
  model->body = &flat("MenuBody" + kind,
                      record.type == 0 ? Color::rgb(236, 188, 150) : Color::rgb(150, 100, 70));
  model->hair =
      &flat("MenuHair" + kind, record.type == 0 ? Color::rgb(60, 40, 24) : Color::rgb(20, 18, 16));
  model->shoes = &flat("MenuShoes", Color::rgb(40, 40, 44));
  model->socks = &flat("MenuSocks", kWhite);
  model->number = record.type == 0 ? 7 : 10;
  model->runWhenMoving = false;
  return *model;
}

}  // namespace zd::content::menu
