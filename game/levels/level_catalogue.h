#pragma once
// The fixed level catalogue: one table per sport, keyed on the level index.
#include <span>
#include <string_view>

namespace zd {

struct FootballRow {
  int level;
  std::string_view objective;
  int winval;  // points needed: goals, or saves in keeper levels
  int tries;
  int chmatOutfit;    // entry of the match controller's `characters`
  int shooterOutfit;  // entry of `characters`
  bool keeper;        // begoalkeeper
  bool userShoots;    // shootbyuser
  int keeperLevel;    // goalkeeper level set every frame; kNoKeeperLevel when the row has none
  int delayedAd;      // 1..5: the Add task started at the win
  bool writesScore = true;  // false leaves the score text as the scene holds it
  // Extra steps of single rows.
  bool tutorial = false;    // tutorial task with `tut`, before everything else
  bool noAutoShot = false;  // the computer-shot driver's automatic shot off
  int panelLevel = -1;      // value given to the keeper tuning panel's level control
  bool forceComputerShot = false;
  bool cubestop = false;  // `cubestop` on first, goal part meshes hidden last
  bool tapp = false;      // `tapp` on after the chmat texture; shooter's user-shot on
};

inline constexpr int kNoKeeperLevel = -1;

struct TennisRow {
  int level;
  std::string_view objective;
  int target;                   // MaxScoreTennis
  int botLevel;                 // AILevel: Easy 0, Medium 1, Hard 2, VeryHigh 3
  int playerLevel;              // PlayerLevel: Normal 0, Intermediate 1, Expert 2
  bool tutorial = false;        // tutorial task with `tut1`, before the objective text
  bool fixedCharacter = false;  // the user's character is Players[1] whatever the selection
};

std::span<const FootballRow> footballRows();
std::span<const TennisRow> tennisRows();

const FootballRow* footballRow(int level);
const TennisRow* tennisRow(int level);

// Whether a match in this mode (0 football, 1 foot tennis) on this level index has a row to
// play by. A match without one cannot be judged and is refused.
bool hasLevelRow(int mode, int level);

}  // namespace zd
