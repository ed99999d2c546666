#pragma once
// Lays the shown children of its object out in a grid, row by row, so hiding a child closes
// the gap it leaves. Each child's first UI element gets the cell's rect.
#include "platform/scene/component.h"

namespace zd {

class UiGrid : public Component {
 public:
  int columns = 7;
  int rows = 3;           // cells are sized for this many rows; more rows run off the bottom
  float spacing = 0.12f;  // gap around a tile, as a fraction of its cell

  void start() override { layout(); }
  void update() override { layout(); }
  void layout();
};

}  // namespace zd
