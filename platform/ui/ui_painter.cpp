/*
 * Turns laid-out UI elements into ImGui draw-list commands for one frame. Rects arrive in screen
 * pixels and toDisplay scales them by sx_ and sy_ to the pixels being drawn. Plain texts and
 * button labels both end in textIn, which wraps and shrinks them in the shared line buffer lines_
 * before drawing. Later commands cover earlier ones, so the order of the calls is the stacking
 * order.
 */
#include "platform/ui/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/core/screen.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_textures.h"

namespace zd {

namespace {

ImU32 col(Color c, float alphaScale = 1) {
  // IM_COL32 packs the channels by shifting, so a value above 255 would spill into its neighbour.
  // Clamping prevents that; 0.5 becomes 128.
  auto ch = [](float v) {
    return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a * alphaScale));
}

Color shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color lighten(Color c, float k) {
  return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}
// Squeezes the brightness into 0.1 to 0.9, so black and white both turn grey, and lowers the alpha
// by a quarter.
Color greyed(Color c) {
  float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return {l * 0.8f + 0.1f, l * 0.8f + 0.1f, l * 0.8f + 0.1f, c.a * 0.75f};
}
float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Both stars take three bytes in UTF-8. textIn searches for the first and draws the second in its
// place.
constexpr std::string_view kHollowStar = "\xe2\x98\x86";
constexpr std::string_view kFilledStar = "\xe2\x98\x85";

ImTextureID texId(unsigned gl) {
  return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(gl));
}

}  // namespace

UiPainter::Box UiPainter::toDisplay(const PixelRect& r) const {
  return {r.x * sx_, r.y * sy_, (r.x + r.w) * sx_, (r.y + r.h) * sy_};
}

