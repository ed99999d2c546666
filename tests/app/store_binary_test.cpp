// `zandrivo store ...` and the game as separate processes on one installation, as a player runs
// them from a terminal.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "reliability/child_process.h"
#include "reliability/store_reader.h"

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
      {"XDG_DATA_HOME",
       {"XDG_DATA_HOME=" + dir.file("xdg"), "HOME=" + dir.file("home1")},
       dir.file("xdg/zandrivo")},
      {"HOME",
       {"XDG_DATA_HOME=", "HOME=" + dir.file("home2")},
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

// The one line a second game and a refused write print.
const std::regex kInUse(
    "zandrivo: the progress in .* is in use by another running game \\(pid ([0-9]+)\\)\n");

// Waits until the game in `dir` holds its progress (its pid is in the lock file).
bool holds(const test::ScratchDir& dir, const test::Child& game) {
  const std::string want = std::to_string(game.pid()) + "\n";
  for (int i = 0; i < 2500; ++i) {
    if (test::slurp(dir.file("progress.lock")) == want) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(StoreBinary, ASecondGameOnTheSameProgressStopsAndTheCommandOnlyReads) {
  test::ScratchDir dir("zd-store-bin");
  ASSERT_EQ(zandrivo(dir, {"store", "set", "SavedQuest", "3", "--data-dir", dir.str()}).code, 0);
  test::Child first({"--headless", "--scene", "MainMenu", "--data-dir", dir.str()},
                    dir.file("first"));
  ASSERT_TRUE(holds(dir, first));
  const std::string pid = std::to_string(first.pid());

  const std::string log = dir.file("second.log");
  test::Run second = zandrivo(
      dir, {"--headless", "--autoplay", "--frames", "600", "--data-dir", dir.str(), "--log", log});
  EXPECT_EQ(second.code, 2);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(second.err, m, kInUse)) << second.err;
  EXPECT_EQ(m[1], pid);
  EXPECT_FALSE(fs::exists(log)) << "the second game must stop before it touches anything";

  test::Run get = zandrivo(dir, {"store", "get", "SavedQuest", "--data-dir", dir.str()});
  EXPECT_EQ(get.code, 0) << get.err;
  EXPECT_EQ(get.out, "3\n");
  for (std::vector<std::string> write : {std::vector<std::string>{"set", "SavedQuest", "20"},
                                         std::vector<std::string>{"delete", "SavedQuest"}}) {
    write.insert(write.begin(), "store");
    write.insert(write.end(), {"--data-dir", dir.str()});
    test::Run refused = zandrivo(dir, write);
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, second.err) << "the same line as the second game";
  }
  EXPECT_EQ(zandrivo(dir, {"store", "get", "SavedQuest", "--data-dir", dir.str()}).out, "3\n");

  first.kill();
  first.wait();
  // Once the first is gone (killed: the lock goes with the process), the progress is free.
  EXPECT_EQ(zandrivo(dir, {"store", "set", "SavedQuest", "4", "--data-dir", dir.str()}).code, 0);
  test::Run after =
      zandrivo(dir, {"--headless", "--level", "4", "--frames", "2", "--data-dir", dir.str()});
  EXPECT_EQ(after.code, 0) << after.err;
  EXPECT_EQ(after.err, "");
}

// Two games started at the same moment on a new directory: one plays, the other says why it
// does not; never a store moved aside or a game playing on without saving.
TEST(StoreBinary, SimultaneousStartsLeaveOneGameSaving) {
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::ScratchDir dir("zd-store-bin");
    const std::string data = dir.file("data");
    std::vector<std::unique_ptr<test::Child>> games;
    for (int g = 0; g < 2; ++g)
      games.push_back(std::make_unique<test::Child>(
          std::vector<std::string>{"--headless", "--autoplay", "--frames", "300", "--data-dir",
                                   data, "--seed", std::to_string(g)},
          dir.file("g" + std::to_string(g))));
    int played = 0;
    for (auto& game : games) {
      ASSERT_TRUE(game->waitFor(std::chrono::seconds(60)));
      const int code = test::exitCode(game->wait());
      const std::string err = game->err();
      if (code == 0) {
        ++played;
        EXPECT_EQ(err, "");
      } else {
        EXPECT_EQ(code, 2);
        EXPECT_TRUE(std::regex_match(err, kInUse)) << err;
      }
    }
    EXPECT_GE(played, 1);
    for (const auto& e : fs::directory_iterator(data))
      EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    EXPECT_EQ(test::integrityCheck(data + "/progress.db"), "ok");
  }
}

