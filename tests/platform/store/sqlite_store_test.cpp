// The progress file on disk: it survives restarts, kills and damage, and a disk we cannot write
// never stops the game.
#include "platform/store/sqlite_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/scene/runtime.h"
#include "platform/store/failing_vfs.h"
#include "platform/store/temp_dir.h"

namespace zd {
namespace {

using test::FailingVfs;
using test::readBytes;
using test::TempDir;
using test::writeBytes;

constexpr float kDt = 1.0f / 60.0f;

// Runs SQL on a file as another program would; returns the first column of the first row.
std::string rawSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    const char* tail = sql.c_str();
    // Each prepare moves tail past one statement. Trailing blanks give a null statement, which
    // ends the loop.
    while (*tail && sqlite3_prepare_v2(db, tail, -1, &st, &tail) == SQLITE_OK && st) {
      if (sqlite3_step(st) == SQLITE_ROW && out.empty() && sqlite3_column_text(st, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      sqlite3_finalize(st);
    }
  }
  // Needed even after a failed open, because sqlite3_open hands out a handle then too.
  sqlite3_close(db);
  return out;
}

// progress.db.corrupt-YYYYMMDD-HHMMSS
bool isStampedName(const std::string& name) {
  const std::string prefix = "progress.db.corrupt-";
  // 15 characters are eight digits, a dash and six digits, as in 20260101-120000; the dash stands
  // at offset 8.
  if (name.size() != prefix.size() + 15 || name.rfind(prefix, 0) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    const bool dash = i == prefix.size() + 8;
    if (dash ? name[i] != '-' : (name[i] < '0' || name[i] > '9')) return false;
  }
  return true;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  // The failure switches are static, so one left on would break the next test that uses the
  // failing VFS.
  void TearDown() override { FailingVfs::clear(); }

  SqliteStoreOptions options(const char* vfs = nullptr) {
    SqliteStoreOptions o;
    // Captures the fixture, so a store made with these options must not outlive the test.
    o.warn = [this](const std::string& line) { warnings.push_back(line); };
    o.vfs = vfs;
    return o;
  }
  std::unique_ptr<SqliteStore> open(const char* vfs = nullptr) {
    std::string why;
    auto s = SqliteStore::open(dir.str(), options(vfs), &why);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a caller still gets the
    // null pointer after a failure.
    EXPECT_TRUE(s) << why;
    return s;
  }
  std::string dbPath() const { return dir.file("progress.db"); }
  std::vector<std::string> corruptNames() const {
    return test::namesStartingWith(dir.path(), "progress.db.corrupt-");
  }

  TempDir dir;
  std::vector<std::string> warnings;
};

TEST_F(SqliteStoreTest, KeepsValuesAcrossReopen) {
  {
    auto s = open();
    s->setInt("SavedQuest", 7);
    s->setInt("levelKey", 5);
    s->setInt("low", INT32_MIN);
    s->setInt("high", INT32_MAX);
    s->setInt("gone", 1);
    s->flush();
    // The key is already on disk from the first flush, so the second has to carry a deletion and
    // not just new values.
    s->deleteKey("gone");
    s->setInt("levelKey", 6);
    s->flush();
    s->setInt("unflushed", 3);  // saved when the store closes
  }
  auto s = open();
  const std::map<std::string, int> expected{{"SavedQuest", 7},
                                            {"high", INT32_MAX},
                                            {"levelKey", 6},
                                            {"low", INT32_MIN},
                                            {"unflushed", 3}};
  EXPECT_EQ(s->all(), expected);
  EXPECT_FALSE(s->hasKey("gone"));
  EXPECT_EQ(s->getInt("gone"), 0);
  EXPECT_TRUE(warnings.empty());
  // The journal mode is stored in the file, so a separate connection can read it.
  EXPECT_EQ(rawSql(dbPath(), "PRAGMA journal_mode"), "wal");
}

// A reserved or deleted key keeps room in memory; neither may leak into reads or the file, and
// writing such a key later must still save it.
TEST_F(SqliteStoreTest, ReservedAndDeletedKeysReadAsMissingUntilWrittenAgain) {
  {
    auto s = open();
    s->setInt("kept", 4);
    s->setInt("gone", 2);
    s->flush();
    s->reserveKey("later");
    s->reserveKey("never");
    s->reserveKey("kept");  // already there: unchanged
    s->deleteKey("gone");
    s->deleteKey("never");  // reserved only: nothing to delete
    EXPECT_FALSE(s->hasKey("later"));
    EXPECT_FALSE(s->hasKey("gone"));
    EXPECT_EQ(s->getInt("kept"), 4);
    EXPECT_EQ(s->all(), (std::map<std::string, int>{{"kept", 4}}));
    s->flush();
    EXPECT_EQ(rawSql(dbPath(), "SELECT group_concat(key) FROM progress"), "kept");

    s->setInt("later", 0);  // a reserved key holding 0 is still a new key
    s->setInt("gone", 9);
    s->flush();
    s->setInt("later", 5);
    s->deleteKey("later");
    s->setInt("later", 6);  // within one frame the last change wins
  }
  auto s = open();
  EXPECT_EQ(s->all(), (std::map<std::string, int>{{"gone", 9}, {"kept", 4}, {"later", 6}}));
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SqliteStoreTest, AFrameWithWritesIsOneTransactionAndAQuietFrameNone) {
  auto s = open();
  Runtime rt;
  rt.setStore(s.get());
  rt.frame(kDt);
  EXPECT_EQ(s->transactions(), 0u);

  // Ten changes between two frames, which the frame's end must put into a single transaction.
  for (int i = 0; i < 10; ++i) s->setInt("k" + std::to_string(i), i);
  rt.frame(kDt);
  EXPECT_EQ(s->transactions(), 1u);
  // Another process sees the frame's writes at once.
  EXPECT_EQ(SqliteStore::readOnly(dir.str())->size(), 10u);

  s->setInt("k3", 3);  // unchanged value: nothing to save
  rt.runFrames(5, kDt);
  EXPECT_EQ(s->transactions(), 1u);
  rt.shutdown();
}

// Saves in every frame never give a background checkpoint the pause it needs to finish; the log
// must still stop growing (SQLite rewinds it only after a finished checkpoint).
// On a slow disk the background checkpoint falls far behind; the bound must hold all the same.
TEST_F(SqliteStoreTest, LogStaysBoundedWhenEveryFrameSaves) {
  for (const int slowSyncMs : {0, 40}) {
    SCOPED_TRACE("sync delay " + std::to_string(slowSyncMs) + " ms");
    FailingVfs::slowSyncMs = slowSyncMs;
    TempDir here;
    auto s = SqliteStore::open(here.str(), options(FailingVfs::name()));
    ASSERT_TRUE(s);
    for (int frame = 1; frame <= 10000; ++frame) {
      for (int k = 0; k < 10; ++k) s->setInt("k" + std::to_string(k), frame);
      s->flush();
    }
    // Without a bound, 10000 saves of at least one 4096-byte page plus its 24-byte header would
    // make about 39 MiB, twice the limit. The size is taken while the store is open, since closing
    // the last connection normally removes the log.
    EXPECT_LT(std::filesystem::file_size(here.file("progress.db") + "-wal"), 20u << 20);
    EXPECT_EQ(SqliteStore::readOnly(here.str())->at("k9"), 10000);
  }
}

// A child saves frame after frame and is killed at a random moment, often inside a commit.
// Whatever it had flushed must be there; the frame it was saving is there whole or not at all.
TEST_F(SqliteStoreTest, KilledWriterLosesAtMostTheFrameItWasSaving) {
  std::mt19937 rng(std::random_device{}());
  // The last frame the child reported as flushed, and so the least that must be found after the
  // kill.
  int acked = 0;
  for (int round = 0; round < 10; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      SqliteStoreOptions quiet;
      quiet.warn = [](const std::string&) {};
      // Opened after the fork, because an SQLite connection must not be carried across one. The
      // parent's store of the previous round is closed by then.
      auto s = SqliteStore::open(dir.str(), quiet);
      // _exit skips the exit handlers and buffered output the child inherited from the test
      // program.
      if (!s) _exit(3);
      // Goes on from the frame found on disk, so the rounds build up one history.
      for (int frame = s->getInt("frame") + 1; frame < 1000000; ++frame) {
        s->setInt("frame", frame);
        for (int k = 0; k < 9; ++k)
          s->setInt("f" + std::to_string(frame) + "_" + std::to_string(k), k);
        s->setInt("slot" + std::to_string(frame % 4), frame);
        s->flush();
        // The number is sent only after a successful flush, so each one the parent reads is a
        // promise that the frame is on disk.
        if (!s->saving() || write(fds[1], &frame, sizeof frame) != sizeof frame) _exit(4);
      }
      _exit(0);
    }
    // With the parent's copy of the write end still open, the drain after the kill would never see
    // the end of the pipe and would block.
    close(fds[1]);
    const int target = std::uniform_int_distribution<int>(5, 150)(rng);
    int frame = 0;
    for (int n = 0; n < target && read(fds[0], &frame, sizeof frame) == sizeof frame; ++n)
      acked = frame;
    // Up to 3 ms more, so the kill lands at a random point of a later frame.
    usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that left through _exit was not killed and would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself, status " << status;
    while (read(fds[0], &frame, sizeof frame) == sizeof frame) acked = frame;
    close(fds[0]);

    ASSERT_EQ(rawSql(dbPath(), "PRAGMA integrity_check"), "ok") << "round " << round;
    auto s = open();
    ASSERT_TRUE(s);
    EXPECT_TRUE(warnings.empty());
    const int last = s->getInt("frame");
    ASSERT_GE(last, acked) << "a flushed frame was lost in round " << round;
    // One more is possible: killed after flushing frame 41 but before reporting it, the child
    // leaves 40 acknowledged and 41 on disk.
    ASSERT_LE(last, acked + 1);
    // Checks the frames of all rounds so far, so damage done to old data by a later recovery shows
    // too.
    for (int f = 1; f <= last; ++f)
      for (int k = 0; k < 9; ++k)
        ASSERT_EQ(s->getInt("f" + std::to_string(f) + "_" + std::to_string(k)), k)
            << "frame " << f << " key " << k;
    // The next frame's first key must be absent; its presence would mean that half a frame was
    // saved.
    EXPECT_FALSE(s->hasKey("f" + std::to_string(last + 1) + "_0"));
    EXPECT_EQ(s->getInt("slot" + std::to_string(last % 4)), last);
    acked = last;
  }
}

// Files that are not a sound store of ours, made in the store's place.
struct Damage {
  const char* name;
  std::function<void(const std::string& path)> make;
};

void fillStore(const std::string& dir, int keys) {
  SqliteStoreOptions quiet;
  quiet.warn = [](const std::string&) {};
  auto s = SqliteStore::open(dir, quiet);
  // Not flushed: the values reach the disk when the store closes at the end of the function, which
  // leaves everything in the main file.
  for (int i = 0; i < keys; ++i) s->setInt("key-with-a-longish-name-" + std::to_string(i), i);
}

const Damage kDamages[] = {
    {"garbage", [](const std::string& p) { writeBytes(p, std::string(8192, 'Z')); }},
    {"another program's database",
     [](const std::string& p) {
       rawSql(p, "CREATE TABLE users(id INTEGER, name TEXT); INSERT INTO users VALUES(1, 'x')");
     }},
    {"another program's id on a look-alike table",
     [](const std::string& p) {
       // The columns are right, so only the application id tells this file from a store of ours.
       rawSql(p,
              "CREATE TABLE progress(key TEXT PRIMARY KEY, value INTEGER);"
              "PRAGMA application_id = 42");
     }},
    {"a progress table of other columns",
     [](const std::string& p) { rawSql(p, "CREATE TABLE progress(id INTEGER, name TEXT)"); }},
    // Our names, but every save would be lost or refused.
    {"a text value column",
     [](const std::string& p) {
       // The TEXT column turns the inserted 5 into the string '5', so numbers would not come back
       // as integers.
       rawSql(p,
              "CREATE TABLE progress(key TEXT PRIMARY KEY, value TEXT);"
              "INSERT INTO progress VALUES('SavedQuest', 5)");
     }},
    {"no primary key",
     [](const std::string& p) {
       // Without a unique key, nothing stops one key from standing in several rows.
       rawSql(p,
              "CREATE TABLE progress(key TEXT, value INTEGER);"
              "INSERT INTO progress VALUES('SavedQuest', 5)");
     }},
    {"an integer key column",
     [](const std::string& p) {
       // An INTEGER PRIMARY KEY is the row id and accepts integers only, so a text key is refused.
       rawSql(p, "CREATE TABLE progress(key INTEGER PRIMARY KEY, value INTEGER)");
     }},
    {"a view",
     [](const std::string& p) {
       // A view gives the right columns when read, but SQLite refuses to insert into it without a
       // trigger.
       rawSql(p,
              "CREATE TABLE kept(key TEXT PRIMARY KEY, value INTEGER);"
              "CREATE VIEW progress AS SELECT key, value FROM kept");
     }},
    {"truncated store",
     [](const std::string& p) {
       fillStore(std::filesystem::path(p).parent_path().string(), 3000);
       // The header still gives the full page count, which the halved file no longer matches.
       std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
     }},
    {"overwritten page",
     [](const std::string& p) {
       fillStore(std::filesystem::path(p).parent_path().string(), 3000);
       std::string bytes = readBytes(p);
       // With 4096-byte pages this is the start of the fourth page, where its b-tree header lies.
       // The file header stays intact, so a look at the first page alone would not find the
       // damage.
       for (std::size_t i = 4096 * 3; i < 4096 * 3 + 64; ++i) bytes[i] = '\xff';
       writeBytes(p, bytes);
     }},
};

TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    TempDir here;
    const std::string path = here.file("progress.db");
    d.make(path);
    const std::string original = readBytes(path);
    ASSERT_FALSE(original.empty());

