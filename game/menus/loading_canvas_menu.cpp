/*
 * Fills the bar with a task that starts a new run of itself after each step, then swaps this
 * object for the main layer.
 */
#include "game/menus/loading_canvas_menu.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/scene/object.h"
#include "platform/ui/ui.h"

namespace zd {

void LoadingCanvasMenu::start() {
  startTask(FillingPosition());
  Time::timeScale = 1;
  debugLog("Working MenuLoad");
}

Task LoadingCanvasMenu::FillingPosition() {
  // Without a bar this fails at once and the menu appears with no wait.
  if (fillImage && fillImage->fillAmount < 1) {
    fillImage->fillAmount += Time::deltaTime;
    co_await wait(0.1);
    startTask(FillingPosition());
    co_return;
  }
  object().setActive(false);
  if (MainCanvas) {
    MainCanvas->object().setActive(true);
    MainCanvas->setEnabled(true);
  }
  if (fillImage) fillImage->fillAmount = 0;
}

}  // namespace zd
