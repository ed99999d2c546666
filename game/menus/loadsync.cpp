/*
 * start begins the load, and the first update launches a single task that copies its progress to
 * the bar each frame.
 */
#include "game/menus/loadsync.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/scene/runtime.h"
#include "platform/ui/ui.h"

namespace zd {

// A progress of 0.45 gives a half-full bar; 0.95 is clamped to 1.
float loadsync::barFill(float loadProgress) { return std::clamp(loadProgress / 0.9f, 0.0f, 1.0f); }

void loadsync::awake() { Time::timeScale = 1; }

void loadsync::start() {
  if (levelName == kNoScene) return;
  async = Runtime::current()->scenes().loadSceneAsync(levelName);
}

void loadsync::update() {
  if (loadScene) return;
  loadScene = true;
  startTask(LoadNewScene());
}

Task loadsync::LoadNewScene() {
  // With the placeholder name async stays null and the task ends at once.
  while (async && !async->isDone) {
    if (sliderBar) sliderBar->fillAmount = barFill(async->progress);
    co_await nextFrame();
  }
}

}  // namespace zd
