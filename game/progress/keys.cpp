#include "game/progress/keys.h"

namespace zd::progress {

std::string carKey(int n) { return "car" + std::to_string(n); }

std::string tutorialKey(int n) { return "Tutorial" + std::to_string(n); }

}  // namespace zd::progress