    std::vector<std::string> lines;
    SqliteStoreOptions o;
    o.warn = [&](const std::string& line) { lines.push_back(line); };
    std::string why;
    {
      auto s = SqliteStore::open(here.str(), o, &why);
      ASSERT_TRUE(s) << why;
      EXPECT_TRUE(s->all().empty());
      // A missing key also reads as 0, so the reopened store is compared through all(), which
      // shows that the entry really exists.
      s->setInt("SavedQuest", 0);
    }
    // The file, with the log and index SQLite may have made beside it while looking.
    const auto moved = test::namesStartingWith(here.path(), "progress.db.corrupt-");
    // moved[0] is taken as the main file: its name is the prefix of the other two, so it sorts
    // first.
    ASSERT_GE(moved.size(), 1u);
    EXPECT_TRUE(isStampedName(moved[0])) << moved[0];
    for (std::size_t i = 1; i < moved.size(); ++i)
      EXPECT_TRUE(moved[i] == moved[0] + "-shm" || moved[i] == moved[0] + "-wal") << moved[i];
    const std::string target = here.file(moved[0]);
    EXPECT_EQ(readBytes(target), original) << "the damaged file must be kept as it was";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("zandrivo: progress store " + path + " is damaged (", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find("); moved it to " + target + " and starting with empty progress"),
              std::string::npos)
        << lines[0];