// A FIFO (or any file that is not a regular one) where the store should be would block every
// read forever.
TEST(StoreBinary, ANonRegularProgressFileIsRefusedAndTheGamePlaysOn) {
  test::ScratchDir dir("zd-store-bin");
  const std::string data = dir.file("data");
  fs::create_directories(data);
  ASSERT_EQ(::mkfifo((data + "/progress.db").c_str(), 0644), 0);

  test::Run game =
      test::runBinary({"--headless", "--scene", "MainMenu", "--frames", "30", "--data-dir", data},
                      dir.file("game"), std::chrono::seconds(20));
  EXPECT_EQ(game.code, 0) << game.err;
  EXPECT_EQ(game.err, "zandrivo: cannot save progress in " + data + ": " + data +
                          "/progress.db is not a regular file; playing on without saving\n");
  for (const char* sub : {"dump", "get"}) {
    std::vector<std::string> args{"store", sub};
    if (std::string(sub) == "get") args.push_back("SavedQuest");
    args.insert(args.end(), {"--data-dir", data});
    test::Run r = test::runBinary(args, dir.file("cmd"), std::chrono::seconds(20));
    EXPECT_EQ(r.code, 1) << sub;
    EXPECT_EQ(test::linesOf(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find("is not a regular file"), std::string::npos) << r.err;
  }
  struct stat st {};
  ASSERT_EQ(::stat((data + "/progress.db").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the player's file stays where it is";
}

// Runs the binary with `dir` mounted read-only (as root, whom permissions do not stop) or made
// read-only (as anyone else). Nothing when neither can be done here.
std::optional<test::Run> runReadOnly(const test::ScratchDir& work, const std::string& dir,
                                     const std::string& args) {
  const std::string out = work.file("ro.out"), err = work.file("ro.err");
  std::string cmd;
  if (::geteuid() == 0) {
    if (std::system("unshare -m true 2>/dev/null") != 0) return std::nullopt;
    cmd = "unshare -m sh -c 'mount --bind -o ro \"$0\" \"$0\" && shift && exec \"$@\"' " + dir +
          " x " ZD_BINARY " " + args;
  } else {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    cmd = ZD_BINARY " " + args;
  }
  const int rc = std::system((cmd + " >" + out + " 2>" + err).c_str());
  if (::geteuid() != 0) fs::permissions(dir, fs::perms::owner_all);
  test::Run r;
  r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = test::slurp(out);
  r.err = test::slurp(err);
  return r;
}

// The last saves of a game that was killed live in the log alone; on a read-only disk (a
// backup mounted to look at) there is no index beside it.
TEST(StoreBinary, AReadOnlyDirectoryWithTheLogButNoIndexShowsTheProgress) {
  test::ScratchDir dir("zd-store-bin");
  const std::string data = dir.file("data");
  ASSERT_EQ(zandrivo(dir, {"store", "set", "SavedQuest", "2", "--data-dir", data}).code, 0);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data + "/progress.db").c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = WAL;"
                           "UPDATE progress SET value = 7 WHERE key = 'SavedQuest'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  fs::remove(data + "/progress.db-shm");
  ASSERT_GT(fs::file_size(data + "/progress.db-wal"), 0u);

  auto get = runReadOnly(dir, data, "store get SavedQuest --data-dir " + data);
  if (!get) GTEST_SKIP() << "no way to make a read-only directory here";
  EXPECT_EQ(get->code, 0) << get->err;
  EXPECT_EQ(get->out, "7\n");
  auto dump = runReadOnly(dir, data, "store dump --data-dir " + data);
  EXPECT_EQ(dump->out, "SavedQuest=7\n");
  auto game = runReadOnly(dir, data, "--headless --level 7 --frames 2 --data-dir " + data);
  EXPECT_EQ(game->code, 0) << game->err;
  EXPECT_EQ(test::linesOf(game->err).size(), 1u) << "one line: no saving here\n" << game->err;
  EXPECT_FALSE(fs::exists(data + "/progress.db-shm"));
}

// progress.db alone (a backup that leaves the log out) holds every finished match, even after a
// kill: the game copies the log into it when a match ends.
TEST(StoreBinary, TheMainFileAloneHoldsTheFinishedMatchesOfAKilledGame) {
  test::ScratchDir dir("zd-store-bin");
  const std::string data = dir.file("data");
  test::Child game({"--headless", "--autoplay", "--data-dir", data, "--seed", "5"},
                   dir.file("game"));
  // The checkpoint runs off the frame, just after a match's last save: it gets this long.
  const auto checkpointTime = std::chrono::milliseconds(1000);
  int seen = 0;
  std::chrono::steady_clock::time_point seenAt;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until && !game.poll()) {
    if (seen >= 3 && std::chrono::steady_clock::now() > seenAt + checkpointTime) break;
    if (auto v = test::readProgress(data + "/progress.db"); v && v->count("SavedQuest")) {
      if (seen < 3 && v->at("SavedQuest") >= 3) seenAt = std::chrono::steady_clock::now();
      seen = std::max(seen, std::min(v->at("SavedQuest"), 3));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(seen, 3) << "the pilot won no matches";
  game.kill();
  game.wait();

  const std::string alone = dir.file("alone");
  fs::create_directories(alone);
  fs::copy_file(data + "/progress.db", alone + "/progress.db");
  auto v = test::readProgress(alone + "/progress.db");
  ASSERT_TRUE(v) << "progress.db alone holds no progress table";
  EXPECT_GE(v->count("SavedQuest") ? v->at("SavedQuest") : 0, seen);
}

// A polite kill (SIGTERM, Ctrl+C) ends the game as a quit does: the log is copied into
// progress.db and removed, so progress.db alone holds everything, and the process still ends by
// the signal, as a shell expects.
TEST(StoreBinary, APoliteKillSavesAndClosesTheProgressAsAQuitDoes) {
  // A window plays in real time: it is stopped in its first match, once anything was saved.
  struct Case {
    int sig;
    bool windowed;
    int wins;
  } cases[] = {{SIGTERM, false, 2}, {SIGINT, false, 2}, {SIGTERM, true, 0}};
  for (const Case& c : cases) {
    if (c.windowed && !std::getenv("DISPLAY")) continue;
    SCOPED_TRACE(std::string(c.sig == SIGTERM ? "SIGTERM" : "SIGINT") +
                 (c.windowed ? " in a window" : " headless"));
    test::ScratchDir dir("zd-store-bin");
    const std::string data = dir.file("data");
    std::vector<std::string> args = {"--autoplay", "--data-dir", data, "--seed", "5"};
    if (c.windowed) {
      args.insert(args.end(), {"--window", "320x240"});
    } else {
      args.push_back("--headless");
    }
    test::Child game(args, dir.file("game"));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int saved = -1;
    while (std::chrono::steady_clock::now() < until && !game.poll() && saved < c.wins) {
      if (auto v = test::readProgress(data + "/progress.db"); v && v->count("SavedQuest"))
        saved = v->at("SavedQuest");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(saved, c.wins) << "the pilot did not get that far\n" << game.err();
    // Into the match, whose writes only the log holds until a checkpoint.
    std::this_thread::sleep_for(std::chrono::milliseconds(c.windowed ? 1500 : 50));
    game.kill(c.sig);
    ASSERT_TRUE(game.waitFor(std::chrono::seconds(20))) << "the game did not stop";
    EXPECT_EQ(test::exitCode(game.wait()), -c.sig) << game.err();
    EXPECT_EQ(game.err().find("zandrivo:"), std::string::npos) << game.err();
    EXPECT_FALSE(fs::exists(data + "/progress.db-wal")) << "the log was left behind";

    const std::string alone = dir.file("alone");
    fs::create_directories(alone);
    fs::copy_file(data + "/progress.db", alone + "/progress.db");
    const auto all = test::readProgress(data + "/progress.db");
    ASSERT_TRUE(all);
    EXPECT_GE(all->at("SavedQuest"), saved);
    EXPECT_EQ(test::readProgress(alone + "/progress.db"), all);
  }
}

}  // namespace
}  // namespace zd