void UiPainter::image(const UiImage& img, const PixelRect& rect) {
  Box b = toDisplay(rect);
  if (b.x1 <= b.x0 || b.y1 <= b.y0 || img.color.a <= 0) return;
  float fill = img.fillMethod == FillMethod::None ? 1.0f : std::clamp(img.fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  // Texture rows start at the bottom, so v runs 1 at the top edge to 0 at the bottom.
  ImVec2 uv0(0, 1), uv1(1, 0);
  // The rect and its texture coordinates are cut together, so a partial fill uncovers the picture
  // instead of squeezing it. A fill of 0.25 on a 200 pixel wide box draws 50 pixels with u from 0
  // to 0.25.
  if (img.fillMethod == FillMethod::Horizontal) {
    b.x1 = b.x0 + (b.x1 - b.x0) * fill;
    uv1.x = fill;
  } else if (img.fillMethod == FillMethod::Vertical) {
    // Vertical fills grow from the bottom: the top edge moves down, and its v drops from 1 to the
    // fill.
    b.y0 = b.y1 - (b.y1 - b.y0) * fill;
    uv0.y = fill;
  }
  // Taken from the whole rect, not the cut box, so the corner radius stays the same as a bar
  // fills.
  float h = rect.h * sy_;
  float rounding = std::max(0.0f, img.cornerRadius) * h;
  ImVec2 p0(b.x0, b.y0), p1(b.x1, b.y1);
  unsigned gl = img.texture ? textures_.glName(*img.texture) : 0;
  if (gl)
    dl_->AddImageRounded(texId(gl), p0, p1, uv0, uv1, col(img.color), rounding);
  else
    dl_->AddRectFilled(p0, p1, col(img.color), rounding);
}

void UiPainter::text(const UiText& t, const PixelRect& rect) {
  if (t.text.empty() || t.color.a <= 0) return;
  // With a stage 720 high and sy_ at 1.5, a fontSize of 0.05 asks for 54 pixels.
  textIn(toDisplay(rect), t.text, t.fontSize * Ui::stage().h * sy_, false, t.align, t.color,
         t.shadow, t.hollowStarColor);
}

void UiPainter::textIn(Box box, const std::string& s, float pixels, bool bold, TextAlign align,
                       Color color, bool shadow, Color hollowStar) {
  if (pixels < 1) return;
  const float boxW = std::max(1.0f, box.x1 - box.x0), boxH = std::max(1.0f, box.y1 - box.y0);
  const char* begin = s.data();
  const char* end = begin + s.size();
  ImFont* font = nullptr;
  float size = pixels;
  // Lay out, and shrink a step at a time while the text spills out of the box.
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Picked again on each attempt, since a smaller size may have a closer baked font. The wrap
    // call wants a scale relative to that font's baked size.
    font = fonts_.pick(bold, size, begin, end);
    float scale = size / font->FontSize;
    lines_.clear();
    float widest = 0;
    bool splitWord = false;
    for (const char* p = begin; p < end;) {
      const char* nl = std::find(p, end, '\n');
      const char* q = p;
      // The body runs at least once, so an empty line between two newlines still takes up a row.
      do {
        const char* cut = nl > q ? font->CalcWordWrapPositionA(scale, q, nl, boxW) : nl;
        if (cut == q) cut = q + 1;  // a single glyph wider than the box
        // A cut with no space on either side counts as splitting a word, even after punctuation.
        // Reading cut[-1] is valid because cut is past q by now.
        if (cut < nl && cut[0] != ' ' && cut[-1] != ' ') splitWord = true;
        const char* lineEnd = cut;
        while (lineEnd > q && lineEnd[-1] == ' ') --lineEnd;
        float w = font->CalcTextSizeA(size, 1e9f, 0, q, lineEnd).x;
        // The entries point into s and own no text, so they hold only while s is alive and
        // unchanged.
        lines_.push_back({q, lineEnd, w});
        widest = std::max(widest, w);
        q = cut;
        while (q < nl && *q == ' ') ++q;
      } while (q < nl);
      p = nl < end ? nl + 1 : end;
    }
    // A word cut in two reads badly: shrink rather than break inside it.
    bool fits = lines_.size() * size <= boxH * 1.05f && widest <= boxW * 1.01f && !splitWord;
    if (fits || size < pixels * 0.3f) break;
    // Two lines at size 32 need 64 pixels and miss a box 60 high, whose limit is 63. At 28.16 they
    // need 56.3 and pass.
    size *= 0.88f;
  }
  const float lineH = size * 1.0f;
  // Centres the block of lines; one taller than the box spills equally above and below.
  float y = box.y0 + (boxH - lineH * static_cast<float>(lines_.size())) * 0.5f;
  const float off = std::max(1.0f, size * 0.06f);
  // The shadow's alpha is scaled by the text's, so both fade together.
  const ImU32 main = col(color), dark = col(Color(0, 0, 0, 0.55f), color.a);
  for (const UiTextLine& l : lines_) {
    float x = align == TextAlign::Left    ? box.x0
              : align == TextAlign::Right ? box.x1 - l.width
                                          : box.x0 + (boxW - l.width) * 0.5f;
    auto draw = [&](float at, ImU32 c, const char* b, const char* e) {
      if (shadow) dl_->AddText(font, size, ImVec2(at + off, y + off), dark, b, e);
      dl_->AddText(font, size, ImVec2(at, y), c, b, e);
    };
    if (hollowStar.a <= 0) {
      draw(x, main, l.begin, l.end);
    } else {
      // Runs of the text in its colour, each hollow star a filled one in its own colour, at
      // the place the hollow one was laid out.
      const std::string_view line(l.begin, static_cast<std::size_t>(l.end - l.begin));
      const ImU32 star = col(hollowStar, color.a);
      std::size_t from = 0;
      for (std::size_t at = line.find(kHollowStar); at != std::string_view::npos;
           at = line.find(kHollowStar, from)) {
        // Positions are measured from the start of the original line, so a filled star of another
        // width cannot shift the text after it.
        const float runX = x + font->CalcTextSizeA(size, 1e9f, 0, l.begin, l.begin + from).x;
        draw(runX, main, l.begin + from, l.begin + at);
        const float starX = x + font->CalcTextSizeA(size, 1e9f, 0, l.begin, l.begin + at).x;
        draw(starX, star, kFilledStar.data(), kFilledStar.data() + kFilledStar.size());
        from = at + kHollowStar.size();
      }
      // Draws what follows the last star, or the whole line when it has none.
      draw(x + font->CalcTextSizeA(size, 1e9f, 0, l.begin, l.begin + from).x, main,
           l.begin + from, l.end);
    }
    y += lineH;
  }
}

