#pragma once
// Turns UI elements into ImGui draw-list shapes. `scale` maps UI pixels to ImGui's display
// units (they differ on high-density screens).
#include <vector>

#include "platform/ui/ui.h"

struct ImDrawList;

namespace zd {

class UiFonts;
class UiTextures;

struct ButtonLook {
  bool hovered = false;
  bool pressed = false;
};

class UiPainter {
 public:
  UiPainter(ImDrawList* list, const UiFonts& fonts, UiTextures& textures, float scaleX,
            float scaleY)
      : dl_(list), fonts_(fonts), textures_(textures), sx_(scaleX), sy_(scaleY) {}

  // `r` is the element's screen rect (from the tree walk).
  void image(const UiImage& img, const PixelRect& r);
  void text(const UiText& t, const PixelRect& r);
  void button(const UiButton& b, const PixelRect& r, ButtonLook look);

 private:
  struct Box {
    float x0, y0, x1, y1;
  };
  Box toDisplay(const PixelRect& r) const;
  // Word-wrapped, aligned, vertically centred text, shrunk until it fits the box.
  void textIn(Box box, const std::string& s, float pixels, bool bold, TextAlign align, Color color,
              bool shadow);

  struct Line {
    const char* begin;
    const char* end;
    float width;
  };
  ImDrawList* dl_;
  const UiFonts& fonts_;
  UiTextures& textures_;
  float sx_, sy_;
  static inline std::vector<Line> lines_;  // reused from frame to frame
};

}  // namespace zd