    // The fresh store must count as sound, with no second move and no new warning.
    lines.clear();
    auto again = SqliteStore::open(here.str(), o, &why);
    ASSERT_TRUE(again) << why;
    EXPECT_EQ(again->all(), (std::map<std::string, int>{{"SavedQuest", 0}}));
    EXPECT_TRUE(lines.empty());
  }
}

TEST_F(SqliteStoreTest, TheLogOfADamagedFileGoesAsideWithIt) {
  // A store and the log of one later save, taken while that save was not yet checkpointed.
  TempDir other;
  fillStore(other.str(), 3000);
  std::string bytes = readBytes(other.file("progress.db"));
  std::string log;
  {
    auto s = SqliteStore::open(other.str(), options());
    s->setInt("key-with-a-longish-name-2999", -1);
    s->flush();
    // Read while the store is open, because closing it would checkpoint the save into the main
    // file and remove the log. The main file's bytes were taken before this save.
    log = readBytes(other.file("progress.db-wal"));
  }
  ASSERT_FALSE(log.empty());
  for (std::size_t i = 0; i < 100; ++i) bytes[i] = 'Z';  // the header page, which the log lacks
  writeBytes(dbPath(), bytes);
  writeBytes(dbPath() + "-wal", log);

  auto s = open();
  EXPECT_TRUE(s->all().empty());
  const auto moved = corruptNames();
  // The index may or may not be there, so the count has only a lower bound.
  ASSERT_GE(moved.size(), 2u);  // the file and its log (and the log's index)
  EXPECT_EQ(readBytes(dir.file(moved[0])), bytes) << "nothing may be written into it";
  EXPECT_EQ(readBytes(dir.file(moved[0] + "-wal")), log);
}

