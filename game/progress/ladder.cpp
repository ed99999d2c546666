/*
 * Finds the row for the stored quest value, writes what that row opens, then moves the value up by
 * one. reserveLadderKeys takes the same branches as applyMilestone but only makes room, so the two
 * must change together or a write at the match's end may lack its reserved key.
 */
#include "game/progress/ladder.h"

#include "game/progress/progress.h"

namespace zd::progress {

const LadderRow* ladderRow(int savedQuest) {
  for (const LadderRow& row : kLadder)
    if (row.savedQuest == savedQuest) return &row;
  return nullptr;
}

const PlayerData* recordAt(const std::vector<PlayerData*>& records, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= records.size()) return nullptr;
  return records[static_cast<std::size_t>(index)];
}

const LadderRow* applyMilestone(const PlayerData* user, const PlayerData* opponent) {
  Store& s = store();
  const LadderRow* row = ladderRow(s.getInt(kSavedQuest));
  if (!row) return nullptr;
  if (row->side == LadderSide::kNone) {
    s.setInt(row->flag, 1);
    return row;
  }
  const PlayerData* record = row->side == LadderSide::kUser ? user : opponent;
  if (!record) return row;
  record->UnlockTexture(row->skin);
  s.setInt(tutorialKey(row->tutorial), 1);
  return row;
}

void reserveLadderKeys(const PlayerData* user, const PlayerData* opponent) {
  Store& s = store();
  s.reserveKey(kSavedQuest);
  const LadderRow* row = ladderRow(s.getInt(kSavedQuest));
  if (!row) return;
  if (row->side == LadderSide::kNone) {
    s.reserveKey(row->flag);
    return;
  }
  const PlayerData* record = row->side == LadderSide::kUser ? user : opponent;
  if (!record) return;
  record->reserveTexture(row->skin);
  s.reserveKey(tutorialKey(row->tutorial));
}

bool advance() {
  Store& s = store();
  const int savedQuest = progress::savedQuest();
  if (savedQuest >= kLastReachableLevel) return false;
  // Winning an earlier level again moves nothing: with 5 saved and level 3 chosen, this returns
  // false.
  if (savedQuest != s.getInt(kLevelKey)) return false;
  s.setInt(kSavedQuest, savedQuest + 1);
  return true;
}

bool applyLadder(const PlayerData* user, const PlayerData* opponent) {
  // Has to run first because it looks up the value advance changes: at 2 it sets row 2's flag,
  // while after the advance it would apply row 3.
  applyMilestone(user, opponent);
  return advance();
}

}  // namespace zd::progress
