#pragma once
// While this object stays in a side volume, the keeper steps that way every 0.5 s.
#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace zd {

class Object;
class KeeperControl;

class triggerplayer : public Component {
 public:
  bool move = false;  // a step is pending
  KeeperControl* keeperControl = nullptr;
  float stepDelay = 0.5f;

  void onTriggerStay(Object& other) override;
  Task moveleft();
  Task moveright();
};

}  // namespace zd
