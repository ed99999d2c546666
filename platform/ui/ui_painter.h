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

// One wrapped line of a text being laid out.
struct UiTextLine {
  const char* begin;
  const char* end;
  float width;
};

class UiPainter {
 public:
  // `lines` is scratch space the owner keeps from frame to frame.
  UiPainter(ImDrawList* list, const UiFonts& fonts, UiTextures& textures,
            std::vector<UiTextLine>& lines, float scaleX, float scaleY)
      : dl_(list), fonts_(fonts), textures_(textures), lines_(lines), sx_(scaleX), sy_(scaleY) {}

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
              bool shadow, Color hollowStar = Color::clear());

  ImDrawList* dl_;
  const UiFonts& fonts_;
  UiTextures& textures_;
  std::vector<UiTextLine>& lines_;
  float sx_, sy_;
};

}  // namespace zd
