// A source's record of what it played stays exact in count and recent order however long a
// match plays, though it keeps only a fixed number of names.
#include "platform/audio/played_clips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zd {
namespace {

TEST(PlayedClips, LongHistoryKeepsCountsAndTheLatestInOrder) {
  PlayedClips p;
  std::vector<std::string> all;
  const char* names[] = {"kickSoft", "kickHard", "tap", "bounce"};
  const std::size_t n = PlayedClips::kRecent * 3 + 5;  // wraps the ring several times
  for (std::size_t i = 0; i < n; ++i) {
    const char* name = names[(i * 7 + i / 3) % 4];
    p.add(name);
    all.emplace_back(name);
  }
  EXPECT_EQ(p.size(), n);
  ASSERT_EQ(p.recentCount(), PlayedClips::kRecent);
  for (std::size_t i = 0; i < PlayedClips::kRecent; ++i)
    EXPECT_EQ(p.recent(i), all[n - PlayedClips::kRecent + i]) << i;
  for (const char* name : names) {
    long want = 0;
    for (const auto& a : all) want += a == name;
    EXPECT_EQ(p.count(name), want) << name;
  }
  EXPECT_EQ(p, all);
  std::vector<std::string> other = all;
  other.front() = other.front() == "tap" ? "bounce" : "tap";  // an old play that differs
  EXPECT_FALSE(p == other);
  other = all;
  other.back() = "win";
  EXPECT_FALSE(p == other);
}

TEST(PlayedClips, ClearAndOddNames) {
  PlayedClips p;
  p.add("win");
  p.add("");
  std::string longName(PlayedClips::kNameLength + 10, 'x');
  p.add(longName);
  EXPECT_EQ(p, (std::vector<std::string>{"win", "", longName}));
  EXPECT_EQ(p.count(longName), 1);
  EXPECT_EQ(p.recent(2).size(), PlayedClips::kNameLength);
  EXPECT_EQ(p.recent(3), "") << "past the kept names";
  EXPECT_EQ(p.count("lose"), 0);

  p.clear();
  EXPECT_TRUE(p.empty());
  EXPECT_EQ(p.begin(), p.end());
  EXPECT_EQ(p.count("win"), 0);
  p.add("lose");
  EXPECT_EQ(p, std::vector<std::string>{"lose"});
}

}  // namespace
}  // namespace zd
