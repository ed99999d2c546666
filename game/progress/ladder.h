#pragma once
// The unlock ladder: what a won level (or a rewarded skip) opens, keyed on "SavedQuest" before
// the advance, and the advance itself. The match end's nextLevel calls, in order:
//
//   progress::applyMilestone(progress::recordAt(playerData, gameplay::player),
//                            progress::recordAt(enemyData, gameplay::enemy));
//   ... its own steps ...
//   progress::advance();
//
// (or progress::applyLadder(user, opponent) when nothing stands between the two).
#include <string_view>
#include <vector>

#include "game/progress/keys.h"
#include "game/progress/player_data.h"

namespace zd::progress {

// Whose current character a skin row dresses.
enum class LadderSide { kNone, kUser, kOpponent };

struct LadderRow {
  int savedQuest;         // the row applies when "SavedQuest" holds this value
  std::string_view flag;  // milestone flag set to 1; empty on skin rows
  LadderSide side;        // skin rows: the side whose current character gets the skin
  int skin;               // that skin index
  int tutorial;           // skin rows: "Tutorial" + this set to 1 (4 user, 5 opponent); else -1
};

inline constexpr LadderRow kLadder[] = {
    {2, kInAppUnlocked, LadderSide::kNone, 0, -1},
    {3, {}, LadderSide::kUser, 1, kTutorialNewUserSkin},
    {4, {}, LadderSide::kUser, 2, kTutorialNewUserSkin},
    {5, kEnemySideStatus, LadderSide::kNone, 0, -1},
    {6, {}, LadderSide::kOpponent, 1, kTutorialNewOpponentSkin},
    {7, {}, LadderSide::kOpponent, 2, kTutorialNewOpponentSkin},
    {8, kUnlockSecondPlayer, LadderSide::kNone, 0, -1},
    {9, {}, LadderSide::kUser, 1, kTutorialNewUserSkin},
    {10, {}, LadderSide::kUser, 2, kTutorialNewUserSkin},
    {11, kUnlockSecondEnemy, LadderSide::kNone, 0, -1},
    {12, {}, LadderSide::kOpponent, 1, kTutorialNewOpponentSkin},
    {13, {}, LadderSide::kOpponent, 2, kTutorialNewOpponentSkin},
};

// The row for a "SavedQuest" value; nullptr for 0, 1 and 14 upward.
const LadderRow* ladderRow(int savedQuest);

// records[index], or nullptr when the list has no such entry.
const PlayerData* recordAt(const std::vector<PlayerData*>& records, int index);

// Applies the row of the current "SavedQuest" (call before advance()). `user` and `opponent` are
// the records of the characters chosen for the two sides. A skin row whose record is missing is
// left undone, tutorial flag included, so no skin is announced that was not unlocked. Returns
// the row found (also when left undone), or nullptr.
const LadderRow* applyMilestone(const PlayerData* user, const PlayerData* opponent);

// The advance rule: when "SavedQuest" is at most 19 and equals "levelKey", it goes up by one.
// Returns whether it did.
bool advance();

// Room in the store for every key applyLadder would write now, made at a match's start so its
// end writes them without the heap. Nothing changes that a read can see.
void reserveLadderKeys(const PlayerData* user, const PlayerData* opponent);

// applyMilestone, then advance.
bool applyLadder(const PlayerData* user, const PlayerData* opponent);

}  // namespace zd::progress
