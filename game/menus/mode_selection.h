#pragma once
// Lets a screen pick the sport directly: stores the mode and opens the level select, which
// later overwrites it with the sport of the level picked.
#include "platform/scene/component.h"

namespace zd {

class ModeSelection : public Component {
 public:
  void start() override {}
  void SelectMode(int mode);  // 0 football, 1 foot tennis
};

}  // namespace zd
