#pragma once
// The size of the screen in pixels, following the window (or the headless setting).

namespace zd {

struct Screen {
  static inline int width = 1280;
  static inline int height = 720;
  static bool portrait() { return height > width; }
};

}  // namespace zd
