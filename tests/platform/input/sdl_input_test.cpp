// Live input: SDL events in, Input::state out. Events go through SDL's own queue, as in play.
#include "platform/input/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/core/screen.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/runtime.h"

namespace zd {
namespace {

// Feeds hand-built SDL events to SdlInput and checks the keys, axes, pointer and window size that
// come out. The static helpers push events onto SDL's queue, where they wait until frame() calls
// sampleInput, which turns them into Input::state. So a test pushes first, calls frame() and then
// reads. Press and release edges last for one such frame, while held values stay until a release
// or a loss of focus. Input::state, Screen and the fullscreen hook are static and shared, not
// owned by the fixture.
class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdlInput::onToggleFullscreen = [this] { ++toggles; };
    sdl.sampleInput();  // drain whatever SDL queued on start (device notices)
  }
  // The hook's lambda captures this, so it must be cleared before the fixture is destroyed, or a
  // later toggle would write through a dangling pointer.
  void TearDown() override { SdlInput::onToggleFullscreen = nullptr; }

  // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative value
  // on error. A failed ASSERT here leaves only this helper; the calling test runs on with the
  // failure recorded.
  static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void key(SDL_Scancode sc, bool down, Uint16 mod = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    push(e);
  }
  // y is in window coordinates, counted down from the top, unlike the pointer the tests read back.
  // which is the mouse's id; SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
  static void mouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  static void mouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  }
  // SDL gives touch positions as fractions of the window from 0 to 1, with y downwards, not as
  // pixels.
  static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  }
  static void padButton(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    push(e);
  }
  static void padAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    push(e);
  }
  static void window(Uint8 event, int w = 0, int h = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = w;
    e.window.data2 = h;
    push(e);
  }
  // Returns a reference to the shared state, not a snapshot: a result kept from one frame shows
  // new values after the next.
  const InputState& frame() {
    sdl.sampleInput();
    return Input::state;
  }
  static bool down(Key k) { return Input::getKeyDown(k); }
  static bool held(Key k) { return Input::getKey(k); }
  static bool up(Key k) { return Input::getKeyUp(k); }

  // Declared before sdl, so the Runtime is built first and destroyed last.
  Runtime rt;
  SdlInput sdl;
  int toggles = 0;
};

TEST_F(SdlInputTest, MouseClickInsideOneFrameStillGivesBothEdges) {
  mouseButton(true, 100, 20);
  mouseButton(false, 100, 20);
  const InputState& s = frame();
  // Both edges must survive although the button is already up when sampled. pointerHeld shows
  // where the frame ended, the edges what happened within it. Height 720 turns y 20 into 720 - 20
  // = 700.
  EXPECT_TRUE(s.pointerDown);
  EXPECT_TRUE(s.pointerUp);
  EXPECT_FALSE(s.pointerHeld);
  EXPECT_EQ(s.pointer, (Vec2{100, 700}));  // y grows upwards
  frame();
  EXPECT_FALSE(Input::state.pointerDown);
  EXPECT_FALSE(Input::state.pointerUp);
}

TEST_F(SdlInputTest, MouseHoldDragAndRelease) {
  mouseButton(true, 10, 710);
  EXPECT_TRUE(frame().pointerDown);
  EXPECT_EQ(Input::state.pointer, (Vec2{10, 10}));
  mouseMove(300, 400);
  const InputState& s = frame();
  EXPECT_FALSE(s.pointerDown);
  EXPECT_TRUE(s.pointerHeld);
  EXPECT_EQ(s.pointer, (Vec2{300, 320}));
  mouseButton(false, 300, 400);
  EXPECT_TRUE(frame().pointerUp);
  EXPECT_FALSE(Input::state.pointerHeld);
}

TEST_F(SdlInputTest, FirstFingerIsThePointerAndTouchMouseCopiesAreIgnored) {
  finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f);
  mouseButton(true, 320, 360, SDL_TOUCH_MOUSEID);  // SDL's copy of the same touch
  finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);           // a second finger does not steer
  const InputState& s = frame();
  EXPECT_TRUE(s.pointerDown);
  EXPECT_TRUE(s.pointerHeld);
  // The first finger at (0.25, 0.5) of a 1280 x 720 window gives x 320 and y 720 - 360 = 360. The
  // second finger would have given (1152, 72).
  EXPECT_EQ(s.pointer, (Vec2{320, 360}));
  finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
  finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
  EXPECT_EQ(frame().pointer, (Vec2{640, 540}));
  // Lifting the second finger must not end the press, which belongs to finger 7 until that one is
  // lifted.
  finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
  EXPECT_TRUE(frame().pointerHeld);
  finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
  mouseButton(false, 640, 180, SDL_TOUCH_MOUSEID);
  EXPECT_TRUE(frame().pointerUp);
  EXPECT_FALSE(Input::state.pointerHeld);
}

