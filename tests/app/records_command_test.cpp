// `zandrivo records`: one line per level won, numbered as the level select numbers them.
#include "app/records_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/store_command.h"
#include "platform/store/temp_dir.h"

namespace zd::app {
namespace {

struct Result {
  int status;
  std::string out, err;
};

Result records(std::vector<std::string> args) {
  std::ostringstream out, err;
  const int status = runRecordsCommand(args, out, err);
  return {status, out.str(), err.str()};
}

// ASSERT_EQ returns from this helper only, so after a failed set the calling test is marked failed
// but runs on.
void set(const std::string& dir, const std::string& key, const std::string& value) {
  std::ostringstream out, err;
  ASSERT_EQ(runStoreCommand({"set", key, value}, dir, out, err), 0) << err.str();
}

TEST(RecordsCommand, PrintsTheLevelsWonInLevelOrder) {
  test::TempDir dir;
  EXPECT_EQ(records({"--data-dir", dir.str()}).out, "") << "nothing won yet";
  // Level index 8 is the keeper level LEVEL 9; index 3 the foot-tennis LEVEL 4.
  set(dir.str(), "RecordStars8", "2");
  set(dir.str(), "RecordGoals8", "1");
  set(dir.str(), "RecordTries8", "4");
  set(dir.str(), "RecordStars3", "3");
  set(dir.str(), "RecordFor3", "5");
  set(dir.str(), "RecordAgainst3", "0");
  set(dir.str(), "SavedQuest", "9");
  // Index 8 was stored before index 3, yet level 4 has to come out first. This call also uses the
  // --data-dir= form, where the one above passes two words.
  const Result r = records({"--data-dir=" + dir.str()});
  EXPECT_EQ(r.status, 0);
  // The printed level is the index plus one, so RecordStars3 appears under level=4.
  EXPECT_EQ(r.out,
            "level=4 stars=3 best=points:5-0\n"
            "level=9 stars=2 best=saves:1 tries:4\n");
}

TEST(RecordsCommand, UsageAndUnreadableStore) {
  test::TempDir dir;
  // Status 2 means the command was called wrongly, and 1 below means that the store couldn't be
  // read.
  EXPECT_EQ(records({"--data-dir"}).status, 2);
  const Result extra = records({"dump"});
  EXPECT_EQ(extra.status, 2);
  EXPECT_NE(extra.err.find("usage: zandrivo records"), std::string::npos);

  // The unnamed stream closes at the end of the statement, so the text is in the file before the
  // command opens it.
  std::ofstream(dir.file("progress.db")) << "this is not a database, only some words in a file";
  const Result bad = records({"--data-dir", dir.str()});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("cannot read progress"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace zd::app
