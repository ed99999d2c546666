#pragma once
// A mark that flashes on the part of the goal a shot went in.
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace zd {

class Object;

class GoalSuccessMark : public Component {
 public:
  // One mark object per area code (0 top .. 5 right corner); missing entries show nothing.
  std::vector<Object*> marks;
  Object* postMark = nullptr;  // shown at a post touch
  float showFor = 1.5f;

  void show(int area);
  void showAt(Vec3 worldPoint);  // the post mark, placed at the touch
  void hideAll();
  int shownArea() const { return shownArea_; }

 private:
  Task hideLater(unsigned generation);
  int shownArea_ = -1;
  unsigned generation_ = 0;
};

}  // namespace zd
