#pragma once
// Live input from SDL: mouse and touch as the one pointer, keys, the arrow/WASD axes and a
// game controller (stick and buttons double as keys so menus work with a pad).
#include <functional>

#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/scene/runtime.h"

typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace zd {

// Set by the presenter when it opens a window; kept in the engine context.
struct WindowHooks {
  std::function<void()> toggleFullscreen;
};

WindowHooks& windowHooks();  // the engine context's

class SdlInput : public FrameModule {
 public:
  SdlInput();
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void sampleInput() override;
  // Feeds one event; sampleInput pumps the queue through this (tests feed events directly).
  void handleEvent(const SDL_Event& e);

  // The window lost the focus this frame.
  static bool focusLost() { return Screen::focusLost; }
  // F11 and Alt+Enter; the presenter sets it when it opens a window.
  static inline std::function<void()>& onToggleFullscreen = windowHooks().toggleFullscreen;
  static constexpr float kStickDeadzone = 0.25f;

 private:
  void beginFrame();
  void publish();
  void setKey(std::array<bool, static_cast<int>(Key::Count)>& source, Key k, bool down);
  void setPointer(bool& source, bool down);
  void releaseAll();
  void pointerAt(float windowX, float windowY);
  void openController(int deviceIndex);

  SDL_GameController* pad_ = nullptr;
  // What is held, by source, so a key and a pad button for the same Key do not fight.
  std::array<bool, static_cast<int>(Key::Count)> keyboard_{};
  std::array<bool, static_cast<int>(Key::Count)> padKeys_{};
  std::array<bool, static_cast<int>(Key::Count)> downEdge_{};
  std::array<bool, static_cast<int>(Key::Count)> upEdge_{};
  bool mouseHeld_ = false, touchHeld_ = false;
  long long touchFinger_ = -1;  // the finger that owns the pointer
  bool pointerDownEdge_ = false, pointerUpEdge_ = false;
  Vec2 pointer_;
  float stickX_ = 0, stickY_ = 0;
  unsigned sdlFlags_ = 0;
};

}  // namespace zd
