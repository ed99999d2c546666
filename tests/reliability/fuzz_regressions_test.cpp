// Every input kept from fuzzing (fuzz/regressions/<target>/), and the seed corpus beside it, goes
// through the same checks as the fuzzers, in the normal build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/checks.h"
#include "reliability/child_process.h"

namespace zd {
namespace {

// Ties each fuzz target's name to its check function and replays the files stored for it. The name
// does three jobs: it picks the input folders, labels the test, and must equal the stem of the
// target's .cpp file under fuzz/. A check reports success with an empty string, and any other text
// fails the test. A separate test walks fuzz/ itself, so a new target without a table entry is
// noticed.
struct Target {
  const char* name;
  std::string (*check)(std::string_view);
};

void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

const Target kTargets[] = {
    {"replay", fuzz::checkReplay},
    {"ads_ini", fuzz::checkAdSettings},
    {"settings_ini", fuzz::checkSettings},
    {"store_value", fuzz::checkStoreValue},
    {"store_command", fuzz::checkStoreCommand},
    {"cli", fuzz::checkCommandLine},
};

std::vector<std::filesystem::path> inputs(const std::string& folder) {
  std::vector<std::filesystem::path> out;
  const auto dir = std::filesystem::path(ZD_SOURCE_DIR) / "fuzz" / folder;
  // With the error code a folder that does not exist gives an empty list instead of an exception,
  // so a target may have only one of the two folders.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.is_regular_file()) out.push_back(e.path());
  // Directory order is unspecified; sorting keeps the replay order the same everywhere.
  std::sort(out.begin(), out.end());
  return out;
}

class FuzzRegressions : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzRegressions, KeptInputsPassTheirChecks) {
  const Target& t = GetParam();
  std::size_t count = 0;
  for (const char* folder : {"regressions", "corpus"})
    for (const auto& file : inputs(std::string(folder) + "/" + t.name)) {
      SCOPED_TRACE(file.string());
      EXPECT_EQ(t.check(test::slurp(file.string())), "");
      ++count;
    }
  // Catches a misspelt name or empty folders, which would otherwise pass without running a check.
  EXPECT_GT(count, 0u) << "no inputs under fuzz/*/" << t.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// Each fuzz target has a check here, so its finds are replayed.
TEST(FuzzRegressionsTargets, EveryFuzzTargetIsReplayed) {
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(ZD_SOURCE_DIR) / "fuzz")) {
    if (e.path().extension() != ".cpp") continue;
    const std::string name = e.path().stem().string();
    bool found = false;
    for (const Target& t : kTargets) found = found || name == t.name;
    EXPECT_TRUE(found) << "fuzz/" << name << ".cpp has no entry in kTargets";
  }
}

}  // namespace
}  // namespace zd
