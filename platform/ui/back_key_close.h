#pragma once
// Closes a dialog layer on the back key and keeps the key from the screen behind it (which
// would otherwise take it as its own back key). Put it on an object made before the screen's
// controller, so it sees the key first.
#include "platform/scene/component.h"

namespace zd {

class UiLayer;

class BackKeyClose : public Component {
 public:
  UiLayer* layer = nullptr;

  void update() override;
  // Takes the back key's press and hold of this frame away from everyone after.
  static void consumeBackKey();
};

}  // namespace zd
