#include "platform/ui/ui_portrait_rect.h"

#include "platform/core/screen.h"
#include "platform/scene/object.h"

namespace zd {

void UiPortraitRect::awake() {
  element_ = object().getComponent<UiElement>();
  if (!element_) return;
  landscape_ = element_->rect;
  landscapeFillsScreen_ = element_->fillScreen;
  apply();
}

void UiPortraitRect::onEnable() { apply(); }

// The window may turn at any time (a phone, a resized window).
void UiPortraitRect::update() { apply(); }

void UiPortraitRect::apply() {
  if (!element_) return;
  const bool tall = Screen::portrait();
  element_->rect = tall ? portrait : landscape_;
  element_->fillScreen = tall || landscapeFillsScreen_;
}

}  // namespace zd
