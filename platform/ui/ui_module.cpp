/*
 * Each frame takes a copy of the shown elements, drops a remembered button that is no longer among
 * them, settles the focus, then handles the pointer and last the keys. That copy, items_, is what
 * hit tests, focus and navigation all work from. Clicks and key presses both end in Ui::activate.
 * Whether a press belongs to the UI is written back to Input::state.pointerOverUi, so the input
 * source must have filled that state first.
 */
#include "platform/ui/ui_module.h"

#include <algorithm>
#include <cmath>

#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/scene/object.h"

namespace zd {

bool UiModule::isShown(const UiElement* e) const {
  // Only pointers that are in this frame's list are dereferenced, so a button destroyed while
  // pressed or focused is never touched.
  return std::any_of(items_.begin(), items_.end(),
                     [e](const UiDrawItem& it) { return it.element == e; });
}

// Walks the list from its end, so an element drawn later wins over one beneath it.
UiElement* UiModule::hitAt(float x, float y) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->element->raycastTarget && it->rect.contains(x, y)) return it->element;
  return nullptr;
}

// Clears the pointers without going through setFocus, which would write to a button of the old
// scene. uiPress_ stays, so a press begun on the UI remains the UI's until it is released.
void UiModule::sceneChanged() {
  sliding_ = nullptr;
  pressed_ = nullptr;
  pressedValid_ = false;
  focused_ = nullptr;
  lastDefault_ = nullptr;
}

// Moves the focus only when the default differs from last frame's, so the player can walk off it
// without being pulled back. With several defaults the last in nav_ wins.
void UiModule::focusNewDefault() {
  gatherNavigable();
  const UiButton* def = nullptr;
  for (UiButton* b : nav_)
    if (b->defaultFocus) def = b;
  if (def && def != lastDefault_) setFocus(const_cast<UiButton*>(def));
  lastDefault_ = def;
}

void UiModule::sampleInput() {
  const auto& shown = UiTree::shown();
  items_.assign(shown.begin(), shown.end());
  if (!isShown(pressed_)) pressedValid_ = false;
  if (focused_ && !isShown(focused_)) focused_ = nullptr;
  if (focused_) {
    // A popup over the focused button takes the focus away from it at once.
    gatherNavigable();
    if (std::find(nav_.begin(), nav_.end(), focused_) == nav_.end()) focused_ = nullptr;
  }
  focusNewDefault();
  if (buttonsOf_ != UiTree::walks()) {
    buttons_.clear();
    for (auto& it : items_)
      if (auto* b = dynamic_cast<UiButton*>(it.element)) buttons_.push_back(b);
    buttonsOf_ = UiTree::walks();
  }
  // Rewrites the flag on the shown buttons, so one that lost the focus above without setFocus also
  // loses its highlight.
  for (UiButton* b : buttons_) b->focused = b == focused_;
  handlePointer();
  handleKeys();
}

void UiModule::handlePointer() {
  InputState& s = Input::state;
  px_ = s.pointer.x;
  py_ = static_cast<float>(Screen::height) - s.pointer.y;

  UiButton* clicked = nullptr;
  if (s.pointerDown) {
    setFocus(nullptr);  // the pointer took over from the keys
    UiElement* hit = hitAt(px_, py_);
    uiPress_ = hit != nullptr;
    auto* slider = dynamic_cast<UiSlider*>(hit);
    sliding_ = slider && slider->interactable ? slider : nullptr;
    pressed_ = hit ? UiTree::buttonOf(hit) : nullptr;
    pressedValid_ = pressed_ && pressed_->interactable && isShown(pressed_);
    if (!pressedValid_) pressed_ = nullptr;
  }
  // Ownership follows where the press began, not where the pointer is now. This runs before
  // uiPress_ is cleared below, so the release frame still counts as the UI's.
  s.pointerOverUi = uiPress_ && (s.pointerHeld || s.pointerUp || s.pointerDown);
  if (sliding_ && !isShown(sliding_)) sliding_ = nullptr;
  if (sliding_ && (s.pointerDown || s.pointerHeld || s.pointerUp)) slide(s.pointerUp);
  if (s.pointerUp || (!s.pointerHeld && !s.pointerDown)) sliding_ = nullptr;
  if (s.pointerUp) {
    // Checked again because the button may have been disabled during the hold.
    if (pressedValid_ && pressed_->interactable) {
      UiElement* hit = hitAt(px_, py_);
      if (hit && UiTree::buttonOf(hit) == pressed_) clicked = pressed_;
    }
    uiPress_ = false;
    pressed_ = nullptr;
    pressedValid_ = false;
  } else if (!s.pointerHeld && !s.pointerDown) {
    uiPress_ = false;
    pressed_ = nullptr;
    pressedValid_ = false;
  }
  // Runs after the press state is reset, so an action that changes the UI finds no press pending.
  if (clicked) Ui::activate(*clicked);
}