// A damaged store with its log and index, as a kill leaves them; and what each file held.
std::map<std::string, std::string> damagedStoreWithLog(const std::string& dir) {
  TempDir other;
  fillStore(other.str(), 300);
  std::string bytes = readBytes(other.file("progress.db"));
  std::string log;
  {
    auto s = SqliteStore::open(other.str(), SqliteStoreOptions{[](const std::string&) {}});
    s->setInt("key-with-a-longish-name-299", -1);
    s->flush();
    log = readBytes(other.file("progress.db-wal"));
  }
  // The first 100 bytes are SQLite's file header; without it the file is no longer recognised as a
  // database.
  for (std::size_t i = 0; i < 100; ++i) bytes[i] = 'Z';
  // Keyed by file name suffix, so callers can compare each file later. SQLite sizes the index in
  // units of 32768 bytes.
  const std::map<std::string, std::string> files{
      {"", bytes}, {"-wal", log}, {"-shm", std::string(32768, '\0')}};
  for (const auto& [suffix, content] : files) writeBytes(dir + "/progress.db" + suffix, content);
  return files;
}

// A move-aside links every file under its new name, then drops the old names. A kill after any
// of those steps leaves something the next start finishes, with every file kept as it was.
TEST_F(SqliteStoreTest, AMoveAsideCutShortAtAnyStepIsFinishedByTheNextStart) {
  const std::vector<std::string> suffixes{"", "-wal", "-shm"};
  // Steps 0 to 2 link the three files and steps 3 to 5 unlink them. With done = 4, all three have
  // their new names and only the main file's old name is gone.
  for (std::size_t done = 0; done <= 2 * suffixes.size(); ++done) {
    SCOPED_TRACE("steps done before the kill: " + std::to_string(done));
    TempDir here;
    const auto files = damagedStoreWithLog(here.str());
    const std::string from = here.file("progress.db");
    // A fixed stamp in the past, so the name of the move begun can be told from one made during
    // the test.
    const std::string to = here.file("progress.db.corrupt-20260101-120000");
    for (std::size_t step = 0; step < done; ++step) {
      const std::string& suffix = suffixes[step % suffixes.size()];
      if (step < suffixes.size())
        ASSERT_EQ(::link((from + suffix).c_str(), (to + suffix).c_str()), 0);
      else
        ASSERT_EQ(::unlink((from + suffix).c_str()), 0);
    }

    std::vector<std::string> lines;
    SqliteStoreOptions o;
    o.warn = [&](const std::string& line) { lines.push_back(line); };
    std::string why;
    auto s = SqliteStore::open(here.str(), o, &why);
    ASSERT_TRUE(s) << why;
    EXPECT_TRUE(s->all().empty());
    // Killed after the last step, the move was whole; only its line was never printed.
    EXPECT_EQ(lines.size(), done < 2 * suffixes.size() ? 1u : 0u);
    const auto moved = test::namesStartingWith(here.path(), "progress.db.corrupt-");
    // A second stamp would mean that the restart began a new move and did not finish the old one.
    ASSERT_EQ(moved.size(), 3u) << "one set of files aside, no more";
    // The index may be rebuilt by SQLite's look at the file; the file and its log may not change.
    for (const char* suffix : {"", "-wal"})
      EXPECT_TRUE(readBytes(here.file(moved[0] + suffix)) == files.at(suffix))
          << "progress.db" << suffix << " was not kept as it was";
    // With no step done there is no name to continue, so the store picks its own stamp.
    if (done > 0) {
      EXPECT_EQ(here.file(moved[0]), to) << "the move begun is the one finished";
    }
  }
}

