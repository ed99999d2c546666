#include "platform/ui/ui_fonts.h"

#include <imgui.h>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/gl.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/render/font_files.h"

namespace zd {

namespace {

using fonts::kBold;
using fonts::kRegular;

// Latin-1 plus the dashes, quotes, bullet, ellipsis, arrows, play/stop shapes, stars and
// check marks that texts and labels may carry.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x2190, 0x2199, 0x25A0, 0x25CF,
                           0x2605, 0x2606, 0x2713, 0x2717, 0x2764, 0x2764, 0};
// The big sizes (titles, counts) keep the atlas small with ASCII and the symbols only; other
// letters fall back to the next size down, scaled up.
const ImWchar kBigRanges[] = {0x0020, 0x007E, 0x00B7, 0x00B7, 0x2190, 0x2193,
                              0x2605, 0x2606, 0x2713, 0x2717, 0};

bool readable(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

}  // namespace

void UiFonts::build(float windowHeight) {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  atlas->Clear();
  regular_.fill(nullptr);
  bold_.fill(nullptr);
  height_ = windowHeight;
  const bool haveRegular = readable(kRegular), haveBold = readable(kBold);
  for (std::size_t i = 0; i < kSizes.size(); ++i) {
    float px = std::max(8.0f, std::round(kSizes[i] * windowHeight));
    ImFontConfig cfg;
    // Sub-pixel oversampling only pays at small sizes; big glyphs would just double the atlas.
    cfg.OversampleH = px < 40 ? 2 : 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = false;
    cfg.SizePixels = px;
    // Without the DejaVu files the text is still drawn, in ImGui's own small font.
    const ImWchar* ranges = kSizes[i] >= kBigFrom ? kBigRanges : kRanges;
    regular_[i] = haveRegular ? atlas->AddFontFromFileTTF(kRegular, px, &cfg, ranges)
                              : atlas->AddFontDefault(&cfg);
    bold_[i] = haveBold ? atlas->AddFontFromFileTTF(kBold, px, &cfg, ranges) : regular_[i];
  }
  atlas->Build();
  built_ = true;
  ++bakes_;
}

void UiFonts::upload() {
  releaseTexture();
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  unsigned char* alpha = nullptr;
  int w = 0, h = 0;
  atlas->GetTexDataAsAlpha8(&alpha, &w, &h);
  if (!alpha || w <= 0 || h <= 0) return;
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
  // WebGL has no swizzle: white texels with the atlas as alpha.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 255);
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) rgba[i * 4 + 3] = alpha[i];
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#else
  constexpr GLenum kR8 = 0x8229, kSwizzleRgba = 0x8E46;
  glTexImage2D(GL_TEXTURE_2D, 0, kR8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
  const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, kSwizzleRgba, swizzle);
#endif
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  texture_ = id;
  atlas->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id)));
  // The glyphs' places and sizes stay; a new bake (build) adds the fonts again.
  atlas->ClearTexData();
  atlas->ClearInputData();
}

void UiFonts::releaseTexture() {
  if (!texture_) return;
  GLuint id = texture_;
  glDeleteTextures(1, &id);
  texture_ = 0;
  ImGui::GetIO().Fonts->SetTexID(nullptr);
}

bool UiFonts::stale(float windowHeight) const {
  return !built_ || std::fabs(windowHeight - height_) > height_ * 0.1f;
}

namespace {

// Every code point of the UTF-8 text has a glyph in this font.
bool covers(const ImFont* f, const char* p, const char* end) {
  while (p < end) {
    unsigned c = static_cast<unsigned char>(*p);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (n > 1) c &= 0x3Fu >> (n - 1);
    for (int k = 1; k < n && p + k < end; ++k)
      c = (c << 6) | (static_cast<unsigned char>(p[k]) & 0x3Fu);
    p += n;
    if (c >= 0x20 && c <= 0xFFFF && !f->FindGlyphNoFallback(static_cast<ImWchar>(c))) return false;
  }
  return true;
}

}  // namespace

ImFont* UiFonts::pick(bool bold, float pixels, const char* text, const char* textEnd) const {
  const auto& set = bold ? bold_ : regular_;
  // The smallest baked size at or above the asked size that has all the glyphs, else the
  // largest that has them.
  ImFont* best = nullptr;
  for (std::size_t i = 0; i < set.size(); ++i) {
    ImFont* f = set[i];
    if (!f || (kSizes[i] >= kBigFrom && text && !covers(f, text, textEnd))) continue;
    best = f;
    if (f->FontSize >= pixels * 0.95f) break;
  }
  return best ? best : ImGui::GetFont();
}

}  // namespace zd
