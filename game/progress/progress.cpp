/*
 * Looks up the store afresh on each call, so a change of runtime takes effect at the next one.
 * Level choice builds on that: the index gives the sport, and the clamped savedQuest() decides
 * whether the level is open.
 */
#include "game/progress/progress.h"

#include <algorithm>

#include "game/progress/keys.h"
#include "platform/core/log.h"
#include "platform/scene/runtime.h"

namespace zd::progress {

Store& store() {
  if (Runtime* rt = Runtime::current(); rt && rt->store()) return *rt->store();
  // Static, so values written without a runtime are still there on later calls, until the program
  // exits.
  static MemoryStore standIn;
  static bool told = false;
  if (!told) {
    told = true;
    debugLog("No progress store; progress is kept in memory only");
  }
  return standIn;
}

void reset() {
  Store& s = store();
  s.setInt(kResetLevelKey, 0);
  s.setInt(kSavedQuest, 0);
  s.setInt(kTotalScore, 0);
  s.setInt(carKey(1), 0);
  s.setInt(carKey(2), 0);
  s.deleteKey(kFreeModeLock);
}

int savedQuest() { return std::clamp(store().getInt(kSavedQuest), 0, kLastReachableLevel); }

bool isFootballLevel(int i) { return (i + 1) % 3 == 0; }

int modeOfLevel(int i) { return isFootballLevel(i) ? kModeFootball : kModeTennis; }

bool chooseLevel(int i) {
  Store& s = store();
  s.setInt(kMode, modeOfLevel(i));
  // A negative index is no tile; the match could not set it up.
  if (i < 0 || i > savedQuest()) return false;
  s.setInt(kLevelKey, i);
  return true;
}

}  // namespace zd::progress
