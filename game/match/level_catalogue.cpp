/*
 * Holds the two level tables as constant data and answers lookups on them. Both sports share one
 * numbering: up to level 20 each number has a row in just one table, football taking 2, 5, 8 and
 * so on, foot tennis the numbers between. Above 20 only 23, 26 and 29 have rows, so level 21 is
 * found in neither. A row's objective text and its target are separate fields and have to be
 * changed together: level 23 asks for 18 stops and its target is 18.
 */
#include "game/match/level_catalogue.h"

#include <array>

namespace zd {

namespace {

// Fills the keeper-level column of exactly the rows whose keeper flag is true (8, 11, 20, 23 and
// 29). The shooting rows carry a number there instead, such as 0 for level 2 and 9 for level 17.
constexpr int N = kNoKeeperLevel;

// level, objective, target, tries, chmat / shootermat outfit, keeper, user shoots, keeper level
// every frame, Add task at the win, writes score, then the extra steps of single rows:
// tutorial, automatic shot off, panel level, forced computer shot, cubestop, tapp.
constexpr std::array<FootballRow, 10> kFootball{{
    {2, "Shoot The Ball and Goal 1 Time...", 1, 6, 2, 1, false, true, 0, 3, true,
     true, true, -1, false, false, false},
    {5, "Shoot the Ball and Score 2 Times...", 2, 12, 3, 4, false, true, 0, 2, true,
     false, false, 2, false, false, false},
    {8, "Be a Goal Keeper and Stop the Goal 1 time...", 1, 12, 1, 0, true, false, N, 3, true,
     false, false, -1, true, false, false},
    {11, "Be the Goal Keeper and Stop the Goal 2 Times...", 2, 14, 0, 2, true, false, N, 4, true,
     false, false, -1, false, false, false},
    {14, "Flick the Ball and Score 4 Goals...", 4, 15, 4, 3, false, true, 2, 5, false,
     false, false, -1, false, false, false},
    {17, "Flick The Ball and Score 5 Goals...", 5, 15, 2, 4, false, true, 9, 1, true,
     false, false, -1, false, true, false},
    {20, "Stop the Other Team From Scoring A Goal 3 Times...", 3, 18, 4, 0, true, false, N, 2,
     true, false, false, -1, false, false, false},
    {23, "Stop the Goal 18 Times...", 18, 25, 3, 1, true, false, N, 3, true,
     false, false, -1, false, false, false},
    {26,
     "Welcome to the Big Leagues Score 10 Goals But The Ball Must Tap On The Ground Once After "
     "The Net...",
     10, 15, 3, 2, false, true, 6, 4, true, false, false, -1, false, false, true},
    {29, "This is the Final Stop the Other Team From Scoring 20 Times...", 20, 25, 4, 1, true,
     false, N, 5, true, false, false, -1, false, false, false},
}};

// level, objective, target, bot level, player level, tutorial, fixed character.
constexpr std::array<TennisRow, 14> kTennis{{
    {0, "Collect 5 points to win the match.", 5, 0, 0, true, false},
    {1, "Collect 8 points to win the match.", 8, 0, 0, false, true},
    {3, "Collect 10 points to win the match.", 10, 0, 0, false, false},
    {4, "Collect 12 points to win the match.", 12, 1, 1, false, false},
    {6, "Collect 15 points to win the match.", 15, 1, 1, false, false},
    {7, "Collect 11 points to win the match.", 11, 1, 0, false, false},
    {9, "Collect 10 points to win the match.", 10, 2, 1, false, false},
    {10, "Collect 13 points to win the match.", 13, 2, 0, false, false},
    {12, "Collect 15 points to win the match.", 15, 3, 2, false, false},
    {13, "Collect 7 points to win the match.", 7, 3, 2, false, false},
    {15, "Collect 9 points to win the match.", 9, 3, 2, false, false},
    {16, "Collect 21 points to win the match.", 21, 3, 2, false, false},
    {18, "Collect 22 points to win the match.", 22, 3, 2, false, false},
    {19, "Collect 25 points to win the match.", 25, 3, 2, false, false},
}};

}  // namespace

// The spans view static arrays, so they and the row pointers below stay valid for the whole run
// and nobody frees them.
std::span<const FootballRow> footballRows() { return kFootball; }
std::span<const TennisRow> tennisRows() { return kTennis; }

const FootballRow* footballRow(int level) {
  // Compares the level stored in the row, not the row's position: level 8 is the third football
  // row. With two rows of the same level the first would win.
  for (const FootballRow& r : kFootball)
    if (r.level == level) return &r;
  return nullptr;
}

const TennisRow* tennisRow(int level) {
  for (const TennisRow& r : kTennis)
    if (r.level == level) return &r;
  return nullptr;
}

// Mode 0 is football and mode 1 foot tennis. The level has to belong to that mode's table: (0, 5)
// has a row, (1, 5) has none.
bool hasLevelRow(int mode, int level) {
  if (mode == 0) return footballRow(level) != nullptr;
  if (mode == 1) return tennisRow(level) != nullptr;
  // Any other mode, negative ones included, counts as having no row.
  return false;
}

}  // namespace zd
