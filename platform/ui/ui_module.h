#pragma once
// Puts the UI between the input source and the game: a press on a blocking element belongs
// to the UI for its whole length, a press and release on the same button clicks it, and the
// arrow keys (or Tab) move a focus among the buttons that Enter or Space presses. A popup that
// comes up with a default button gets the focus on it. A press on a slider drags it.
// Add it to the runtime right after the input source.
#include <vector>

#include "platform/scene/runtime.h"
#include "platform/ui/ui_tree.h"

namespace zd {

class UiModule : public FrameModule {
 public:
  void sampleInput() override;
  void sceneChanged() override;

  // The button under a press that is still held, if any (for drawing it pushed in).
  UiButton* pressedButton() const { return pressedValid_ ? pressed_ : nullptr; }
  UiButton* focusedButton() const { return focused_; }
  // Pointer in UI pixels (top-left origin) as last sampled.
  float pointerX() const { return px_; }
  float pointerY() const { return py_; }

 private:
  void handlePointer();
  void slide(bool done);
  void handleKeys();
  bool isShown(const UiElement* e) const;
  UiElement* hitAt(float x, float y) const;
  void gatherNavigable();
  void setFocus(UiButton* b);
  void focusNewDefault();

  std::vector<UiDrawItem> items_;
  std::vector<UiButton*> nav_;
  std::vector<UiButton*> buttons_;  // of items_, as of the walk numbered buttonsOf_
  unsigned buttonsOf_ = ~0u;
  bool uiPress_ = false;  // the press being held started on the UI
  UiButton* pressed_ = nullptr;
  bool pressedValid_ = false;
  UiButton* focused_ = nullptr;
  UiSlider* sliding_ = nullptr;  // the slider under the press being held
  // The default button of the walkable set last frame; compared, never dereferenced.
  const UiButton* lastDefault_ = nullptr;
  float px_ = 0, py_ = 0;
};

}  // namespace zd
