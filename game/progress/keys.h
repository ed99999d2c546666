#pragma once
// Every key the game keeps in the progress store, with its exact text. Keys are case-sensitive:
// "levelKey", "LevelKey", "levelkey" and "levelKey1" are four different keys.
#include <string>
#include <string_view>

namespace zd::progress {

// The highest unlocked level index (0 to 20); the only key ever tested for presence.
inline constexpr std::string_view kSavedQuest = "SavedQuest";
// The level index of the next or current match.
inline constexpr std::string_view kLevelKey = "levelKey";
// 0 = football, 1 = foot tennis.
inline constexpr std::string_view kMode = "Mode";
// Read by the level set-up and the match loop; nothing writes it, so it reads 0.
inline constexpr std::string_view kLevelKey1 = "levelKey1";
// "LevelKey" (capital L): written by the reset only.
inline constexpr std::string_view kResetLevelKey = "LevelKey";
// "levelkey" (all lower case): read by the goal-area trigger of goalkeeper levels; reads 0.
inline constexpr std::string_view kKeeperLevelKey = "levelkey";

// Milestone flags of the unlock ladder.
inline constexpr std::string_view kInAppUnlocked = "InAppUnlocked";
inline constexpr std::string_view kEnemySideStatus = "EnemySideStatus";
inline constexpr std::string_view kUnlockSecondPlayer = "UnlockSecondPlayer";
inline constexpr std::string_view kUnlockSecondEnemy = "UnlockSecondEnemy";

// The shop's score balance.
inline constexpr std::string_view kTotalScore = "TotalScore";
// Losses since the last skip offer.
inline constexpr std::string_view kFailcount = "failcount";
// Deleted by the reset; nothing writes it.
inline constexpr std::string_view kFreeModeLock = "FreeModeLock";

inline constexpr int kModeFootball = 0;
inline constexpr int kModeTennis = 1;
// "SavedQuest" never goes above this, so higher level indices stay locked.
inline constexpr int kLastReachableLevel = 20;

// "car" + n: bought flag of user skin n (1 to 8).
std::string carKey(int n);
// "Tutorial" + n: tutorial panel n was shown (0 to 3), or a new skin waits (4 user, 5 opponent).
std::string tutorialKey(int n);
inline constexpr int kTutorialNewUserSkin = 4;
inline constexpr int kTutorialNewOpponentSkin = 5;

// The best result of level index n, kept for the player only; no rule reads these.
// "RecordStars" + n: 1 to 3 stars of the best win (missing: never won).
std::string recordStarsKey(int n);
// Football: "RecordGoals" + n and "RecordTries" + n, the goals (saves in keeper levels) and the
// tries used by the best win.
std::string recordGoalsKey(int n);
std::string recordTriesKey(int n);
// Foot tennis: "RecordFor" + n and "RecordAgainst" + n, the points of the best win.
std::string recordForKey(int n);
std::string recordAgainstKey(int n);

}  // namespace zd::progress
