#pragma once
// DejaVu Sans, regular and bold, baked at a few sizes that follow the window height so text
// is drawn from a glyph size close to the one asked for (scaled down, never blown up much).
#include <array>

struct ImFont;

namespace zd {

class UiFonts {
 public:
  // Bakes the atlas for this window height (pixels). Call outside an ImGui frame.
  void build(float windowHeight);
  // True when the height moved far enough from the baked one to bake again.
  bool stale(float windowHeight) const;
  // The baked font best suited to draw this text at `pixels`.
  ImFont* pick(bool bold, float pixels, const char* text = nullptr,
               const char* textEnd = nullptr) const;
  bool ready() const { return built_; }
  float bakedHeight() const { return height_; }
  int bakes() const { return bakes_; }  // atlases built so far
  // Hands the baked atlas to GL as one channel, read as white with the atlas for alpha, and
  // frees the atlas's pixels and font files: ImGui's backend would keep a four-byte copy of
  // each texel in memory and another in the driver. Needs the overlay's current context.
  void upload();
  void releaseTexture();

 private:
  static constexpr std::array<float, 4> kSizes{0.03f, 0.05f, 0.08f, 0.12f};  // of the height
  static constexpr float kBigFrom = 0.08f;  // these sizes hold ASCII and a few symbols only
  std::array<ImFont*, kSizes.size()> regular_{};
  std::array<ImFont*, kSizes.size()> bold_{};
  float height_ = 0;
  bool built_ = false;
  int bakes_ = 0;
  unsigned texture_ = 0;
};

}  // namespace zd
