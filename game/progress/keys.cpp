/*
 * Appends a decimal number to a fixed prefix, so carKey(2) gives "car2". The number is not
 * range-checked, and changing a prefix would cut the game off from values already saved under it.
 */
#include "game/progress/keys.h"

namespace zd::progress {

std::string carKey(int n) { return "car" + std::to_string(n); }

std::string tutorialKey(int n) { return "Tutorial" + std::to_string(n); }

std::string recordStarsKey(int n) { return "RecordStars" + std::to_string(n); }
std::string recordGoalsKey(int n) { return "RecordGoals" + std::to_string(n); }
std::string recordTriesKey(int n) { return "RecordTries" + std::to_string(n); }
std::string recordForKey(int n) { return "RecordFor" + std::to_string(n); }
std::string recordAgainstKey(int n) { return "RecordAgainst" + std::to_string(n); }

}  // namespace zd::progress
