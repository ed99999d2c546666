// A crowd seats its members from blocks, gets up when it cheers and sits back down after, and
// its figure sheet mixes colours the shader can divide back out.
#include "platform/render/crowd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/texture.h"
#include "support/runtime_fixture.h"

namespace zd {
namespace {

class CrowdTest : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    openScene("C", [this](Scene& s) {
      crowd = s.createObject("stand").addComponent<Crowd>();
      CrowdBlock b;
      b.origin = {-10, 1, 5};
      b.along = {0.5f, 0, 0};
      b.rowStep = {0, 0.4f, 0.8f};
      b.seats = 40;
      b.rows = 10;
      b.fill = 0.75f;
      crowd->blocks = {b};
      crowd->shirts = {Color::rgb(255, 0, 0), Color::rgb(0, 0, 255)};
    });
  }
  Crowd* crowd = nullptr;
};

TEST_F(CrowdTest, SeatsComeFromTheBlocksAndTheSameSeedSeatsTheSameCrowd) {
  EXPECT_FALSE(crowd->laidOut()) << "nothing is laid out before it is asked for";
  const std::vector<CrowdMember> first = crowd->members();
  EXPECT_NEAR(static_cast<double>(first.size()), 400 * 0.75, 400 * 0.08);
  for (const CrowdMember& m : first) {
    // Inside the block: rows 0..9 up and back, 40 seats from x = -10 (a little out of line).
    float row = (m.seat.y - 1) / 0.4f;
    EXPECT_GE(row, -0.01f);
    EXPECT_LE(row, 9.01f);
    EXPECT_NEAR(m.seat.z, 5 + row * 0.8f, 1e-3f);
    EXPECT_GE(m.seat.x, -10.1f);
    EXPECT_LE(m.seat.x, -10 + 39.5f * 0.5f);
    EXPECT_TRUE(m.shirt.r == 1 || m.shirt.b == 1);
    EXPECT_GE(m.phase, 0);
    EXPECT_LT(m.phase, 1);
  }
  const std::uint64_t serial = crowd->serial();
  crowd->relayout();
  EXPECT_NE(crowd->serial(), serial) << "the renderer must upload a relaid crowd again";
  const std::vector<CrowdMember>& again = crowd->members();
  ASSERT_EQ(again.size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again[i].seat, first[i].seat);
  crowd->seed = 2;
  crowd->relayout();
  EXPECT_NE(crowd->members()[0].seat, first[0].seat);
}

// A renderer leaves out the runs its camera cannot see: they must hold every member once, in
// order, and every card whole, on its feet with its arms up included.
TEST_F(CrowdTest, TheRunsHoldEveryMemberOnceAndTheirWholeCards) {
  CrowdBlock second = crowd->blocks[0];
  second.origin = {12, 1, -4};
  second.along = {0, 0, 0.5f};
  second.rowStep = {0.8f, 0.4f, 0};
  second.seats = 30;
  crowd->blocks.push_back(second);
  crowd->relayout();
  const std::vector<CrowdMember>& members = crowd->members();
  const std::vector<CrowdSpan>& spans = crowd->spans();
  // 40 and 30 seats in runs of kCrowdSpanSeats.
  EXPECT_EQ(spans.size(), static_cast<std::size_t>((40 + kCrowdSpanSeats - 1) / kCrowdSpanSeats +
                                                   (30 + kCrowdSpanSeats - 1) / kCrowdSpanSeats));
  std::size_t next = 0;
  for (const CrowdSpan& span : spans) {
    EXPECT_EQ(span.first, next) << "runs follow each other";
    next += span.count;
    float lowest = 1e9f, highest = -1e9f;
    for (std::size_t i = span.first; i < span.first + span.count && i < members.size(); ++i) {
      const CrowdMember& m = members[i];
      const float half = 0.5f * kCrowdCardWidth * m.height + 0.02f * m.height;
      const float top = m.seat.y + (kCrowdCardTop + 0.3f + 0.1f) * m.height;
      EXPECT_LE(span.lo.x, m.seat.x - half);
      EXPECT_GE(span.hi.x, m.seat.x + half);
      EXPECT_LE(span.lo.z, m.seat.z - half);
      EXPECT_GE(span.hi.z, m.seat.z + half);
      EXPECT_LE(span.lo.y, m.seat.y + m.crop * m.height);
      EXPECT_GE(span.hi.y, top);
      // Across a run: a few seats of each row, not a whole row.
      lowest = std::min(lowest, m.seat.x + m.seat.z);
      highest = std::max(highest, m.seat.x + m.seat.z);
    }
    EXPECT_LE(highest - lowest, kCrowdSpanSeats * 0.5f + 8 * 0.8f + 0.5f);
  }
  EXPECT_EQ(next, members.size());
}

