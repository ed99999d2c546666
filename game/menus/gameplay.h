#pragma once
// The selection screen's controller. Its class-wide selection state travels to the match.
#include "platform/scene/component.h"

namespace zd {

class gameplay : public Component {
 public:
  // Selection state: 0 until the selection screen changes it; kept across scene changes.
  static inline int player = 0;   // the user's character number
  static inline int enemy = 0;    // the opponent's character number
  static inline int count = 0;    // the user's skin index
  static inline int opcount = 0;  // the opponent's skin index

  static void resetSelection() { player = enemy = count = opcount = 0; }
};

}  // namespace zd