TEST_F(SdlInputTest, KeysGiveEdgesOnceAndRepeatsAreNotPresses) {
  key(SDL_SCANCODE_ESCAPE, true);
  frame();
  EXPECT_TRUE(down(Key::Escape));
  EXPECT_TRUE(held(Key::Escape));
  // A repeat is another key-down without a key-up between: the key stays held but gives no new
  // press edge.
  key(SDL_SCANCODE_ESCAPE, true, 0, true);
  frame();
  EXPECT_FALSE(down(Key::Escape));
  EXPECT_TRUE(held(Key::Escape));
  key(SDL_SCANCODE_ESCAPE, false);
  frame();
  EXPECT_TRUE(up(Key::Escape));
  EXPECT_FALSE(held(Key::Escape));
}

TEST_F(SdlInputTest, EveryMappedKeyArrives) {
  // Several scancodes may share one Key: AC_BACK, the back button on Android, arrives as Escape.
  // Pressing and releasing in separate frames checks both edges and leaves the key up for the next
  // pair.
  const std::pair<SDL_Scancode, Key> keys[] = {
      {SDL_SCANCODE_RETURN, Key::Enter},  {SDL_SCANCODE_SPACE, Key::Space},
      {SDL_SCANCODE_LEFT, Key::Left},     {SDL_SCANCODE_RIGHT, Key::Right},
      {SDL_SCANCODE_UP, Key::Up},         {SDL_SCANCODE_DOWN, Key::Down},
      {SDL_SCANCODE_A, Key::A},           {SDL_SCANCODE_D, Key::D},
      {SDL_SCANCODE_E, Key::E},           {SDL_SCANCODE_F, Key::F},
      {SDL_SCANCODE_S, Key::S},           {SDL_SCANCODE_W, Key::W},
      {SDL_SCANCODE_P, Key::P},           {SDL_SCANCODE_R, Key::R},
      {SDL_SCANCODE_M, Key::M},           {SDL_SCANCODE_TAB, Key::Tab},
      {SDL_SCANCODE_AC_BACK, Key::Escape}};
  for (auto [sc, k] : keys) {
    key(sc, true);
    frame();
    EXPECT_TRUE(down(k)) << SDL_GetScancodeName(sc);
    key(sc, false);
    frame();
    EXPECT_TRUE(up(k)) << SDL_GetScancodeName(sc);
  }
}

// Stick values are SDL's raw ones, where negative y is up; the expected axes run from -1 to 1 with
// up positive, so stickY -32768 gives vertical 1.
struct AxisCase {
  const char* name;
  std::vector<SDL_Scancode> keys;
  Sint16 stickX, stickY;
  float horizontal, vertical;
};

class SdlAxes : public SdlInputTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(SdlAxes, KeysAndStickMakeTheAxes) {
  const AxisCase& c = GetParam();
  for (SDL_Scancode sc : c.keys) key(sc, true);
  padAxis(SDL_CONTROLLER_AXIS_LEFTX, c.stickX);
  padAxis(SDL_CONTROLLER_AXIS_LEFTY, c.stickY);
  frame();
  EXPECT_NEAR(Input::getAxisRaw("Horizontal"), c.horizontal, 1e-3f);
  EXPECT_NEAR(Input::getAxisRaw("Vertical"), c.vertical, 1e-3f);
}

// The stick cases fit a deadzone of a quarter of full travel, with the rest stretched back to
// 0..1: 6000 / 32767 is about 0.18 and gives 0, while 0.625 gives (0.625 - 0.25) / 0.75 = 0.5. A
// key replaces the stick's value instead of adding to it, so Left against a stick held full right
// is -1, not 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdlAxes,
    ::testing::Values(
        AxisCase{"nothing", {}, 0, 0, 0, 0},
        AxisCase{"arrows", {SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP}, 0, 0, 1, 1},
        AxisCase{"wasd", {SDL_SCANCODE_A, SDL_SCANCODE_S}, 0, 0, -1, -1},
        AxisCase{"opposite keys cancel", {SDL_SCANCODE_A, SDL_SCANCODE_RIGHT}, 0, 0, 0, 0},
        AxisCase{
            "arrow and letter do not add up", {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}, 0, 0, 1, 0},
        AxisCase{"stick in the deadzone", {}, 6000, -6000, 0, 0},
        AxisCase{"stick full right and up", {}, 32767, -32768, 1, 1},
        AxisCase{
            "stick halfway past the deadzone", {}, static_cast<Sint16>(32767 * 0.625f), 0, 0.5f, 0},
        AxisCase{"keys win over the stick", {SDL_SCANCODE_LEFT}, 32767, 0, -1, 0}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in a parameter name, so "opposite
      // keys cancel" becomes "opposite_keys_cancel". Two cases must not end up with the same name.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(SdlInputTest, PadButtonsWorkMenus) {
  const std::pair<Uint8, Key> buttons[] = {
      {SDL_CONTROLLER_BUTTON_A, Key::Enter},          {SDL_CONTROLLER_BUTTON_B, Key::Escape},
      {SDL_CONTROLLER_BUTTON_START, Key::P},          {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right}, {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down}};
  for (auto [b, k] : buttons) {
    padButton(b, true);
    frame();
    EXPECT_TRUE(down(k)) << int(b);
    padButton(b, false);
    frame();
    EXPECT_TRUE(up(k)) << int(b);
  }
  // The loop has released its buttons, so the D-pad alone makes this axis: it counts as a held
  // arrow key, not just as a menu press.
  padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  frame();
  EXPECT_EQ(Input::getAxisRaw("Horizontal"), 1);
}