// A log whose main file is gone still holds the progress; SQLite would drop it beside a new file.
TEST_F(SqliteStoreTest, ALoneLogIsKeptAsideWithOneLine) {
  const auto files = damagedStoreWithLog(dir.str());
  // Leaves the log and its index without a main file.
  std::filesystem::remove(dbPath());
  auto s = open();
  EXPECT_TRUE(s->all().empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("progress.db-wal had no"), std::string::npos) << warnings[0];
  const auto moved = corruptNames();
  ASSERT_EQ(moved.size(), 2u);
  // "-shm" sorts before "-wal", so moved[0] is the index and moved[1] the log. Cutting the four
  // characters of "-wal" and adding "-shm" must give the same name, which proves that both carry
  // one stamp.
  EXPECT_EQ(moved[0] + "", moved[1].substr(0, moved[1].size() - 4) + "-shm");
  EXPECT_TRUE(readBytes(dir.file(moved[1])) == files.at("-wal")) << "the log was not kept as it was";
  EXPECT_NE(warnings[0].find(moved[1]), std::string::npos) << warnings[0];
}

TEST_F(SqliteStoreTest, ASecondDamageNeverOverwritesTheFirstOneMovedAside) {
  writeBytes(dbPath(), std::string(4096, 'A'));
  // Opens and closes at once: the damaged file goes aside and a new store takes its place, which
  // is then overwritten with the second damage.
  open().reset();
  writeBytes(dbPath(), std::string(4096, 'B'));
  open().reset();
  const auto moved = corruptNames();
  ASSERT_EQ(moved.size(), 2u);
  std::vector<std::string> contents{readBytes(dir.file(moved[0])), readBytes(dir.file(moved[1]))};
  // Both moves can fall within one second, so which content stands under which name is not relied
  // on.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents[0], std::string(4096, 'A'));
  EXPECT_EQ(contents[1], std::string(4096, 'B'));
  EXPECT_EQ(warnings.size(), 2u);
}

