// `zandrivo store ...` and the game as separate processes on one installation, as a player runs
// them from a terminal.
#include <sqlite3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reliability/child_process.h"

namespace zd {
namespace {

namespace fs = std::filesystem;

test::Run zandrivo(const test::ScratchDir& dir, const std::vector<std::string>& args,
                   const std::vector<std::string>& env = {}) {
  return test::runBinary(args, dir.file("run"), std::chrono::seconds(60), env);
}

void exec(const std::string& db, const std::string& sql) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  char* msg = nullptr;
  const int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &msg);
  EXPECT_EQ(rc, SQLITE_OK) << (msg ? msg : "");
  sqlite3_free(msg);
  sqlite3_close(h);
}

// Without --data-dir the command finds the progress where the game keeps it.
TEST(StoreBinary, WithoutDataDirTheCommandUsesTheGamesDirectory) {
  test::ScratchDir dir("zd-store-bin");
  struct Case {
    const char* name;
    std::vector<std::string> env;
    std::string where;
  } cases[] = {
      {"XDG_DATA_HOME", {"XDG_DATA_HOME=" + dir.file("xdg"), "HOME=" + dir.file("home1")},
       dir.file("xdg/zandrivo")},
      {"HOME", {"XDG_DATA_HOME=", "HOME=" + dir.file("home2")},
       dir.file("home2/.local/share/zandrivo")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::Run set = zandrivo(dir, {"store", "set", "SavedQuest", "20"}, c.env);
    ASSERT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(set.err, "");
    EXPECT_TRUE(fs::exists(c.where + "/progress.db"));

    test::Run get = zandrivo(dir, {"store", "get", "SavedQuest"}, c.env);
    EXPECT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(get.out, "20\n");
    EXPECT_EQ(zandrivo(dir, {"store", "dump"}, c.env).out, "SavedQuest=20\n");

    // The game opens the same store: level 20 is open to it.
    test::Run game = zandrivo(dir, {"--headless", "--level", "20", "--frames", "2"}, c.env);
    EXPECT_EQ(game.code, 0) << game.err;

    EXPECT_EQ(zandrivo(dir, {"store", "delete", "SavedQuest"}, c.env).code, 0);
    EXPECT_EQ(zandrivo(dir, {"store", "get", "SavedQuest"}, c.env).out, "0\n");
  }
}

// A key another program wrote with control characters cannot fake a line or drive the terminal.
TEST(StoreBinary, DumpEscapesControlCharactersInKeys) {
  test::ScratchDir dir("zd-store-bin");
  ASSERT_EQ(zandrivo(dir, {"store", "set", "SavedQuest", "3", "--data-dir", dir.str()}).code, 0);
  exec(dir.file("progress.db"),
       "INSERT INTO progress VALUES('fake\nSavedQuest', 20), (char(27) || '[2J', 1),"
       " ('tab' || char(9) || 'del' || char(127), 2)");
  test::Run dump = zandrivo(dir, {"store", "dump", "--data-dir", dir.str()});
  EXPECT_EQ(dump.code, 0) << dump.err;
  EXPECT_EQ(dump.out, "\\x1b[2J=1\nSavedQuest=3\nfake\\x0aSavedQuest=20\ntab\\x09del\\x7f=2\n");
}

}  // namespace
}  // namespace zd
