#pragma once
// Gives its object's UI element another place while the screen is portrait, laid out in the
// whole screen: there the stage is a 4:3 band across the middle of the window, and the room
// above and below it shows the scene, not the UI.
#include "platform/scene/component.h"
#include "platform/ui/ui.h"

namespace zd {

class UiPortraitRect : public Component {
 public:
  UiRect portrait;  // fractions of the whole screen

  void awake() override;  // the element's own rect is its landscape place
  void onEnable() override;
  void update() override;

 private:
  void apply();
  UiElement* element_ = nullptr;
  UiRect landscape_;
  bool landscapeFillsScreen_ = false;
};

}  // namespace zd