void UiModule::slide(bool done) {
  const PixelRect r = sliding_->screenRect();
  // A slider at x 100, 200 wide, with the pointer at 150 gets 0.25; one without width keeps its
  // value.
  const float v = r.w > 0 ? std::clamp((px_ - r.x) / r.w, 0.0f, 1.0f) : sliding_->value;
  const bool moved = v != sliding_->value;
  sliding_->setValue(v);
  if ((moved || done) && sliding_->onChange) sliding_->onChange(v, done);
}

void UiModule::gatherNavigable() {
  nav_.clear();
  // Buttons of the topmost layer that holds any, and not covered by a blocking element.
  int bestOrder = 0, bestLayer = 0;
  bool any = false;
  for (auto& it : items_) {
    auto* b = dynamic_cast<UiButton*>(it.element);
    if (!b || !b->interactable || !b->navigable) continue;
    const PixelRect& r = it.rect;
    // Only the centre is tested, so a button covered just at its edge still counts.
    UiElement* top = hitAt(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
    if (top && UiTree::buttonOf(top) != b) continue;
    if (!any || it.sortOrder > bestOrder ||
        (it.sortOrder == bestOrder && it.layerSeq > bestLayer)) {
      nav_.clear();
      bestOrder = it.sortOrder;
      bestLayer = it.layerSeq;
      any = true;
    }
    if (it.sortOrder == bestOrder && it.layerSeq == bestLayer) nav_.push_back(b);
  }
}

void UiModule::setFocus(UiButton* b) {
  if (focused_) focused_->focused = false;
  focused_ = b;
  if (b) b->focused = true;
}

void UiModule::handleKeys() {
  bool up = Input::getKeyDown(Key::Up), down = Input::getKeyDown(Key::Down);
  bool left = Input::getKeyDown(Key::Left), right = Input::getKeyDown(Key::Right);
  bool tab = Input::getKeyDown(Key::Tab);
  bool activate = Input::getKeyDown(Key::Enter) || Input::getKeyDown(Key::Space);
  if (!(up || down || left || right || tab || activate)) return;

  gatherNavigable();
  // Also guarantees that the Tab search below finds the focused button.
  if (focused_ && std::find(nav_.begin(), nav_.end(), focused_) == nav_.end()) setFocus(nullptr);
  if (nav_.empty()) return;

  if (activate) {
    if (focused_) Ui::activate(*focused_);
    return;
  }
  if (!focused_) {
    setFocus(nav_.front());
    return;
  }
  if (tab) {
    auto at = std::find(nav_.begin(), nav_.end(), focused_);
    ++at;
    setFocus(at == nav_.end() ? nav_.front() : *at);
    return;
  }
  // Arrows: the nearest button whose centre lies in that direction, straight lines first.
  float dx = right ? 1.0f : left ? -1.0f : 0.0f;
  float dy = down ? 1.0f : up ? -1.0f : 0.0f;
  PixelRect f = focused_->screenRect();
  float fx = f.x + f.w * 0.5f, fy = f.y + f.h * 0.5f;
  UiButton* best = nullptr;
  float bestScore = 0;
  for (UiButton* b : nav_) {
    if (b == focused_) continue;
    PixelRect r = b->screenRect();
    float vx = r.x + r.w * 0.5f - fx, vy = r.y + r.h * 0.5f - fy;
    // Distance along the arrow plus twice the sideways offset: for Right, a button 100 px straight
    // ahead scores 100 and beats one 60 ahead and 30 down, which scores 120.
    float along = vx * dx + vy * dy;
    if (along <= 0.5f) continue;
    float across = std::fabs(vx * dy - vy * dx);
    float score = along + 2.0f * across;
    if (!best || score < bestScore) {
      best = b;
      bestScore = score;
    }
  }
  if (best) setFocus(best);
}

}  // namespace zd
