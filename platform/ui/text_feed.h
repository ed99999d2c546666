#pragma once
// Keeps a text in step with a value: the scene gives the source, the text follows it every
// frame (a balance, a skin number, a bar's percentage).
#include <functional>
#include <string>

#include "platform/scene/component.h"

namespace zd {

class UiText;

class TextFeed : public Component {
 public:
  UiText* target = nullptr;
  std::function<std::string()> source;

  void start() override { refresh(); }
  // After the frame's tasks, so a value a task changed shows in the same frame.
  void lateUpdate() override { refresh(); }
  void refresh();
};

}  // namespace zd