// Root writes through chmod, so an unwritable place is made with a regular file where a
// directory must be, or a directory where the file must be.
TEST_F(SqliteStoreTest, UnwritablePlacePlaysOnFromMemoryAndSaysSoOnce) {
  writeBytes(dir.file("blocker"), "x");
  std::filesystem::create_directories(dir.file("taken/progress.db"));
  // In the first place the directory cannot be made; in the second a directory occupies the file's
  // name.
  const std::string places[] = {dir.file("blocker/data"), dir.file("taken")};
  for (const std::string& place : places) {
    SCOPED_TRACE(place);
    warnings.clear();
    auto store = openStore(place, options());
    ASSERT_TRUE(store);
    // openStore falls back to a store of another type that takes the same calls, so the game needs
    // no special case.
    EXPECT_EQ(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("zandrivo: cannot save progress in " + place + ": ", 0), 0u)
        << warnings[0];
    EXPECT_TRUE(warnings[0].ends_with("; playing on without saving")) << warnings[0];

    Runtime rt;
    rt.setStore(store.get());
    store->setInt("SavedQuest", 4);
    rt.runFrames(3, kDt);
    EXPECT_EQ(store->getInt("SavedQuest"), 4);
    rt.shutdown();
    EXPECT_EQ(warnings.size(), 1u);
  }
  // A directory in the file's place is left where it is and not moved aside as damage.
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("taken/progress.db")));
  EXPECT_TRUE(corruptNames().empty());
}

