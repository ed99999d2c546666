/*
 * Keeps the overlay up until the scene load reports that it is done; the placeholder name starts
 * no load.
 */
#include "game/menus/loadingscene.h"

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace zd {

void loadingscene::start() {
  if (levelName == "Enter Scene Name") return;
  startTask(load());
}

Task loadingscene::load() {
  auto op = Runtime::current()->scenes().loadSceneAsync(levelName, true);
  // Captures op by value, so the waiting condition holds its own share of the load record.
  auto loaded = [op] { return op->isDone; };
  co_await waitUntil(loaded);
  debugLog("Loading complete");
  if (loadobj) loadobj->setActive(false);
}

}  // namespace zd
