#include "platform/render/framing.h"

#include <algorithm>
#include <cmath>

#include "platform/core/screen.h"
#include "platform/scene/object.h"

namespace zd {

void frameFigure(Camera& cam, Vec3 centre, float height, float radius, Vec3 from,
                 ScreenArea area, float fill) {
  const float w = static_cast<float>(std::max(Screen::width, 1));
  const float h = static_cast<float>(std::max(Screen::height, 1));
  const float tanV = std::tan(cam.shownFieldOfView() * kDeg2Rad * 0.5f);
  const float tanH = tanV * w / h;
  const float ndcX = area.left + area.right - 1, ndcY = area.bottom + area.top - 1;
  const float midX = (area.left + area.right) * 0.5f, midY = (area.bottom + area.top) * 0.5f;
  const float halfX = std::max(area.right - area.left, 0.05f) * 0.5f * fill;
  const float halfY = std::max(area.top - area.bottom, 0.05f) * 0.5f * fill;
  const Vec3 back = from.normalized();
  Object& o = cam.object();
  auto place = [&](float d) {
    o.setPosition(centre + back * d);
    o.lookAt(centre);
    // Slide in the view's own plane so the centre shows at the area's middle.
    o.setPosition(o.position() - o.right() * (ndcX * d * tanH) - o.up() * (ndcY * d * tanV));
  };
  // The figure as an upright cylinder about its middle: whichever way an orbit turns the
  // camera about the vertical, the figure stays inside it.
  auto fits = [&] {
    for (int k = 0; k < 16; ++k) {
      const float a = static_cast<float>(k / 2) * (kPi / 4);
      const Vec3 p = centre + Vec3{radius * std::cos(a), (k % 2 ? 0.5f : -0.5f) * height,
                                   radius * std::sin(a)};
      const Vec3 s = cam.worldToScreenPoint(p);
      if (s.z <= cam.nearClip) return false;
      if (std::fabs(s.x / w - midX) > halfX || std::fabs(s.y / h - midY) > halfY) return false;
    }
    return true;
  };
  float near = radius + cam.nearClip, far = 200;
  place(far);
  if (!fits()) return;  // nothing fits: stay far, looking at it
  for (int i = 0; i < 24; ++i) {
    const float mid = 0.5f * (near + far);
    place(mid);
    (fits() ? far : near) = mid;
  }
  place(far);
}

void FrameOnSwitch::lateUpdate() {
  const bool on = view && view->isActiveAndEnabled();
  if (!on) {
    framed_ = false;
    return;
  }
  if (!figure) return;
  const Vec3 at = figure->object().position();
  if (framed_) {
    // A figure still walking after the whistle takes the camera along, so the orbit about it
    // keeps its distance.
    view->object().setPosition(view->object().position() + (at - followed_));
    followed_ = at;
    return;
  }
  framed_ = true;
  followed_ = at;
  Vec3 lo, hi;
  if (!figure->bounds(lo, hi)) return;
  const Vec3 centre = (lo + hi) * 0.5f;
  // The orbit turns about the vertical, so the reach counts whichever way the figure lies.
  // Room for a stride or a kick too: a figure that runs on after the whistle reaches further
  // than it stands.
  const float radius =
      std::max(0.5f * std::sqrt((hi.x - lo.x) * (hi.x - lo.x) + (hi.z - lo.z) * (hi.z - lo.z)),
               0.45f * (hi.y - lo.y));
  Vec3 flat{side.x, 0, side.z};
  if (flat.sqrLength() < 1e-8f) flat = Vec3::forward();
  flat = Quat::axisAngle(Vec3::up(), sweepStart) * flat.normalized();
  const float e = elevation * kDeg2Rad;
  const Vec3 from = flat * std::cos(e) + Vec3::up() * std::sin(e);
  frameFigure(*view, centre, hi.y - lo.y, radius, from, area ? area() : ScreenArea{}, fill);
}

void HideFromInside::lateUpdate() {
  const Camera* cam = Camera::main();
  bool inside = false;
  if (cam) {
    const Vec3 p = cam->object().position();
    inside = p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
             p.z <= max.z;
  }
  if (!inside) {
    show();
    return;
  }
  if (!hidden_.empty()) return;
  for (Object* o : parts)
    if (o && o->meshVisible) {
      o->meshVisible = false;
      hidden_.push_back(o);
    }
}

void HideFromInside::onDisable() { show(); }

void HideFromInside::show() {
  for (Object* o : hidden_)
    if (!o->destroyed()) o->meshVisible = true;
  hidden_.clear();
}

}  // namespace zd
