#pragma once
// Results worth keeping: the best win of each level and its 1 to 3 stars, under keys of their
// own (keys.h) that no rule of the ladder reads.
//
// Football stars: 1 for a win, 2 with at least half the tries left, 3 when no try was wasted.
// Foot tennis: 1 for a win, 2 when the opponent stayed under half the target, 3 without
// conceding a point. A better win has more stars; with as many, fewer tries used (football) or
// fewer points conceded (foot tennis).
#include <optional>
#include <string>

#include "platform/core/fixed_text.h"
#include "platform/store/store.h"

namespace zd::progress {

struct LevelRecord {
  bool football = true;
  bool keeper = false;  // a keeper level: the goals are saves (from the catalogue, not stored)
  int stars = 0;
  int goals = 0;  // football: goals, or saves in keeper levels
  int tries = 0;  // football: tries used
  int pointsFor = 0;
  int pointsAgainst = 0;
};

// A football win with `goals` from `triesUsed` of the `triesGiven` tries.
LevelRecord footballWin(int goals, int triesUsed, int triesGiven, bool keeper = false);
// A foot-tennis win `pointsFor` to `pointsAgainst` with `target` points to reach.
LevelRecord tennisWin(int pointsFor, int pointsAgainst, int target);

// True when `a` beats `b` (both wins of the same level).
bool better(const LevelRecord& a, const LevelRecord& b);

// The best win kept for level index `level`; nullopt when it was never won.
std::optional<LevelRecord> readRecord(const Store& store, int level);
// Keeps `win` when the level has no record yet or `win` beats it; true when it was kept.
bool keepRecord(Store& store, int level, const LevelRecord& win);

// Room in the store for every key keepRecord writes for `level` (see Store::reserveKey).
void reserveRecordKeys(Store& store, int level);

// "goals:3 tries:5" ("saves:" in keeper levels) or "points:5-2", as the records command prints it.
std::string bestText(const LevelRecord& r);
// The win in words for the won popup: "3 goals from 5 tries", "1 save from 2 tries", "5 points to 2".
// Built in room of its own: the won frame shows it.
FixedText<48> resultLine(const LevelRecord& r);
// Three star signs, the earned ones filled: "★★☆".
std::string starsText(int stars);

}  // namespace zd::progress
