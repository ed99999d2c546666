#pragma once
// The UI tree: components on scene objects, laid out in fractions of the parent element (or
// of the screen), origin top left, y down. Switching an object off hides its UI. The same tree
// exists headless; a button can be pressed by its object's name.
#include <functional>
#include <string>
#include <vector>

#include "platform/render/color.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"

namespace zd {

struct UiRect {
  float x = 0, y = 0, w = 1, h = 1;  // fractions of the parent rect
};

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;  // pixels, origin top left
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

enum class TextAlign { Left, Center, Right };
enum class FillMethod { None, Horizontal, Vertical };

class UiElement : public Component {
 public:
  UiRect rect;
  // Keeps the rect's width/height ratio in pixels (w is then derived from h). 0 means off.
  float aspect = 0;
  bool raycastTarget = false;  // blocks the pointer from reaching the game
  // Laid out in the whole screen, not in its parent: a dim or backdrop that must reach the
  // edges of a window taller than the stage.
  bool fillScreen = false;
  // Pixels on the current screen, following parents that carry a UiElement.
  PixelRect screenRect() const;
  // True when this element is shown: its object active and every UiLayer above it enabled.
  bool shown() const;
};

// A canvas: a layer of UI drawn above the 3D scene, in sortOrder.
class UiLayer : public UiElement {
 public:
  int sortOrder = 0;
};

class UiImage : public UiElement {
 public:
  Color color = Color::white();
  Texture* texture = nullptr;
  float fillAmount = 1;  // 0..1
  FillMethod fillMethod = FillMethod::None;
  float cornerRadius = 0;  // fraction of the rect's height
};

class UiText : public UiElement {
 public:
  std::string text;
  float fontSize = 0.05f;  // fraction of the screen height
  Color color = Color::white();
  TextAlign align = TextAlign::Center;
  bool shadow = true;
  // When set, each hollow star sign (U+2606) is drawn as a filled star in this colour: the
  // outline glyph is too thin to read over a panel at small sizes.
  Color hollowStarColor = Color::clear();
};

class UiButton : public UiElement {
 public:
  UiButton() { raycastTarget = true; }
  std::string label;
  float labelSize = 0.045f;  // fraction of the screen height
  Color color = Color::rgb(255, 196, 0);
  Color labelColor = Color::rgb(40, 24, 0);
  Texture* image = nullptr;
  bool interactable = true;
  std::function<void()> onClick;
  // Set by keyboard or controller navigation; drawn as a highlight.
  bool focused = false;
  // Off for buttons the arrow keys must not walk onto (a match HUD, whose arrows move the
  // player); the pointer still clicks them.
  bool navigable = true;
  // Takes the focus when its layer's buttons become the ones the keys walk, so Enter presses it.
  bool defaultFocus = false;
  // Clicks when pressed, unless its action plays the click itself.
  bool clickSound = true;
};

// A horizontal slider: a press on it, and a drag along it, set its value (0 at the left, 1 at
// the right). It draws through images it is given: `fill` fills up to the value and `knob`
// (laid out in the slider's rect) slides along it.
class UiSlider : public UiElement {
 public:
  UiSlider() { raycastTarget = true; }
  float value = 0;
  bool interactable = true;
  UiImage* fill = nullptr;
  UiElement* knob = nullptr;
  // Called while the value moves (`done` false) and once when the press ends (`done` true).
  std::function<void(float value, bool done)> onChange;

  void setValue(float v);  // lays the images out; no onChange
  void lateUpdate() override { setValue(value); }
};

// Kept in the engine context.
struct UiHooks {
  std::function<void(const std::string&)> onPress;
};

UiHooks& uiHooks();  // the engine context's

class Ui {
 public:
  // Presses the shown, interactable button whose object has this name. False when none.
  static bool press(const std::string& buttonName);
  // What every press comes down to, by pointer, key or name: the button's action, and the
  // buttons' click unless the action played it already.
  static void activate(UiButton& b);
  static constexpr float kClickVolume = 0.7f;
  // Told the name of every button pressed by name (the replay recorder listens).
  static inline std::function<void(const std::string&)>& onPress = uiHooks().onPress;
  static UiButton* findButton(const std::string& buttonName);  // shown buttons only
  static std::vector<UiButton*> shownButtons();                // in draw order
  static UiText* findText(const std::string& objectName);      // shown texts only
  // The topmost shown element that blocks the pointer at this pixel (top-left origin).
  static UiElement* hit(float px, float py);
  // Where the layers lay out: the whole screen, except that a window narrower than 4:3 (a
  // portrait one) gets a 4:3 band across its middle, so nothing is squeezed or blown up. Font
  // sizes are fractions of its height.
  static PixelRect stage();
};

}  // namespace zd
