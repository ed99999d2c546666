/*
 * Shows one mark at a time and hides it after showFor; a generation count keeps an older timer
 * from hiding a newer mark.
 */
#include "platform/kick/goal_success_mark.h"

#include "platform/scene/object.h"

namespace zd {

void GoalSuccessMark::show(int area) {
  hideAll();
  // Area 6 (no area) or an empty slot ends here with all marks hidden.
  if (area < 0 || area >= static_cast<int>(marks.size()) || !marks[area]) return;
  marks[area]->setActive(true);
  shownArea_ = area;
  startTask(hideLater(++generation_));
}

void GoalSuccessMark::showAt(Vec3 worldPoint) {
  hideAll();
  if (!postMark) return;
  postMark->setPosition(worldPoint);
  postMark->setActive(true);
  startTask(hideLater(++generation_));
}

void GoalSuccessMark::hideAll() {
  for (Object* m : marks)
    if (m) m->setActive(false);
  if (postMark) postMark->setActive(false);
  shownArea_ = -1;
}

Task GoalSuccessMark::hideLater(unsigned generation) {
  co_await wait(showFor);
  if (generation == generation_) hideAll();
}

}  // namespace zd
