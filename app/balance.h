#pragma once
// zandrivo balance --runs N [--jobs J] [--levels A-B] [--out DIR] [--seed S] [--pilot P]
//                  [--frontier]
// Plays every reachable level N times headless with the pilot, J matches at a time (by default
// one per usable CPU), and writes a table and a PNG chart of the win rate per level.
#include <optional>
#include <string>
#include <vector>

namespace zd::app {

struct BalanceOptions {
  int runs = 5;
  int jobs = 1;
  int firstLevel = 0;
  int lastLevel = 20;
  std::string outDir = ".";
  unsigned long long seed = 1;
  std::string pilot = "expert";  // expert | novice
  // Each level on the progress of a player who has just reached it ("SavedQuest" at that level)
  // instead of every level open: some rules follow how far the player has come.
  bool frontier = false;
};

struct BalanceRow {
  int level = 0;
  bool football = true;
  int target = 0;
  int triesOrBotLevel = 0;
  int runs = 0;
  int wins = 0;
  double meanPoints = 0;
  double meanSeconds = 0;
};

int runBalance(int argc, char** argv);
// Nothing, with the reason in error, when a match could not be set up or played to a result.
std::optional<std::vector<BalanceRow>> playBalance(const BalanceOptions& o, std::string& error);
// The CPUs this process may run on (at least 1): the command's default --jobs.
int usableCpus();
std::string formatBalanceTable(const std::vector<BalanceRow>& rows);
bool writeBalanceChart(const std::vector<BalanceRow>& rows, const std::string& pngPath);

}  // namespace zd::app
