// The stands around the pitch: drawn only, laid out only when a renderer asks, and on their
// feet for a goal in a real match.
#include <gtest/gtest.h>

#include <functional>

#include "game/football/football_scene_fixture.h"
#include "platform/physics/physics.h"
#include "platform/render/crowd.h"
#include "platform/render/mesh_renderer.h"

namespace zd::test {
namespace {

class Stadium : public FootballScene {
 protected:
  Crowd* crowd() {
    Object* o = find("Stadium");
    return o ? o->getComponent<Crowd>() : nullptr;
  }
  // The highest excitement over `n` frames.
  float peakOver(int n) {
    float peak = 0;
    for (int i = 0; i < n; ++i) {
      frames(1);
      peak = std::max(peak, crowd()->excitement);
    }
    return peak;
  }
};

void eachInTree(Object* o, const std::function<void(Object&)>& f) {
  f(*o);
  for (Object* c : o->children()) eachInTree(c, f);
}

TEST_F(Stadium, TheStandsAreDrawnOnlyAndCostNothingWithoutARenderer) {
  openLevel(2);
  confirmStart();
  frames(120);
  ASSERT_NE(crowd(), nullptr);
  int drawn = 0;
  eachInTree(find("Stadium"), [&](Object& o) {
    EXPECT_EQ(o.getComponent<Collider>(), nullptr) << o.name << " is in the way of play";
    EXPECT_EQ(o.getComponent<Rigidbody>(), nullptr) << o.name;
    drawn += o.getComponent<MeshRenderer>() != nullptr;
  });
  EXPECT_GT(drawn, 20) << "stands, roofs and floodlights";
  EXPECT_EQ(crowd()->blocks.size(), 4u) << "four stands";
  EXPECT_FALSE(crowd()->laidOut()) << "no renderer asked for the seats";
  EXPECT_TRUE(crowdSheet().rgba.empty()) << "nor for the figures";
}

TEST_F(Stadium, TheCrowdSitsThroughAMissAndGetsUpForAGoalThenSitsDown) {
  openLevel(5);
  confirmStart();
  frames(60);
  find("Goalkeeper")->setActive(false);  // an empty goal, so the shot surely goes in
  flickAt({9, 1.5f, 0});                 // wide
  EXPECT_EQ(peakOver(120), 0) << "a miss is not cheered";
  ASSERT_TRUE(nextTurn());
  flickAt({2.5f, 0.8f, 0});
  bool scored = false;
  for (int i = 0; i < 300 && !scored; ++i) {
    frames(1);
    scored = score() == 1;
  }
  ASSERT_TRUE(scored);
  EXPECT_EQ(peakOver(40), 1) << "everyone on their feet";
  frames(60 * 8);
  EXPECT_EQ(crowd()->excitement, 0) << "and back in their seats";
}

}  // namespace
}  // namespace zd::test
