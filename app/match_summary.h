#pragma once
// One line about the match that just ended, for --until-end and the balance report.
#include <string>

namespace zd {
class SceneManager;
}

namespace zd::app {

struct MatchSummary {
  bool found = false;
  int level = 0;
  bool football = true;
  int userPoints = 0;  // goals or saves in football, the user's points in foot tennis
  int botPoints = 0;   // the opponent's points (foot tennis)
};

MatchSummary summariseMatch(const SceneManager& scenes);

}  // namespace zd::app
