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
  // A match still going after this many frames (an hour of play; the longest levels take about
  // five minutes) has hung: it stops there and is reported, not counted.
  long frameLimit = 60L * 60 * 60;
  // A match whose process gives no result in this many real seconds (stuck inside a frame) is
  // ended and reported the same way.
  int matchSeconds = 600;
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

// A match that never ended, with what it takes to play it again.
struct BalanceHang {
  int level = 0;
  int run = 0;
  unsigned long long seed = 0;
  std::string why;  // "stopped after N frames" or "no result after S s"
};

int runBalance(int argc, char** argv);
// Nothing, with the reason in error, when a match could not be set up or played to a result.
// The matches that hung are left out of the rows and listed in `hung`.
std::optional<std::vector<BalanceRow>> playBalance(const BalanceOptions& o, std::string& error,
                                                   std::vector<BalanceHang>& hung);
// The CPUs this process may run on (at least 1): the command's default --jobs.
int usableCpus();
std::string formatBalanceTable(const std::vector<BalanceRow>& rows);
// Nothing when every match ended; else the hung matches under a heading, one line each.
std::string formatBalanceHangs(const std::vector<BalanceHang>& hung, const BalanceOptions& o);
bool writeBalanceChart(const std::vector<BalanceRow>& rows, const std::string& pngPath);

}  // namespace zd::app
