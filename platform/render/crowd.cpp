#include "platform/render/crowd.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/render/assets.h"
#include "platform/render/texture.h"

namespace zd {

namespace {

// Counts up from 1 across all crowds, so two calls never return the same number and 0 is never
// handed out.
std::uint64_t nextSerial() {
  static std::uint64_t serial = 0;
  return ++serial;
}

// Its own small generator: the game's random numbers must not move when a stand is built.
struct Lcg {
  std::uint32_t s;
  float next() {
    // Unsigned overflow is the modulus here. The top 24 bits fit a float exactly, so the result
    // stays below 1.
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
};

}  // namespace

Crowd::Crowd() : serial_(nextSerial()) {}

void Crowd::awake() { crowdSheet(); }

Texture& crowdSheet() {
  return Assets::texture("CrowdSheet", [](Texture& t) { drawCrowdSheet(t); });
}

// Overlapping cheers don't add up: with 3 seconds left, cheer(2) changes nothing and cheer(5)
// leaves 5.
void Crowd::cheer(float seconds) { cheerLeft_ = std::max(cheerLeft_, seconds); }

void Crowd::update() {
  const float dt = Time::deltaTime;
  if (cheerLeft_ > 0) {
    cheerLeft_ = std::max(0.0f, cheerLeft_ - dt);
    excitement = std::min(1.0f, excitement + riseRate * dt);
  } else if (excitement > calm) {
    excitement = std::max(calm, excitement - settleRate * dt);
  } else {
    excitement = std::min(calm, excitement + settleRate * dt);
  }
}

void Crowd::relayout() {
  laidOut_ = false;
  members_.clear();
  spans_.clear();
  serial_ = nextSerial();
}

const std::vector<CrowdMember>& Crowd::members() {
  if (laidOut_) return members_;
  laidOut_ = true;
  Lcg rng{seed * 2654435761u + 12345u};
  std::size_t total = 0;
  for (const CrowdBlock& b : blocks)
    total += static_cast<std::size_t>(std::max(b.seats, 0)) *
             static_cast<std::size_t>(std::max(b.rows, 0));
  members_.reserve(total);
  std::vector<std::vector<CrowdMember>> runs;
  for (const CrowdBlock& b : blocks) {
    // Drawn by runs of a few seats, front row first in each, so the front rows still hide
    // the lower parts of the ones behind them from the depth test.
    runs.assign(static_cast<std::size_t>(std::max(b.seats, 0) + kCrowdSpanSeats - 1) /
                    kCrowdSpanSeats,
                {});
    for (int r = 0; r < b.rows; ++r)
      for (int i = 0; i < b.seats; ++i) {
        if (rng.next() >= b.fill) continue;
        CrowdMember m;
        // A little out of line, as people sit.
        float jitter = (rng.next() - 0.5f) * 0.25f;
        m.seat = b.origin + b.along * (static_cast<float>(i) + jitter) +
                 b.rowStep * static_cast<float>(r);
        m.facing = (b.facing + (rng.next() - 0.5f) * 16) * kDeg2Rad;
        m.shirt = shirts.empty()
                      ? Color::white()
                      : shirts[std::min(shirts.size() - 1,
                                        static_cast<std::size_t>(rng.next() * shirts.size()))];
        m.height = height * (0.92f + rng.next() * 0.16f);
        m.phase = rng.next();
        m.mirrored = rng.next() < 0.5f;
        // Down to a little below the heads of the row in front, whatever their heights.
        if (r > 0) m.crop = std::clamp(b.rowStep.y / m.height - 0.08f, 0.0f, 0.5f);
        runs[static_cast<std::size_t>(i / kCrowdSpanSeats)].push_back(m);
      }
    for (const std::vector<CrowdMember>& run : runs) {
      if (run.empty()) continue;
      CrowdSpan span;
      span.first = members_.size();
      span.count = run.size();
      span.lo = span.hi = run.front().seat;
      for (const CrowdMember& m : run) {
        // Half a card across (with its sway and turn) each way; up to the raised arms of one
        // on its feet at the top of a jump.
        const float h = m.height;
        span.lo = {std::min(span.lo.x, m.seat.x - 0.5f * h), std::min(span.lo.y, m.seat.y),
                   std::min(span.lo.z, m.seat.z - 0.5f * h)};
        span.hi = {std::max(span.hi.x, m.seat.x + 0.5f * h),
                   std::max(span.hi.y, m.seat.y + 1.4f * h),
                   std::max(span.hi.z, m.seat.z + 0.5f * h)};
        members_.push_back(m);
      }
      spans_.push_back(span);
    }
  }
  return members_;
}

const std::vector<CrowdSpan>& Crowd::spans() {
  members();
  return spans_;
}

bool outsideView(const Mat4& vp, Vec3 lo, Vec3 hi) {
  // Each side of the view as a plane of clip space (row 3 plus or minus row 0, 1 or 2): the
  // box is out when its corner furthest inside that plane is still outside it.
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      float a = vp.at(3, 0) + sign * vp.at(axis, 0), b = vp.at(3, 1) + sign * vp.at(axis, 1),
            c = vp.at(3, 2) + sign * vp.at(axis, 2), d = vp.at(3, 3) + sign * vp.at(axis, 3);
      Vec3 p{a >= 0 ? hi.x : lo.x, b >= 0 ? hi.y : lo.y, c >= 0 ? hi.z : lo.z};
      if (a * p.x + b * p.y + c * p.z + d < 0) return true;
    }
  return false;
}

// With phase 0.5 and excitement 0.4, up is (0.4 - 0.25) * 3 = 0.45, a lift of 0.135 of the height.
float Crowd::rise(float excitement, float phase, float height) {
  // Members rise between excitement phase/2 and phase/2 + 1/3: the eager first.
  float up = std::clamp((excitement - phase * 0.5f) * 3.0f, 0.0f, 1.0f);
  return up * 0.3f * height;
}

namespace {

float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  float dx = bx - ax, dy = by - ay;
  // Clamping to the ends gives limbs round caps. The two ends must differ, or this divides by
  // zero.
  float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
  return std::sqrt(ex * ex + ey * ey);
}

// The values index the five weights in drawCrowdSheet, so a new part needs a larger array there.
enum Part { kNone, kShirt, kSkin, kHair, kTrousers };

// What covers point (x, y) of a frame, both in 0..1 from the bottom left, topmost first.
Part figurePart(float x, float y, bool armsUp) {
  const float headX = 0.5f, headY = 0.7f, headR = 0.1f;
  float hx = x - headX, hy = y - headY;
  if (hx * hx + hy * hy < headR * headR) {
    // Hair over the crown and down the back of the head.
    float cap = (hy - 0.015f) / headR;
    return cap > 0.35f || (hy > -0.02f && std::fabs(hx) > headR * 0.78f) ? kHair : kSkin;
  }
  const float thick = 0.045f;
  for (float side : {-1.0f, 1.0f}) {
    float sx = headX + side * 0.16f, sy = 0.53f;
    float ex, ey, hx2, hy2;
    if (armsUp) {
      ex = headX + side * 0.24f, ey = 0.7f;
      hx2 = headX + side * 0.28f, hy2 = 0.88f;
    } else {
      ex = headX + side * 0.22f, ey = 0.38f;
      hx2 = headX + side * 0.17f, hy2 = 0.24f;
    }
    float dx = x - hx2, dy = y - hy2;
    if (dx * dx + dy * dy < 0.035f * 0.035f) return kSkin;  // the hand
    // Forearm before sleeve, so skin wins where they overlap at the elbow; both come before the
    // torso, so arms pass in front of it.
    if (segmentDistance(x, y, ex, ey, hx2, hy2) < thick * 0.85f) return kSkin;
    if (segmentDistance(x, y, sx, sy, ex, ey) < thick) return kShirt;
  }
  // Neck, then a torso with rounded shoulders, then the lap.
  if (std::fabs(x - headX) < 0.04f && y > 0.54f && y < 0.62f) return kSkin;
  float tx = std::fabs(x - headX);
  if (y > 0.16f && y < 0.58f) {
    float half = 0.17f;
    if (y > 0.5f) half -= (y - 0.5f) * 1.2f;  // the shoulders slope in
    if (tx < half) return kShirt;
  }
  if (y >= 0.0f && y <= 0.17f && tx < 0.16f) return kTrousers;
  return kNone;
}

}  // namespace

void drawCrowdSheet(Texture& t, int frameSize) {
  t.width = frameSize * 2;
  t.height = frameSize;
  t.rgba.assign(static_cast<std::size_t>(t.width) * t.height * 4, 0);
  constexpr int kSub = 3;  // samples a side: smooth edges at every size
  for (int py = 0; py < t.height; ++py)
    for (int px = 0; px < t.width; ++px) {
      const bool armsUp = px >= frameSize;
      const int fx = px % frameSize;
      float w[5] = {};
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          float x = (fx + (sx + 0.5f) / kSub) / frameSize;
          float y = (py + (sy + 0.5f) / kSub) / frameSize;
          // Each of the nine samples adds a ninth to its part. Six on the shirt and three on
          // nothing give red 170 and alpha 170; trousers count in alpha alone.
          w[figurePart(x, y, armsUp)] += 1.0f / (kSub * kSub);
        }
      std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(py) * t.width + px) * 4];
      auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
      p[0] = byte(w[kShirt]);
      p[1] = byte(w[kSkin]);
      p[2] = byte(w[kHair]);
      p[3] = byte(w[kShirt] + w[kSkin] + w[kHair] + w[kTrousers]);
    }
  ++t.version;
}

}  // namespace zd
