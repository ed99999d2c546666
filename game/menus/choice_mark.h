#pragma once
// Shows which character of a side is chosen: the chosen one's button turns green and carries a
// tick, the others keep their colour. Follows the selection every frame, however it changed.
#include <vector>

#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace zd {

class UiButton;
class Object;

class ChoiceMark : public Component {
 public:
  std::vector<UiButton*> buttons;  // one per character number
  std::vector<Object*> ticks;      // the same order
  bool enemySide = false;          // follows gameplay::enemy instead of gameplay::player
  Color chosenColor = Color::rgb(90, 200, 90);
  Color otherColor = Color::rgb(255, 196, 0);

  void update() override;
  int chosen() const;
};

}  // namespace zd
