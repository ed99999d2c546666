/*
 * Turns SDL events into the shared input state once per frame. sampleInput() clears the edges,
 * drains the event queue through handleEvent() and then publishes the result. Keyboard and
 * controller buttons are kept apart, as are mouse and touch, and each pair is merged into one held
 * state whose changes give the edges. Window events also update the screen size and the lost
 * focus, and a quit event is passed to the running runtime.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/screen.h"

namespace zd {

namespace {

constexpr int kKeys = static_cast<int>(Key::Count);

Key keyFor(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;  // the back key of touch devices
    case SDL_SCANCODE_RETURN:
      return Key::Enter;
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_E:
      return Key::E;
    case SDL_SCANCODE_F:
      return Key::F;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_P:
      return Key::P;
    case SDL_SCANCODE_R:
      return Key::R;
    case SDL_SCANCODE_M:
      return Key::M;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_F11:
      return Key::F11;
    default:
      return Key::None;
  }
}

// Controller buttons are reported as keys, so code that reads Input needs no separate path for
// them. Other buttons give None, which setKey ignores.
Key keyForButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Enter;
    case SDL_CONTROLLER_BUTTON_B:
      return Key::Escape;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::P;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    default:
      return Key::None;
  }
}

// Past the deadzone the stick rises from 0 again, so small pushes still move a little.
float stickValue(Sint16 raw) {
  // The lowest raw value, -32768, falls just below -1 after the division, so it is clamped.
  float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
  float a = std::fabs(v);
  if (a < SdlInput::kStickDeadzone) return 0;
  // Stretches the range from the deadzone to 1 over 0 to 1 and puts the sign back. With a deadzone
  // of 0.2, for example, a push of 0.6 gives 0.4 / 0.8 = 0.5.
  return std::copysign((a - SdlInput::kStickDeadzone) / (1 - SdlInput::kStickDeadzone), v);
}

// The window's size in pixels over its size in window units (HiDPI).
void windowScale(float& sx, float& sy, int& winW, int& winH) {
  // Without a current GL window these defaults stand: one pixel per unit and the screen's own
  // size.
  sx = sy = 1;
  winW = Screen::width;
  winH = Screen::height;
  SDL_Window* w = SDL_GL_GetCurrentWindow();
  if (!w) return;
  SDL_GetWindowSize(w, &winW, &winH);
  int pw = 0, ph = 0;
  SDL_GL_GetDrawableSize(w, &pw, &ph);
  if (winW > 0 && winH > 0 && pw > 0 && ph > 0) {
    sx = static_cast<float>(pw) / winW;
    sy = static_cast<float>(ph) / winH;
  }
}

}  // namespace

SdlInput::SdlInput() {
  Uint32 want = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
  // If the controller subsystem does not start, events alone are tried. want ends up as what did
  // start, so the destructor quits exactly that.
  if (SDL_InitSubSystem(want) != 0) want = SDL_INIT_EVENTS;
  if (want == SDL_INIT_EVENTS && SDL_InitSubSystem(want) != 0) want = 0;
  sdlFlags_ = want;
  if (want & SDL_INIT_GAMECONTROLLER)
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i) openController(i);
}

SdlInput::~SdlInput() {
  if (pad_) SDL_GameControllerClose(pad_);
  if (sdlFlags_) SDL_QuitSubSystem(sdlFlags_);
}

// One controller is used at a time; others are ignored while pad_ is set.
void SdlInput::openController(int deviceIndex) {
  if (pad_ || !SDL_IsGameController(deviceIndex)) return;
  pad_ = SDL_GameControllerOpen(deviceIndex);
}

// Clears what lasts a single frame. Held keys, the pointer and the stick carry over, because SDL
// reports only their changes.
void SdlInput::beginFrame() {
  Screen::focusLost = false;
  downEdge_.fill(false);
  upEdge_.fill(false);
  pointerDownEdge_ = pointerUpEdge_ = false;
}

void SdlInput::sampleInput() {
  beginFrame();
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
  publish();
}

// source is keyboard_ or padKeys_. Edges follow the two combined, so pressing a key on one while
// the other holds it is no new press. Edges stay set until the next frame: a key pressed and
// released between two samples reports both down and up, though it is not held.
void SdlInput::setKey(std::array<bool, kKeys>& source, Key k, bool down) {
  if (k == Key::None) return;
  int i = static_cast<int>(k);
  bool before = keyboard_[i] || padKeys_[i];
  source[i] = down;
  bool after = keyboard_[i] || padKeys_[i];
  if (!before && after) downEdge_[i] = true;
  if (before && !after) upEdge_[i] = true;
}

void SdlInput::setPointer(bool& source, bool down) {
  bool before = mouseHeld_ || touchHeld_;
  source = down;
  bool after = mouseHeld_ || touchHeld_;
  if (!before && after) pointerDownEdge_ = true;
  if (before && !after) pointerUpEdge_ = true;
}

// Goes through setKey and setPointer so that whatever was held also reports its release.
// Forgetting the finger lets the next touch take over.
void SdlInput::releaseAll() {
  for (int i = 0; i < kKeys; ++i) {
    setKey(keyboard_, static_cast<Key>(i), false);
    setKey(padKeys_, static_cast<Key>(i), false);
  }
  setPointer(mouseHeld_, false);
  setPointer(touchHeld_, false);
  touchFinger_ = -1;
}

// Takes window units. With a scale of 2 and a screen 1440 pixels high, a windowY of 100 becomes
// 1440 - 200 = 1240.
void SdlInput::pointerAt(float windowX, float windowY) {
  float sx, sy;
  int winW, winH;
  windowScale(sx, sy, winW, winH);
  // Pixels with y growing upwards, like the rest of the game.
  pointer_ = {windowX * sx, static_cast<float>(Screen::height) - windowY * sy};
}

void SdlInput::handleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      if (Runtime* rt = Runtime::current()) rt->requestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        SDL_Window* w = SDL_GetWindowFromID(e.window.windowID);
        // The event gives window units, so the drawable size in pixels replaces them when the
        // window is found. A zero size leaves the old one in place.
        int pw = e.window.data1, ph = e.window.data2;
        if (w) SDL_GL_GetDrawableSize(w, &pw, &ph);
        if (pw > 0 && ph > 0) {
          Screen::width = pw;
          Screen::height = ph;
        }
      } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        Screen::focusLost = true;
        releaseAll();  // keys let go elsewhere would stay held otherwise
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Repeats would toggle fullscreen again and again while the key is down, and would press a
      // key anew after releaseAll().
      if (e.key.repeat) break;
      bool down = e.type == SDL_KEYDOWN;
      SDL_Scancode sc = e.key.keysym.scancode;
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (down && (sc == SDL_SCANCODE_F11 || (alt && sc == SDL_SCANCODE_RETURN))) {
        if (onToggleFullscreen) onToggleFullscreen();
        if (sc == SDL_SCANCODE_RETURN) break;  // Alt+Enter is not a press of Enter
      }
      setKey(keyboard_, keyFor(sc), down);
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touch reports itself below
      pointerAt(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      pointerAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      setPointer(mouseHeld_, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      long long finger = static_cast<long long>(e.tfinger.fingerId);
      // The first finger down owns the pointer until it lifts or the focus is lost; other fingers
      // are dropped by the check below.
      if (e.type == SDL_FINGERDOWN && touchFinger_ < 0) touchFinger_ = finger;
      if (finger != touchFinger_) break;  // only the first finger steers
      float sx, sy;
      int winW, winH;
      windowScale(sx, sy, winW, winH);
      // SDL gives touch positions as fractions of the window, so they are turned into window units
      // for pointerAt.
      pointerAt(e.tfinger.x * winW, e.tfinger.y * winH);
      if (e.type == SDL_FINGERDOWN) setPointer(touchHeld_, true);
      if (e.type == SDL_FINGERUP) {
        setPointer(touchHeld_, false);
        touchFinger_ = -1;
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index; for a removed one it is an instance id,
      // hence the different comparison below.
      openController(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
        // A removed controller sends no more events, so its stick and buttons would otherwise keep
        // their last state.
        stickX_ = stickY_ = 0;
        for (int i = 0; i < kKeys; ++i) setKey(padKeys_, static_cast<Key>(i), false);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickX_ = stickValue(e.caxis.value);
      // SDL's stick axis grows downwards; the sign is turned so that up is positive, as with the
      // keys.
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickY_ = -stickValue(e.caxis.value);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      setKey(padKeys_, keyForButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default:
      break;
  }
}

void SdlInput::publish() {
  InputState& s = Input::state;
  bool overUi = s.pointerOverUi;  // the UI module's, not ours
  for (int i = 0; i < kKeys; ++i) {
    s.keyHeld[i] = keyboard_[i] || padKeys_[i];
    s.keyDown[i] = downEdge_[i];
    s.keyUp[i] = upEdge_[i];
  }
  s.pointer = pointer_;
  s.pointerHeld = mouseHeld_ || touchHeld_;
  s.pointerDown = pointerDownEdge_;
  s.pointerUp = pointerUpEdge_;
  s.pointerOverUi = overUi;

  auto held = [&](Key k) { return s.keyHeld[static_cast<int>(k)] ? 1.0f : 0.0f; };
  // Left and Right together cancel to 0, which lets the stick through. Right and D together give
  // 2, which the clamp brings back to 1.
  float kx = held(Key::Right) + held(Key::D) - held(Key::Left) - held(Key::A);
  float ky = held(Key::Up) + held(Key::W) - held(Key::Down) - held(Key::S);
  // Keys win over the stick; both never add up past full tilt.
  s.horizontal = std::clamp(kx != 0 ? kx : stickX_, -1.0f, 1.0f);
  s.vertical = std::clamp(ky != 0 ? ky : stickY_, -1.0f, 1.0f);
}

}  // namespace zd
