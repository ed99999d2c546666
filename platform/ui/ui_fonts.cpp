#include "platform/ui/ui_fonts.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>

namespace zd {

namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Latin-1 plus the dashes, quotes, bullet and ellipsis that texts may carry.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x2190, 0x2193,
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
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = false;
    cfg.SizePixels = px;
    // Without the DejaVu files the text is still drawn, in ImGui's own small font.
    regular_[i] = haveRegular ? atlas->AddFontFromFileTTF(kRegular, px, &cfg, kRanges)
                              : atlas->AddFontDefault(&cfg);
    bold_[i] = haveBold ? atlas->AddFontFromFileTTF(kBold, px, &cfg, kRanges) : regular_[i];
  }
  atlas->Build();
  built_ = true;
}

bool UiFonts::stale(float windowHeight) const {
  return !built_ || std::fabs(windowHeight - height_) > height_ * 0.1f;
}

ImFont* UiFonts::pick(bool bold, float pixels) const {
  const auto& set = bold ? bold_ : regular_;
  // The smallest baked size at or above the asked size, else the largest.
  for (ImFont* f : set)
    if (f && f->FontSize >= pixels * 0.95f) return f;
  for (auto it = set.rbegin(); it != set.rend(); ++it)
    if (*it) return *it;
  return ImGui::GetFont();
}

}  // namespace zd
