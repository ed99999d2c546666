#pragma once
// The rules that tie the progress keys together: the reset, choosing a level, the sport of a
// level.
//
// Every function of game/progress (these, the ladder, PlayerData) reads and writes the running
// game's store, Runtime::current()->store(), at the moment it is called, and caches nothing.
// Tests give the runtime a MemoryStore (tests/support/runtime_fixture.h).
#include "platform/store/store.h"

namespace zd::progress {

// The store the rules use: the current runtime's. Without one (a tool, a bare test) a private
// memory store stands in, so a rule never dereferences null.
Store& store();

// First start and the main menu's reset: "LevelKey", "SavedQuest", "TotalScore", "car1" and
// "car2" to 0 in that order, then "FreeModeLock" deleted. Everything else survives.
void reset();

// "SavedQuest" as the rules read it: a stored value outside 0 to 20 (only an edited store holds
// one) counts as the nearer end, so level 0 always stays open and nothing above 20 ever opens.
int savedQuest();

// A level index i is a football level when (i + 1) % 3 == 0 (2, 5, 8, ...).
bool isFootballLevel(int i);
// kModeFootball or kModeTennis for the level.
int modeOfLevel(int i);

// The level select's choice of tile i: writes "Mode" for the level in every case; when i is
// unlocked (0 <= i <= "SavedQuest") also writes "levelKey" = i and returns true. A locked choice
// returns false with "levelKey" untouched.
bool chooseLevel(int i);

}  // namespace zd::progress
