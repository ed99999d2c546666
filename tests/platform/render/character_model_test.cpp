// The figure of a person: stands on the ground, faces +z, and moves its limbs as the
// animator's state says (or runs when its object moves).
#include "platform/render/character_model.h"

#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/render/procedural.h"
#include "support/runtime_fixture.h"

namespace zd {
namespace {

class CharacterTest : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    openScene("People", [this](Scene& s) {
      person = &s.createObject("kicker");
      anim = person->addComponent<Animator>();
      anim->states = {{"idle", Pose::Idle},
                      {"kick", Pose::Kick},
                      {"cheer", Pose::Celebrate},
                      {"dive", Pose::DiveLeft},
                      {"diveR", Pose::DiveRight}};
      anim->stateLength = 0.6f;
      anim->loopStates = {"cheer"};
      model = person->addComponent<CharacterModel>();
    });
  }
  // World bounds of the drawn parts, from their unit-cube corners.
  void bounds(Vec3& lo, Vec3& hi) {
    std::vector<MeshDraw> parts;
    model->appendMeshes(parts);
    ASSERT_GT(parts.size(), 15u);
    lo = {1e9f, 1e9f, 1e9f};
    hi = -lo;
    for (const MeshDraw& d : parts)
      for (int c = 0; c < 8; ++c) {
        Vec3 p = d.model.transformPoint(
            {c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
  }
  Object* person = nullptr;
  Animator* anim = nullptr;
  CharacterModel* model = nullptr;
};

TEST_F(CharacterTest, StandsOnTheGroundAtItsHeightAndScales) {
  frames(2);
  Vec3 lo, hi;
  bounds(lo, hi);
  EXPECT_NEAR(lo.y, 0, 0.03f);  // shoes on the ground, not in it
  EXPECT_NEAR(hi.y, 1.8f, 0.06f);
  person->setPosition({3, 0, 2});
  person->setLocalScale({2, 2, 2});
  frames(1);
  bounds(lo, hi);
  EXPECT_NEAR(lo.y, 0, 0.06f);
  EXPECT_NEAR(hi.y, 3.6f, 0.12f);
  EXPECT_NEAR((lo.x + hi.x) / 2, 3, 0.15f);
}

TEST_F(CharacterTest, KickDrawsTheRightLegBackThenSwingsItThrough) {
  frames(2);
  anim->play("kick");
  float lowest = 0, highest = 0;
  while (anim->currentState() == "kick") {
    frames(1);
    lowest = std::min(lowest, model->joints().legR.swing);
    highest = std::max(highest, model->joints().legR.swing);
  }
  EXPECT_LT(lowest, -25);  // wind-up behind the body
  EXPECT_GT(highest, 60);  // through the ball and up
  frames(30);              // back in idle
  EXPECT_NEAR(model->joints().legR.swing, 0, 5);
  EXPECT_EQ(model->shownPose(), Pose::Idle);
}

TEST_F(CharacterTest, RunsWhenItsObjectMovesAndTheLegsAlternate) {
  float leftMax = -1e9f, leftMin = 1e9f;
  bool crossed = false;
  for (int i = 0; i < 60; ++i) {
    person->translate({0, 0, 3.0f / 60});  // 3 m/s
    frames(1);
    const auto& j = model->joints();
    leftMax = std::max(leftMax, j.legL.swing);
    leftMin = std::min(leftMin, j.legL.swing);
    if (i > 20 && j.legL.swing * j.legR.swing < -100) crossed = true;
  }
  EXPECT_EQ(model->shownPose(), Pose::Run);
  EXPECT_GT(leftMax, 20);
  EXPECT_LT(leftMin, -20);
  EXPECT_TRUE(crossed) << "one leg forward while the other is back";
  frames(40);  // stopped
  EXPECT_EQ(model->shownPose(), Pose::Idle);
}

TEST_F(CharacterTest, NewPoseEasesInInsteadOfJumping) {
  frames(2);
  float before = model->joints().armR.raise;
  anim->play("cheer");
  frames(2);
  float early = model->joints().armR.raise;
  frames(30);
  float after = model->joints().armR.raise;
  EXPECT_GT(after, 120);  // arms up
  EXPECT_GT(early, before);
  EXPECT_LT(early, after - 40);
}

TEST_F(CharacterTest, DivesReachToTheCharactersOwnSide) {
  frames(2);
  anim->play("dive");
  frames(25);  // stretched out, before the state ends
  const auto& left = model->joints();
  EXPECT_LT(left.side, -5);  // bends towards its left
  EXPECT_GT(left.armL.raise, 160);
  EXPECT_GT(left.armL.raise, left.armR.raise);
  anim->play("diveR");
  frames(25);
  const auto& right = model->joints();
  EXPECT_GT(right.side, 5);
  EXPECT_GT(right.armR.raise, right.armL.raise);
  // The body itself stays where the object is: the keeper moves and rolls that.
  EXPECT_NEAR(right.roll, 0, 1e-3f);
  EXPECT_NEAR(right.lift.x, 0, 1e-3f);
}

TEST_F(CharacterTest, FacesItsObjectsForward) {
  Material boots;
  model->shoes = &boots;
  frames(2);
  std::vector<MeshDraw> parts;
  model->appendMeshes(parts);
  // The boots' toes reach further forward than their heels go back.
  float front = -1e9f, back = 1e9f;
  for (const MeshDraw& d : parts) {
    if (d.material != &boots) continue;
    front = std::max(front, d.model.transformPoint({0, 0, 0.5f}).z);
    back = std::min(back, d.model.transformPoint({0, 0, -0.5f}).z);
  }
  EXPECT_GT(front, 0.15f);
  EXPECT_GT(back, -0.15f);
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

// The skin's one texture dresses the whole kit: every part drawn with it reads a single band
// (so filtering never bleeds one part's colour into another), and shirt, sleeves, shorts and
// socks each dress some part. Shorts or socks given apart take their parts over.
TEST_F(CharacterTest, TheSkinsKitDressesShirtSleevesShortsAndSocks) {
  Texture kitTex;
  procedural::KitLook look;
  look.shirt = look.second = look.trim = Color::red();
  look.sleeves = Color::green();
  look.shorts = Color::blue();
  look.socks = Color::white();
  procedural::kit(kitTex, look, 64);
  Material kit;
  kit.mainTexture = &kitTex;
  model->skin = &kit;
  frames(2);

  const procedural::KitBand bands[] = {procedural::kKitShirt, procedural::kKitSleeves,
                                       procedural::kKitShorts, procedural::kKitSocks};
  auto bandsUsed = [&] {
    std::vector<int> used(4, 0);
    std::vector<MeshDraw> parts;
    model->appendMeshes(parts);
    for (const MeshDraw& d : parts) {
      if (d.material != &kit) continue;
      const float v0 = d.uvOffset.y, v1 = d.uvOffset.y + d.uvScale.y;
      int inside = -1;
      for (int b = 0; b < 4; ++b)
        if (v0 >= bands[b].v0 && v1 <= bands[b].v1) inside = b;
      EXPECT_GE(inside, 0) << "a part reads v " << v0 << " to " << v1 << ", across two bands";
      if (inside >= 0) ++used[static_cast<std::size_t>(inside)];
    }
    return used;
  };
  for (int n : bandsUsed()) EXPECT_GT(n, 0);

  Material shorts, socks;
  model->shorts = &shorts;
  model->socks = &socks;
  const std::vector<int> apart = bandsUsed();
  EXPECT_GT(apart[0], 0);
  EXPECT_GT(apart[1], 0);
  EXPECT_EQ(apart[2], 0) << "shorts given apart";
  EXPECT_EQ(apart[3], 0) << "socks given apart";
}

}  // namespace
}  // namespace zd