TEST_F(SqliteStoreTest, FullDiskKeepsChangesInMemoryAndSavesThemWhenSpaceReturns) {
  {
    auto s = open(FailingVfs::name());
    s->setInt("before", 1);
    s->flush();
    ASSERT_TRUE(s->saving());

    // Set while the store is open, so the failure strikes a running game and not the start.
    FailingVfs::failWrites = true;
    s->setInt("during", 2);
    s->flush();
    EXPECT_FALSE(s->saving());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("zandrivo: cannot save progress in " + dir.str() + ": ", 0), 0u)
        << warnings[0];
    EXPECT_TRUE(warnings[0].ends_with("; playing on without saving")) << warnings[0];
    // Every flush here fails again, and the changes pile up in memory for the save that finally
    // works.
    for (int i = 0; i < 20; ++i) {
      s->setInt("during" + std::to_string(i), i);
      s->flush();
    }
    EXPECT_EQ(warnings.size(), 1u) << "one warning, not one per frame";
    EXPECT_EQ(s->getInt("during"), 2);

    FailingVfs::failWrites = false;
    // A single flush must now write this change and everything held back since the failure.
    s->setInt("after", 3);
    s->flush();
    EXPECT_TRUE(s->saving());
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[1], "zandrivo: saving progress in " + dir.str() + " again");
  }
  // Opened through the normal VFS, so the values can only come from what reached the disk.
  auto s = open();
  EXPECT_EQ(s->getInt("before"), 1);
  EXPECT_EQ(s->getInt("during"), 2);
  EXPECT_EQ(s->getInt("during19"), 19);
  EXPECT_EQ(s->getInt("after"), 3);
}

TEST_F(SqliteStoreTest, ChangesAFailedSaveKeptAreTriedAgainAtClose) {
  {
    auto s = open(FailingVfs::name());
    FailingVfs::failWrites = true;
    s->setInt("won", 1);
    s->flush();
    ASSERT_FALSE(s->saving());
    // Cleared before the store goes out of scope, so the save made on closing can succeed.
    FailingVfs::failWrites = false;
  }
  EXPECT_EQ(open()->getInt("won"), 1);
  // Only the failure was reported; the successful save at close adds no line.
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SqliteStoreTest, ReadOnlyDirectoryStillShowsTheSavedProgress) {
  // The temporary store closes at the end of the statement and saves the value then.
  open()->setInt("SavedQuest", 9);
  // The main file can still be opened; only the log cannot.
  FailingVfs::failLogOpen = true;
  auto store = openStore(dir.str(), options(FailingVfs::name()));
  EXPECT_EQ(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  EXPECT_EQ(store->getInt("SavedQuest"), 9);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(corruptNames().empty()) << "a file we cannot write is not a damaged file";
}

TEST_F(SqliteStoreTest, ReadOnlyAccessWritesNothing) {
  const std::string missing = dir.file("not/there");
  // A place without a store gives an empty map, which differs from the damaged file below, where
  // there is no result at all.
  EXPECT_EQ(SqliteStore::readOnly(missing), (std::map<std::string, int>{}));
  EXPECT_FALSE(std::filesystem::exists(missing));

  writeBytes(dbPath(), std::string(4096, 'Z'));
  std::string why;
  EXPECT_FALSE(SqliteStore::readOnly(dir.str(), &why));
  EXPECT_NE(why.find("damaged"), std::string::npos) << why;
  // The damaged file keeps its bytes and its name: only a store opened for writing moves it aside.
  EXPECT_EQ(readBytes(dbPath()), std::string(4096, 'Z'));
  EXPECT_TRUE(corruptNames().empty());
}

TEST_F(SqliteStoreTest, RowsAnotherWriterBrokeAreSkippedWithOneLine) {
  open()->setInt("good", 5);
  // SQLite keeps 'abc' as text even in an INTEGER column, and 4294967296 is 2^32, too large for an
  // int. Both rows are legal for SQLite but unusable here.
  rawSql(dbPath(),
         "INSERT INTO progress VALUES('text', 'abc');"
         "INSERT INTO progress VALUES('huge', 4294967296);");
  auto s = open();
  // The bad rows cost only themselves; the file does not count as damaged and the good entry
  // stays.
  EXPECT_EQ(s->all(), (std::map<std::string, int>{{"good", 5}}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "zandrivo: ignored 2 unreadable entries in " + dbPath());
}

}  // namespace
}  // namespace zd
