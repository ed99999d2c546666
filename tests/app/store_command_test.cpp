// `zandrivo store ...`: what it prints, its exit status, and that a refused command changes
// nothing.
#include "app/store_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/store/temp_dir.h"

namespace zd::app {
namespace {

// Calls the store command inside the test process, with string streams catching its output, on a
// temporary directory that belongs to one test. Tests change the store through run and read it
// back with a later call, so they check what was saved as well as what was printed. Status 0 means
// done, 1 a store that could not be read or saved, 2 refused arguments.
class StoreCommandTest : public ::testing::Test {
 protected:
  struct Result {
    int status;
    std::string out, err;
  };
  Result run(std::vector<std::string> args, const std::string& where = "") {
    std::ostringstream out, err;
    const int status = runStoreCommand(args, where.empty() ? dir.str() : where, out, err);
    return {status, out.str(), err.str()};
  }
  // Drops the status and the error text, so a test that expects a dump to fail calls run itself.
  std::string dump() { return run({"dump"}).out; }

  test::TempDir dir;
};

TEST_F(StoreCommandTest, SetGetDumpDelete) {
  EXPECT_EQ(run({"set", "levelKey", "5"}).status, 0);
  EXPECT_EQ(run({"set", "SavedQuest", "-2147483648"}).status, 0);
  EXPECT_EQ(run({"set", "Mode", "2147483647"}).status, 0);
  EXPECT_EQ(run({"set", "LevelKey", "007"}).status, 0);

  // The order is by byte value, not by insertion: capitals sort before small letters, so levelKey
  // comes last although it was set first. The value 007 was read as decimal and comes back as 7.
  EXPECT_EQ(dump(), "LevelKey=7\nMode=2147483647\nSavedQuest=-2147483648\nlevelKey=5\n");
  const Result got = run({"get", "levelKey"});
  EXPECT_EQ(got.status, 0);
  EXPECT_EQ(got.out, "5\n");
  EXPECT_EQ(run({"get", "levelkey"}).out, "0\n") << "keys are case-sensitive";

  EXPECT_EQ(run({"delete", "Mode"}).status, 0);
  // Deleting a key that was never set counts as success.
  EXPECT_EQ(run({"delete", "NeverThere"}).status, 0);
  EXPECT_EQ(dump(), "LevelKey=7\nSavedQuest=-2147483648\nlevelKey=5\n");
  EXPECT_EQ(run({"get", "Mode"}).out, "0\n");
}

TEST_F(StoreCommandTest, ReadingAnEmptyPlaceCreatesNothing) {
  const std::string nowhere = dir.file("not-yet");
  const Result r = run({"dump"}, nowhere);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(run({"get", "SavedQuest"}, nowhere).out, "0\n");
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(StoreCommandTest, ValueThatIsNotA32BitDecimalIsRefusedAndChangesNothing) {
  ASSERT_EQ(run({"set", "K", "1"}).status, 0);
  const std::string before = dump();
  // 2147483648 and -2147483649 lie one past the limits that the first test stores.
  for (const char* bad : {"abc", "1.5", "2147483648", "-2147483649", " 7", "7 ", "+7", "", "-",
                          "0x10", "1e3", "--1", "99999999999999999999"}) {
    SCOPED_TRACE(std::string("value \"") + bad + "\"");
    // K exists and New does not, so a refused set may neither overwrite a value nor create a key.
    for (const char* key : {"K", "New"}) {
      const Result r = run({"set", key, bad});
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_FALSE(r.err.empty());
      // The first newline must be the last character. An empty message would pass this too, since
      // size() - 1 wraps round to npos, hence the check before it.
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
  }
  EXPECT_EQ(dump(), before);
}

TEST_F(StoreCommandTest, UsageErrorsExitWithTwo) {
  const std::vector<std::vector<std::string>> cases{
      {},
      {"list"},
      {"get"},
      {"delete"},
      {"set"},
      {"set", "K"},
      {"get", "A", "B"},
      {"set", "K", "1", "2"},
      {"dump", "extra"},
      {"set", "", "1"},
      {"set", "a=b", "1"},
      {"set", "two\nlines", "1"},
  };
  for (const auto& args : cases) {
    std::string shown;
    for (const auto& a : args) shown += "[" + a + "]";
    SCOPED_TRACE(shown);
    const Result r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  }
  EXPECT_EQ(dump(), "");
}

TEST_F(StoreCommandTest, AStoreThatCannotBeSavedIsAFailureNotASuccess) {
  // A regular file stands where a parent directory is needed, so the data directory cannot be
  // created, even by root.
  test::writeBytes(dir.file("blocker"), "x");
  const Result r = run({"set", "SavedQuest", "3"}, dir.file("blocker/data"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot save progress"), std::string::npos) << r.err;
}

TEST_F(StoreCommandTest, DamagedStoreIsReportedByDumpAndReplacedBySet) {
  test::writeBytes(dir.file("progress.db"), std::string(4096, 'Z'));
  const Result d = run({"dump"});
  EXPECT_EQ(d.status, 1);
  EXPECT_NE(d.err.find("damaged"), std::string::npos) << d.err;
  EXPECT_TRUE(test::namesStartingWith(dir.path(), "progress.db.corrupt-").empty())
      << "a read moves nothing";

  // The set succeeds but still reports the move on the error stream, so error text alone does not
  // mean failure.
  const Result s = run({"set", "SavedQuest", "3"});
  EXPECT_EQ(s.status, 0);
  EXPECT_NE(s.err.find("moved it to"), std::string::npos) << s.err;
  EXPECT_EQ(dump(), "SavedQuest=3\n");
}

}  // namespace
}  // namespace zd::app