TEST(CrowdView, ABoxIsOutOnlyWhenWhollyBeyondOneSideOfTheView) {
  // GL's eye looks down -z: 60 degrees high, 16:9, from 0.3 to 100.
  const Mat4 vp = Mat4::perspective(60, 16.0f / 9, 0.3f, 100);
  const struct {
    Vec3 lo, hi;
    bool out;
    const char* what;
  } cases[] = {
      {{-1, -1, -10}, {1, 1, -8}, false, "ahead"},
      {{-40, -1, -10}, {40, 1, -8}, false, "wider than the view"},
      {{-1, -1, -1}, {1, 1, 1}, false, "round the eye"},
      {{8, -1, -10}, {9, 1, -8}, false, "at the right edge"},
      {{-1, -1, 5}, {1, 1, 8}, true, "behind"},
      {{30, -1, -10}, {32, 1, -8}, true, "right"},
      {{-32, -1, -10}, {-30, 1, -8}, true, "left"},
      {{-1, 12, -10}, {1, 14, -8}, true, "above"},
      {{-1, -1, -200}, {1, 1, -150}, true, "beyond the far plane"},
  };
  for (const auto& c : cases) EXPECT_EQ(outsideView(vp, c.lo, c.hi), c.out) << c.what;
}

TEST_F(CrowdTest, ACheerGetsEveryoneUpAndTheyThenSitBackDown) {
  frames(30);
  EXPECT_EQ(crowd->excitement, 0);
  crowd->cheer(2);
  frames(30);
  EXPECT_EQ(crowd->excitement, 1) << "on their feet within half a second";
  frames(60);
  EXPECT_EQ(crowd->excitement, 1) << "and still up while the cheer lasts";
  crowd->cheer(0.5f);  // a shorter cheer does not cut the first short
  frames(25);
  EXPECT_EQ(crowd->excitement, 1);
  frames(60);
  EXPECT_LT(crowd->excitement, 1);
  EXPECT_GT(crowd->excitement, 0) << "they sit down slowly";
  frames(180);
  EXPECT_EQ(crowd->excitement, 0);
  EXPECT_FALSE(crowd->cheering());

  // At rest nobody is up, at full excitement everybody is, whatever their phase.
  for (float phase : {0.0f, 0.3f, 0.99f}) {
    EXPECT_EQ(Crowd::rise(0, phase, 1.2f), 0) << phase;
    EXPECT_NEAR(Crowd::rise(1, phase, 1.2f), 0.36f, 1e-5f) << phase;
    float last = 0;
    for (float e = 0; e <= 1.0f; e += 0.05f) {
      float r = Crowd::rise(e, phase, 1.2f);
      EXPECT_GE(r, last) << "rising only as excitement grows";
      last = r;
    }
  }
  EXPECT_GT(Crowd::rise(0.3f, 0.1f, 1), Crowd::rise(0.3f, 0.5f, 1)) << "the eager get up first";
}

TEST_F(CrowdTest, ACalmCrowdSettlesAtItsCalm) {
  crowd->calm = 0.2f;
  frames(60);
  EXPECT_NEAR(crowd->excitement, 0.2f, 1e-6f);
  crowd->cheer(0.5f);
  frames(300);
  EXPECT_NEAR(crowd->excitement, 0.2f, 1e-6f);
}

TEST(CrowdSheet, TheWeightsNeverExceedTheFigureWhichFitsTheCardAndRaisesItsArms) {
  Texture t;
  drawCrowdSheet(t, 64);
  ASSERT_EQ(t.width, 128);
  ASSERT_EQ(t.height, 64);
  ASSERT_EQ(t.rgba.size(), 128u * 64u * 4u);
  int aboveHeadDown = 0, aboveHeadUp = 0, figure = 0, offCard = 0;
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      const std::uint8_t* p = &t.rgba[(y * t.width + x) * 4];
      // The shader divides the mix by alpha: more weight than figure would overshoot.
      EXPECT_LE(p[0] + p[1] + p[2], p[3] + 2) << x << "," << y;
      figure += p[3] > 128;
      // The card shows only the middle of each frame, up to its top: a hand out there is cut.
      float u = ((x % 64) + 0.5f) / 64, v = (y + 0.5f) / 64;
      const bool up = x >= 64;
      const float width = up ? kCrowdCardWidth : kCrowdSeatedWidth;
      const float top = up ? kCrowdCardTop : kCrowdSeatedTop;
      offCard += p[3] > 0 && (std::fabs(u - 0.5f) > width * 0.5f || v > top);
      if (y > 0.84f * t.height && p[3] > 128) (x < 64 ? aboveHeadDown : aboveHeadUp)++;
    }
  EXPECT_GT(figure, 128 * 64 / 10);
  EXPECT_EQ(offCard, 0);
  EXPECT_EQ(aboveHeadDown, 0);
  EXPECT_GT(aboveHeadUp, 10) << "hands above the head";
}

}  // namespace
}  // namespace zd
