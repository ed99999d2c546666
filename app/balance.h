#pragma once
// zandrivo balance --runs N [--jobs J] [--levels A-B] [--out DIR] [--seed S] [--pilot P]
// Plays every reachable level N times headless with the pilot, J processes at a time, and
// writes a table and a PNG chart of the win rate per level.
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
std::string formatBalanceTable(const std::vector<BalanceRow>& rows);
bool writeBalanceChart(const std::vector<BalanceRow>& rows, const std::string& pngPath);

}  // namespace zd::app
