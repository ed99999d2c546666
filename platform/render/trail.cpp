#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"

namespace zd {

namespace {
constexpr std::size_t kMaxPoints = 256;
constexpr float kMinStep = 0.02f;  // metres between kept points
constexpr float kJump = 5.0f;      // a move this long in one frame is a teleport, not a flight
}  // namespace

// Room for the longest trail when the scene is built, not at the first shot.
Trail::Trail() { points.reserve(kMaxPoints); }

void Trail::lateUpdate() {
  if (time <= 0) {
    points.clear();
    return;
  }
  double now = Time::time;
  Vec3 p = object().position();
  if (!points.empty() && (points.back().pos - p).sqrLength() > kJump * kJump) points.clear();
  // Drop what has faded out; points are oldest first.
  std::size_t old = 0;
  while (old < points.size() && now - points[old].t > time) ++old;
  if (old > 0) points.erase(points.begin(), points.begin() + static_cast<long>(old));
  if (points.empty() || (points.back().pos - p).sqrLength() > kMinStep * kMinStep) {
    if (points.size() >= kMaxPoints) points.erase(points.begin());
    points.push_back({p, now});
  } else {
    points.back().t = now;  // resting: keep the head fresh instead of piling points
  }
}

}  // namespace zd
