#pragma once
// The size of the screen in pixels, following the window (or the headless setting). The values
// live in the engine context.

namespace zd {

struct ScreenState {
  int width = 1280;
  int height = 720;
  bool focusLost = false;  // the window lost the focus this frame
};

ScreenState& screenState();  // the engine context's

struct Screen {
  static inline int& width = screenState().width;
  static inline int& height = screenState().height;
  static inline bool& focusLost = screenState().focusLost;
  static bool portrait() { return height > width; }
};

}  // namespace zd
