#pragma once
// A timed fill bar over a menu: it grows by one frame's duration every tenth of a second, then
// gives way to the menu's own layer.
#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace zd {

class UiImage;
class UiLayer;

class LoadingCanvasMenu : public Component {
 public:
  UiImage* fillImage = nullptr;   // the bar, filling from 0 to 1
  UiLayer* MainCanvas = nullptr;  // shown when the bar is full

  void start() override;
  Task FillingPosition();
};

}  // namespace zd