TEST_F(SdlInputTest, KeyAndPadHoldingTheSameKeyReleaseOnlyWhenBothLetGo) {
  key(SDL_SCANCODE_RETURN, true);
  padButton(SDL_CONTROLLER_BUTTON_A, true);
  frame();
  EXPECT_TRUE(down(Key::Enter));
  // One source lets go while the other still holds, so Enter must give no release edge yet. A
  // single flag per key, cleared by whichever source lets go first, would fail here.
  key(SDL_SCANCODE_RETURN, false);
  frame();
  EXPECT_TRUE(held(Key::Enter));
  EXPECT_FALSE(up(Key::Enter));
  padButton(SDL_CONTROLLER_BUTTON_A, false);
  frame();
  EXPECT_TRUE(up(Key::Enter));
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfEverythingForOneFrame) {
  key(SDL_SCANCODE_D, true);
  mouseButton(true, 5, 5);
  frame();
  // No key-up or button-up is pushed: the release edges below must come from the focus loss
  // itself, or D and the pointer would stay stuck down.
  window(SDL_WINDOWEVENT_FOCUS_LOST);
  frame();
  EXPECT_TRUE(SdlInput::focusLost());
  EXPECT_TRUE(up(Key::D));
  EXPECT_FALSE(held(Key::D));
  EXPECT_TRUE(Input::state.pointerUp);
  EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0);
  frame();
  EXPECT_FALSE(SdlInput::focusLost());
}

TEST_F(SdlInputTest, FullscreenToggleOnF11AndAltEnterWithoutAnEnterPress) {
  key(SDL_SCANCODE_F11, true);
  key(SDL_SCANCODE_F11, false);
  key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  frame();
  // F11 gives one toggle and Alt+Enter the other. F11 still arrives as a key press, but the Enter
  // of Alt+Enter is swallowed whole, neither pressed nor held, so it cannot also confirm something
  // in a menu.
  EXPECT_EQ(toggles, 2);
  EXPECT_TRUE(down(Key::F11));
  EXPECT_FALSE(down(Key::Enter));
  EXPECT_FALSE(held(Key::Enter));
}

TEST_F(SdlInputTest, QuitAsksTheRuntimeToStop) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  push(e);
  frame();
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(SdlInputTest, ResizeFollowsTheWindowAndUiClaimIsLeftAlone) {
  window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
  // Set before sampling to show that sampleInput leaves this flag as it finds it.
  Input::state.pointerOverUi = true;
  frame();
  EXPECT_EQ(Screen::width, 800);
  EXPECT_EQ(Screen::height, 600);
  EXPECT_TRUE(Input::state.pointerOverUi);
  mouseMove(0, 0);
  // The flip uses the new height: window y 0 becomes 600, where the old height would give 720.
  EXPECT_EQ(frame().pointer, (Vec2{0, 600}));
}

// Windowed autoplay: the live mouse is sampled first and writes "not held" every frame. The
// pilot's held press must stay one press, or every frame starts a new shot.
TEST_F(SdlInputTest, ScriptedInputAfterTheLiveMouseKeepsItsOwnEdges) {
  ScriptedInput pilot;
  pilot.press({100, 100});
  std::vector<bool> downs;
  for (int i = 0; i < 4; ++i) {
    frame();
    // The pilot samples second, so its values replace the live ones and are what the checks read.
    pilot.sampleInput();
    downs.push_back(Input::state.pointerDown);
    EXPECT_TRUE(Input::state.pointerHeld);
  }
  EXPECT_EQ(downs, (std::vector<bool>{true, false, false, false}));
  pilot.release();
  frame();
  pilot.sampleInput();
  EXPECT_TRUE(Input::state.pointerUp);
  // The same rule for keys: two frames pass with F held, so by the second its press edge is gone
  // while the hold remains.
  pilot.holdKey(Key::F, true);
  frame();
  pilot.sampleInput();
  frame();
  pilot.sampleInput();
  EXPECT_FALSE(down(Key::F)) << "a held key is pressed once";
  EXPECT_TRUE(held(Key::F));
}

}  // namespace
}  // namespace zd