void UiPainter::button(const UiButton& b, const PixelRect& rect, ButtonLook look) {
  Box r = toDisplay(rect);
  const float w = r.x1 - r.x0, h = r.y1 - r.y0;
  if (w <= 0 || h <= 0) return;
  const bool live = b.interactable;
  Color face = live ? b.color : greyed(b.color);
  // Pressed wins over hovered and focused, and a disabled button shows none of these tints.
  if (live && look.pressed)
    face = shade(face, 0.92f);
  else if (live && (look.hovered || b.focused))
    face = lighten(face, 0.12f);
  const Color edge = shade(face, 0.62f);
  // For a button 100 high the depth is 11 and the pressed sink 7.7, so the visible bottom edge
  // shrinks from 11 to 3.3 pixels.
  const float depth = std::max(2.0f, h * 0.11f);
  const float rounding = std::min(h * 0.3f, w * 0.5f);
  const float sink = live && look.pressed ? depth * 0.7f : 0.0f;  // pushed in towards the edge

  // Soft drop shadow, the darker bottom edge, then the face on top of it.
  dl_->AddRectFilled(ImVec2(r.x0, r.y0 + depth * 0.6f), ImVec2(r.x1, r.y1 + depth * 0.6f),
                     col(Color(0, 0, 0, 0.25f), face.a), rounding);
  dl_->AddRectFilled(ImVec2(r.x0, r.y0 + sink), ImVec2(r.x1, r.y1), col(edge), rounding);
  const ImVec2 f0(r.x0, r.y0 + sink), f1(r.x1, r.y1 - depth + sink);
  dl_->AddRectFilled(f0, f1, col(face), rounding);
  // A gloss on the upper half of the face.
  const float faceH = f1.y - f0.y;
  dl_->AddRectFilled(ImVec2(f0.x + rounding * 0.3f, f0.y + faceH * 0.06f),
                     ImVec2(f1.x - rounding * 0.3f, f0.y + faceH * 0.48f),
                     col(Color(1, 1, 1, 0.16f), face.a), rounding * 0.8f,
                     ImDrawFlags_RoundCornersTop);
  if (b.focused) {
    const float ring = std::max(2.0f, h * 0.05f);
    dl_->AddRect(ImVec2(r.x0 - ring, r.y0 - ring), ImVec2(r.x1 + ring, r.y1 + ring),
                 col(Color(1, 1, 1, 0.95f)), rounding + ring, 0, ring);
  }

  // Derived from the face's corners, so the picture and label sink with it when pressed.
  Box inner{f0.x + w * 0.06f, f0.y + faceH * 0.1f, f1.x - w * 0.06f, f1.y - faceH * 0.1f};
  if (b.image) {
    if (unsigned gl = textures_.glName(*b.image)) {
      // Keep the picture's own shape inside the face.
      float iw = inner.x1 - inner.x0, ih = inner.y1 - inner.y0;
      float ratio = static_cast<float>(b.image->width) / static_cast<float>(b.image->height);
      // In a 200 by 100 space, a square picture becomes 100 by 100 and a 4:1 one 200 by 50.
      float dw = std::min(iw, ih * ratio), dh = dw / ratio;
      float cx = (inner.x0 + inner.x1) * 0.5f, cy = (inner.y0 + inner.y1) * 0.5f;
      dl_->AddImage(texId(gl), ImVec2(cx - dw * 0.5f, cy - dh * 0.5f),
                    ImVec2(cx + dw * 0.5f, cy + dh * 0.5f), ImVec2(0, 1), ImVec2(1, 0),
                    col(live ? Color::white() : Color(1, 1, 1, 0.6f)));
    }
  }
  if (!b.label.empty()) {
    Color lc = live ? b.labelColor : greyed(b.labelColor);
    // Only light labels get the dark shadow, judged after greying: a disabled white label comes
    // out at 0.9 and keeps it.
    textIn(inner, b.label, b.labelSize * Ui::stage().h * sy_, true, TextAlign::Center, lc,
           luminance(lc) > 0.6f);
  }
}

}  // namespace zd
