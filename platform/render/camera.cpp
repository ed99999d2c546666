#include <algorithm>
#include <cmath>

#include "platform/core/screen.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace zd {

namespace {

float screenAspect() {
  return Screen::height > 0 ? static_cast<float>(Screen::width) / Screen::height : 1.0f;
}

// Capped, as a tall window would otherwise look through a fish-eye.
constexpr float kWidestVertical = 100.0f;

float verticalFov(float fov, float framedAspect) {
  const float aspect = screenAspect();
  if (aspect >= framedAspect || aspect <= 0) return fov;
  const float tanHalf = std::tan(fov * kDeg2Rad * 0.5f) * framedAspect / aspect;
  return std::max(fov, std::min(kWidestVertical, 2.0f * std::atan(tanHalf) / kDeg2Rad));
}

}  // namespace

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : all) {
    if (!c->isActiveAndEnabled() || !c->scene().open()) continue;
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

Camera::Camera() {
  if (all.capacity() < ++made_) all.reserve(made_ * 2);
}

Camera::~Camera() { --made_; }

void Camera::onEnable() {
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Camera::onDisable() { std::erase(all, this); }

Mat4 Camera::viewMatrix() const {
  // The world is left-handed (+z forward); GL's eye space looks down -z. Mirror z after
  // taking the camera's rigid transform out (its scale must not squash the view).
  Mat4 rigid = Mat4::trs(object().position(), object().rotation(), Vec3::one());
  Mat4 flip;
  flip.at(2, 2) = -1;
  return flip * rigid.inverse();
}

Mat4 Camera::projectionMatrix() const {
  return Mat4::perspective(verticalFov(fieldOfView, framedAspect), screenAspect(), nearClip, farClip);
}

float Camera::shownFieldOfView() const { return verticalFov(fieldOfView, framedAspect); }

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  Vec3 pos = object().position();
  Quat rot = object().rotation();
  Vec3 local = rot.inverse() * (world - pos);  // camera axes: x right, y up, z forward
  float tanHalf = std::tan(verticalFov(fieldOfView, framedAspect) * kDeg2Rad * 0.5f);
  float aspect = screenAspect();
  // Points behind the camera mirror through it, as a perspective divide does.
  float z = local.z;
  float d = std::fabs(z) > 1e-6f ? z : 1e-6f;
  float ndcX = local.x / (d * tanHalf * aspect);
  float ndcY = local.y / (d * tanHalf);
  return {(ndcX + 1) * 0.5f * Screen::width, (ndcY + 1) * 0.5f * Screen::height, z};
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  float w = Screen::width > 0 ? static_cast<float>(Screen::width) : 1.0f;
  float h = Screen::height > 0 ? static_cast<float>(Screen::height) : 1.0f;
  float ndcX = screen.x / w * 2 - 1;
  float ndcY = screen.y / h * 2 - 1;
  float tanHalf = std::tan(verticalFov(fieldOfView, framedAspect) * kDeg2Rad * 0.5f);
  Vec3 local{ndcX * screen.z * tanHalf * screenAspect(), ndcY * screen.z * tanHalf, screen.z};
  return object().position() + object().rotation() * local;
}

Camera::Ray Camera::screenPointToRay(Vec3 screen) const {
  Vec3 pos = object().position();
  Vec3 far = screenToWorldPoint({screen.x, screen.y, 1});
  Vec3 dir = (far - pos).normalized();
  // Starts on the near plane, like the pixel it comes through.
  Vec3 fwd = object().forward();
  float along = dot(dir, fwd);
  float t = along > 1e-6f ? nearClip / along : 0;
  return {pos + dir * t, dir};
}

}  // namespace zd
