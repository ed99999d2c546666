/*
 * A running count of usable children becomes column and row, and each cell is written as fractions
 * of the parent element.
 */
#include "platform/ui/ui_grid.h"

#include <algorithm>

#include "platform/scene/object.h"
#include "platform/ui/ui.h"

namespace zd {

void UiGrid::layout() {
  const int cols = std::max(1, columns);
  const float w = 1.0f / static_cast<float>(cols);
  const float h = 1.0f / static_cast<float>(std::max(1, rows));
  int n = 0;
  for (Object* child : object().children()) {
    if (!child->activeSelf() || child->destroyed()) continue;
    auto* e = child->getComponent<UiElement>();
    if (!e) continue;
    const int col = n % cols, row = n / cols;
    // Half the gap goes on each side of a tile: with 7 columns and spacing 0.12, n = 8 is column
    // 1, so x = 1.06 / 7.
    e->rect = {(static_cast<float>(col) + spacing * 0.5f) * w,
               (static_cast<float>(row) + spacing * 0.5f) * h, w * (1 - spacing),
               h * (1 - spacing)};
    ++n;
  }
}

}  // namespace zd
