#pragma once
// What the player did this frame: one primary pointer (mouse or touch, pixels, y growing
// upwards), keys and the two raw axes. The runtime fills it once per frame from a source.
#include <array>
#include <string>

#include "platform/core/math.h"

namespace zd {

enum class Key {
  None,
  Escape,
  Enter,
  Space,
  Left,
  Right,
  Up,
  Down,
  A,
  D,
  E,
  F,
  S,
  W,
  P,
  R,
  M,
  Tab,
  F11,
  Count
};

struct InputState {
  // Pointer
  bool pointerDown = false;    // pressed this frame
  bool pointerHeld = false;    // down now
  bool pointerUp = false;      // released this frame
  Vec2 pointer;                // pixels, origin bottom left
  bool pointerOverUi = false;  // the press belongs to the UI, not the game
  // Keys
  std::array<bool, static_cast<int>(Key::Count)> keyDown{};
  std::array<bool, static_cast<int>(Key::Count)> keyHeld{};
  std::array<bool, static_cast<int>(Key::Count)> keyUp{};
  // Axes in [-1, 1]
  float horizontal = 0;
  float vertical = 0;

  void clearEdges() {
    pointerDown = pointerUp = false;
    keyDown.fill(false);
    keyUp.fill(false);
  }
};

InputState& inputState();  // the engine context's

class Input {
 public:
  static inline InputState& state = inputState();

  // Pointer as the game sees it: a press on the UI is not a touch of the game.
  static bool getMouseButtonDown() { return state.pointerDown && !state.pointerOverUi; }
  static bool getMouseButton() { return state.pointerHeld && !state.pointerOverUi; }
  static bool getMouseButtonUp() { return state.pointerUp && !state.pointerOverUi; }
  static Vec3 mousePosition() { return {state.pointer.x, state.pointer.y, 0}; }

  static bool getKeyDown(Key k) { return state.keyDown[static_cast<int>(k)]; }
  static bool getKey(Key k) { return state.keyHeld[static_cast<int>(k)]; }
  static bool getKeyUp(Key k) { return state.keyUp[static_cast<int>(k)]; }

  // "Horizontal" or "Vertical"; anything else reads 0.
  static float getAxisRaw(const std::string& axis) {
    if (axis == "Horizontal") return state.horizontal;
    if (axis == "Vertical") return state.vertical;
    return 0;
  }
  static void reset() { inputState() = InputState{}; }
};

}  // namespace zd
