/*
 * Matches list positions against the side's class-wide number in gameplay, so no pointer to the
 * selection screen is needed.
 */
#include "game/menus/choice_mark.h"

#include "game/menus/gameplay.h"
#include "platform/scene/object.h"
#include "platform/ui/ui.h"

namespace zd {

int ChoiceMark::chosen() const { return enemySide ? gameplay::enemy : gameplay::player; }

void ChoiceMark::update() {
  const int at = chosen();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]) buttons[i]->color = static_cast<int>(i) == at ? chosenColor : otherColor;
  // Calls setActive just on a tick whose state differs, so an unchanged choice switches nothing.
  for (std::size_t i = 0; i < ticks.size(); ++i)
    if (ticks[i] && ticks[i]->activeSelf() != (static_cast<int>(i) == at))
      ticks[i]->setActive(static_cast<int>(i) == at);
}

}  // namespace zd
