#pragma once
// Shows the shop price of the user's current skin (gameplay::count) in a text; the badge is
// hidden for a skin with no price.
#include "platform/scene/component.h"

namespace zd {

class UiText;

class PriceTag : public Component {
 public:
  UiText* text = nullptr;
  Object* badge = nullptr;
  const char* prefix = "";

  void start() override { refresh(); }
  void update() override { refresh(); }
  void refresh();
};

}  // namespace zd
