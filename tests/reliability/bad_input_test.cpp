// What a new player may do to the saved progress, tried on the real binary: a damaged file, a
// file of another program, and values out of the progress rules' ranges written with
// `zandrivo store set`. The game must start, never crash, and play on with sensible values.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "reliability/child_process.h"
#include "reliability/store_reader.h"

namespace zd {
namespace {

// Each case spoils a new data directory, either by writing progress.db directly or through the
// binary's own store command, and SetUp then keeps the resulting bytes in `original`. One test
// lets autoplay go through the menus, the other starts the case's level directly. Both judge the
// run by its exit code, its stderr and the progress read back from disk afterwards. The fixture is
// built anew for each test, so a case is prepared once per test and neither run sees what the
// other left behind.
std::string randomBytes(std::size_t n) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(1234);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

void writeFile(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the game is started.
  std::ofstream(path, std::ios::binary) << bytes;
}

void foreignDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT);"
                         "INSERT INTO users VALUES(1, 'ann');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

struct Case {
  const char* name;
  // Prepares the data directory; `set` runs `zandrivo store set KEY VALUE` on it.
  std::function<void(const std::string& dir,
                     const std::function<void(const char*, const char*)>& set)>
      prepare;
  bool movedAside;  // the file is not a store of ours: kept aside, with one line on stderr
  int level;        // also played directly with --level
};

// The case's name in test listings instead of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// `level` is an input to the direct run, not an expected result. It is SavedQuest held to 0..20:
// -5 gives 0, 50 gives 20, 5 stays 5 beside levelKey 99, and cases that set no SavedQuest use 0.
const Case kCases[] = {
    {"random bytes",
     [](const std::string& d, auto&) { writeFile(d + "/progress.db", randomBytes(20000)); }, true,
     0},
    {"another program's database",
     [](const std::string& d, auto&) { foreignDatabase(d + "/progress.db"); }, true, 0},
    {"levelKey 99", [](const std::string&, auto& set) { set("levelKey", "99"); }, false, 0},
    {"levelKey 99 on saved progress",
     [](const std::string&, auto& set) {
       set("SavedQuest", "5");
       set("levelKey", "99");
     },
     false, 5},
    {"SavedQuest -5", [](const std::string&, auto& set) { set("SavedQuest", "-5"); }, false, 0},
    {"SavedQuest 50", [](const std::string&, auto& set) { set("SavedQuest", "50"); }, false, 20},
    {"Mode 7",
     [](const std::string&, auto& set) {
       set("SavedQuest", "3");
       set("Mode", "7");
     },
     false, 3},
    {"TotalScore -1", [](const std::string&, auto& set) { set("TotalScore", "-1"); }, false, 0},
    {"failcount 9", [](const std::string&, auto& set) { set("failcount", "9"); }, false, 0},
};

class BadInput : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    data = work.file("data");
    std::filesystem::create_directories(data);
    GetParam().prepare(data, [&](const char* key, const char* value) {
      const test::Run r =
          test::runBinary({"store", "set", key, value, "--data-dir", data}, work.file("set"));
      // A failure here leaves only this lambda, so the case's later set calls still run; gtest
      // then skips the test body because SetUp recorded a fatal failure.
      ASSERT_EQ(r.code, 0) << r.err;
    });
    // Must be read after prepare and before the game runs, as the file moved aside is compared
    // with it byte for byte.
    original = test::slurp(data + "/progress.db");
  }

  // Every match the log shows starting, by level index.
  static std::vector<int> matchesIn(const std::string& log) {
    // The optional minus sign lets a negative level through to the range check; without it such a
    // line would not match and would go unnoticed.
    static const std::regex start("^(?:Tennis|Football) level (-?[0-9]+)$");
    std::vector<int> levels;
    for (const std::string& line : test::linesOf(log)) {
      std::smatch m;
      if (std::regex_match(line, m, start)) levels.push_back(std::stoi(m[1]));
    }
    return levels;
  }

  void expectMovedAsideOnce(const std::string& err) {
    const auto lines = test::linesOf(err);
    // Stops here on a wrong count, since lines[0] below needs a line to exist.
    ASSERT_EQ(lines.size(), 1u) << err;
    EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
    std::vector<std::string> aside;
    for (const auto& e : std::filesystem::directory_iterator(data))
      if (e.path().filename().string().rfind("progress.db.corrupt-", 0) == 0)
        aside.push_back(e.path().string());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(test::slurp(aside[0]), original) << "the player's file must be kept as it was";
  }

  void expectSensibleProgress() {
    const auto v = test::readProgress(data + "/progress.db");
    ASSERT_TRUE(v);
    // A key that is not stored counts as 0, which lies in every range below, so only a bad stored
    // value fails: levelKey still at 99 would break the limit of 20.
    auto get = [&](const char* k) { return v->count(k) ? v->at(k) : 0; };
    EXPECT_GE(get("levelKey"), 0);
    EXPECT_LE(get("levelKey"), 20);
    EXPECT_TRUE(get("Mode") == 0 || get("Mode") == 1) << get("Mode");
  }

  test::ScratchDir work{"zd-bad"};
  std::string data, original;
};

TEST_P(BadInput, TheMenuFlowStartsAndPlaysOn) {
  const test::Run run = test::runBinary({"--headless", "--autoplay", "--frames", "20000",
                                         "--data-dir", data, "--seed", "4", "--log",
                                         work.file("log")},
                                        work.file("menu"));
  ASSERT_EQ(run.code, 0) << run.err;
  if (GetParam().movedAside)
    expectMovedAsideOnce(run.err);
  else
    EXPECT_EQ(run.err, "");
  const std::vector<int> levels = matchesIn(test::slurp(work.file("log")));
  // Without this an empty list would pass the loop below with nothing checked.
  ASSERT_FALSE(levels.empty()) << "no match was started from the main menu";
  for (int level : levels) {
    EXPECT_GE(level, 0);
    EXPECT_LE(level, 20);
  }
  expectSensibleProgress();
}

TEST_P(BadInput, TheLevelCanBePlayedDirectly) {
  const int level = GetParam().level;
  const test::Run run = test::runBinary({"--headless", "--level", std::to_string(level),
                                         "--autoplay", "--until-end", "--data-dir", data,
                                         "--seed", "4"},
                                        work.file("level"));
  ASSERT_EQ(run.code, 0) << run.err;
  // Either result will do: the match has to reach its end, not be won.
  EXPECT_TRUE(run.out.find("match: won") != std::string::npos ||
              run.out.find("match: lost") != std::string::npos)
      << run.out;
  if (GetParam().movedAside)
    expectMovedAsideOnce(run.err);
  else
    EXPECT_EQ(run.err, "");
  expectSensibleProgress();
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  // gtest allows only letters, digits and underscores here, and names must stay distinct after the
  // replacement: "SavedQuest -5" becomes SavedQuest__5 and "SavedQuest 50" SavedQuest_50.
  for (char c : std::string(info.param.name))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
});

}  // namespace
}  // namespace zd
