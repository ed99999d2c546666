// Every test starts and ends from the same state, without a reset of its own: the engine
// context's defaults, a captured log, links that are only recorded, and the game's class-wide
// fields put back.
#include <gtest/gtest.h>

#include "support/class_wide.h"

namespace zd::test {
namespace {

class ResetEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { resetForTest(); }
  void OnTestEnd(const ::testing::TestInfo&) override { resetForTest(); }
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetEachTest);
  return true;
}();

}  // namespace
}  // namespace zd::test
