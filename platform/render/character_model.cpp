#include "platform/render/character_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "platform/core/time.h"
#include "platform/render/assets.h"
#include "platform/render/procedural.h"
#include "platform/scene/object.h"

namespace zd {

namespace {

using Joints = CharacterModel::Joints;
using Limb = CharacterModel::Limb;

constexpr float kTau = 2 * kPi;
constexpr float kRunCadence = 1.5f;  // strides per second of posed(Run)

Material makeMaterial(Color c) {
  Material m;
  m.color = c;
  return m;
}
// Fallbacks for parts the scene leaves unset.
Material gShirt = makeMaterial(Color::rgb(235, 235, 235));
Material gShorts = makeMaterial(Color::rgb(40, 48, 80));
Material gBody = makeMaterial(Color::rgb(224, 172, 132));
Material gHair = makeMaterial(Color::rgb(58, 38, 22));
Material gShoes = makeMaterial(Color::rgb(28, 28, 30));
Material gSocks = makeMaterial(Color::rgb(240, 240, 240));
Material gEyes = makeMaterial(Color::rgb(22, 20, 24));

float smooth(float k) {
  k = std::clamp(k, 0.0f, 1.0f);
  return k * k * (3 - 2 * k);
}

Limb mix(const Limb& a, const Limb& b, float k) {
  return {lerpf(a.swing, b.swing, k), lerpf(a.raise, b.raise, k), lerpf(a.twist, b.twist, k)};
}

Joints mirror(Joints j) {
  j.lift.x = -j.lift.x;
  j.roll = -j.roll;
  j.turn = -j.turn;
  j.side = -j.side;
  j.twist = -j.twist;
  j.look = -j.look;
  std::swap(j.armL, j.armR);
  std::swap(j.legL, j.legR);
  std::swap(j.elbowL, j.elbowR);
  std::swap(j.kneeL, j.kneeR);
  for (Limb* l : {&j.armL, &j.armR, &j.legL, &j.legR}) l->twist = -l->twist;
  return j;
}

struct Key {
  float at;  // 0..1 of the state
  Joints j;
};

// Eased between keys; holds the last key after the end.
Joints track(std::initializer_list<Key> keys, float u) {
  const Key* prev = keys.begin();
  if (u <= prev->at) return prev->j;
  for (const Key* k = prev + 1; k != keys.end(); prev = k, ++k)
    if (u <= k->at)
      return CharacterModel::blend(prev->j, k->j, smooth((u - prev->at) / (k->at - prev->at)));
  return prev->j;
}

Joints rest() {
  Joints j;
  j.armL = j.armR = {2, 7, 0};
  j.elbowL = j.elbowR = 12;
  j.legL = j.legR = {0, 3, 0};
  j.kneeL = j.kneeR = 4;
  return j;
}

Joints idle(float t) {
  Joints j = rest();
  float b = std::sin(t * kTau * 0.3f);
  j.bend = 2 + 1.2f * b;
  j.lift.y = -0.006f * (1 + b);
  j.armL.raise += 1.5f * b;
  j.armR.raise += 1.5f * b;
  j.look = 5 * std::sin(t * 0.45f);
  j.twist = 2 * std::sin(t * 0.3f);
  return j;
}

Joints run(float t) {
  Joints j = rest();
  float ph = t * kRunCadence * kTau;
  float s = std::sin(ph), c = std::cos(ph);
  j.lean = 9;
  j.lift.y = 0.035f * std::fabs(c) - 0.02f;
  j.twist = -7 * s;
  j.legL = {38 * s, 2, 0};
  j.legR = {-38 * s, 2, 0};
  // A knee folds most while its leg swings forward under the body.
  j.kneeL = 12 + 70 * smooth(std::max(0.0f, c) * 1.2f) * (s > -0.3f ? 1.0f : 0.5f);
  j.kneeR = 12 + 70 * smooth(std::max(0.0f, -c) * 1.2f) * (s < 0.3f ? 1.0f : 0.5f);
  j.armL = {-42 * s, 12, 0};
  j.armR = {42 * s, 12, 0};
  j.elbowL = j.elbowR = 85;
  j.nod = -4;
  return j;
}

Joints kick(float u) {
  Joints a = rest();  // set
  Joints b = rest();  // wind-up: the kicking leg drawn back, the other arm out for balance
  b.lean = -4;
  b.turn = -8;
  b.legR = {-42, 6, 0};
  b.kneeR = 95;
  b.kneeL = 14;
  b.armL = {35, 48, 0};
  b.armR = {-30, 28, 0};
  b.elbowL = 25;
  Joints c = rest();  // contact and follow-through
  c.lean = -14;
  c.turn = 10;
  c.legR = {82, 4, 0};
  c.kneeR = 6;
  c.kneeL = 18;
  c.armL = {10, 65, 0};
  c.armR = {-45, 35, 0};
  c.elbowL = 15;
  c.lift.y = -0.03f;
  Joints d = rest();  // back on both feet
  d.legR = {10, 3, 0};
  d.kneeR = 15;
  return track({{0, a}, {0.3f, b}, {0.48f, c}, {0.62f, c}, {1, d}}, u);
}

// The right foot swings across the body from the right side.
Joints forehand(float u) {
  Joints a = rest();
  Joints b = rest();
  b.turn = 25;
  b.twist = 15;
  b.legR = {-20, 40, 0};
  b.kneeR = 70;
  b.kneeL = 18;
  b.armL = {20, 55, 0};
  b.armR = {-10, 45, 0};
  b.roll = -6;
  Joints c = rest();
  c.turn = -25;
  c.twist = -20;
  c.legR = {70, 25, -10};
  c.kneeR = 12;
  c.kneeL = 22;
  c.armL = {-10, 60, 0};
  c.armR = {30, 40, 0};
  c.roll = 8;
  c.lean = -6;
  return track({{0, a}, {0.3f, b}, {0.5f, c}, {0.65f, c}, {1, a}}, u);
}

Joints dive(float u) {
  Joints a = rest();
  Joints crouch = rest();
  crouch.lift.y = -0.16f;
  crouch.kneeL = crouch.kneeR = 60;
  crouch.legL.swing = crouch.legR.swing = 30;
  crouch.lean = 14;
  crouch.armL = crouch.armR = {30, 35, 0};
  crouch.elbowL = crouch.elbowR = 40;
  Joints up = rest();
  up.lift.y = 0.25f;
  up.armL = up.armR = {20, 168, 0};
  up.elbowL = up.elbowR = 8;
  up.kneeL = up.kneeR = 30;
  up.nod = -18;
  return track({{0, a}, {0.2f, crouch}, {0.45f, up}, {0.65f, up}, {1, a}}, u);
}

// To the keeper's own left (-x). Only the limbs: the keeper's component flies and rolls the
// object itself, so the arms reach past the head along the body and the legs trail.
Joints diveLeft(float u) {
  Joints a = rest();
  Joints load = rest();
  load.lift.y = -0.08f;
  load.kneeL = load.kneeR = 42;
  load.legL.swing = load.legR.swing = 20;
  load.lean = 8;
  load.armL = load.armR = {25, 45, 0};
  load.elbowL = load.elbowR = 35;
  Joints fly = rest();
  fly.side = -12;
  fly.armL = {8, 176, 0};
  fly.armR = {14, 152, 0};
  fly.elbowL = fly.elbowR = 6;
  fly.legL = {6, 10, 0};
  fly.legR = {-8, 26, 0};
  fly.kneeL = 14;
  fly.kneeR = 32;
  fly.nod = -8;
  fly.look = -20;
  return track({{0, a}, {0.12f, load}, {0.4f, fly}, {1, fly}}, u);
}

Joints celebrate(float t) {
  Joints j = rest();
  float jump = std::fabs(std::sin(t * kTau * 0.9f));
  float wave = std::sin(t * kTau * 1.8f);
  j.lift.y = 0.2f * jump;
  j.kneeL = j.kneeR = 8 + 30 * (1 - jump);
  j.legL.swing = j.legR.swing = 10 * (1 - jump);
  j.armL = {12, 150 + 14 * wave, 0};
  j.armR = {12, 150 - 14 * wave, 0};
  j.elbowL = j.elbowR = 22;
  j.nod = -14;
  j.lean = -4;
  return j;
}

Joints sad(float t) {
  Joints j = rest();
  j.nod = 32;
  j.bend = 18;
  j.lift.y = -0.03f;
  j.armL = {10, 3, 0};
  j.armR = {10, 3, 0};
  j.elbowL = j.elbowR = 8;
  j.kneeL = j.kneeR = 10;
  j.twist = 5 * std::sin(t * 0.8f);
  j.look = 8 * std::sin(t * 0.5f);
  return j;
}

// A show-off for the selection screen: a fist pumped high, the other hand on the hip.
Joints select(float t) {
  Joints j = rest();
  float pump = std::sin(t * kTau * 1.1f);
  j.armR = {20, 150 + 10 * pump, 0};
  j.elbowR = 45 + 25 * pump;
  j.armL = {-10, 38, 0};
  j.elbowL = 95;
  j.turn = 12 * std::sin(t * 0.9f);
  j.lift.y = 0.02f * std::fabs(pump);
  j.legL = {0, 7, 0};
  j.legR = {0, 7, 0};
  j.nod = -6;
  j.side = 4;
  return j;
}

Quat qx(float d) { return Quat::axisAngle(Vec3::right(), d); }
Quat qy(float d) { return Quat::axisAngle(Vec3::up(), d); }
Quat qz(float d) { return Quat::axisAngle(Vec3::forward(), d); }

// Swing turns a hanging limb forward; raise turns it outwards (to +x on the right side).
Quat limbRotation(const Limb& l, bool right) {
  return qz(right ? l.raise : -l.raise) * qx(-l.swing) * qy(l.twist);
}

Mat4 at(Vec3 t, Quat r = Quat::identity()) { return Mat4::trs(t, r, Vec3::one()); }

}  // namespace

Joints CharacterModel::blend(const Joints& a, const Joints& b, float k) {
  Joints j;
  j.lift = lerp(a.lift, b.lift, k);
  j.lean = lerpf(a.lean, b.lean, k);
  j.roll = lerpf(a.roll, b.roll, k);
  j.turn = lerpf(a.turn, b.turn, k);
  j.bend = lerpf(a.bend, b.bend, k);
  j.side = lerpf(a.side, b.side, k);
  j.twist = lerpf(a.twist, b.twist, k);
  j.nod = lerpf(a.nod, b.nod, k);
  j.look = lerpf(a.look, b.look, k);
  j.armL = mix(a.armL, b.armL, k);
  j.armR = mix(a.armR, b.armR, k);
  j.legL = mix(a.legL, b.legL, k);
  j.legR = mix(a.legR, b.legR, k);
  j.elbowL = lerpf(a.elbowL, b.elbowL, k);
  j.elbowR = lerpf(a.elbowR, b.elbowR, k);
  j.kneeL = lerpf(a.kneeL, b.kneeL, k);
  j.kneeR = lerpf(a.kneeR, b.kneeR, k);
  return j;
}

Joints CharacterModel::posed(Pose pose, float time, float length) {
  float u = length > 1e-4f ? time / length : 1.0f;
  switch (pose) {
    case Pose::Idle:
      return idle(time);
    case Pose::Run:
      return run(time);
    case Pose::Kick:
      return kick(u);
    case Pose::Forehand:
      return forehand(u);
    case Pose::Backhand:
      return mirror(forehand(u));
    case Pose::Dive:
      return dive(u);
    case Pose::DiveLeft:
      return diveLeft(u);
    case Pose::DiveRight:
      return mirror(diveLeft(u));
    case Pose::Celebrate:
      return celebrate(time);
    case Pose::Sad:
      return sad(time);
    case Pose::Select:
      return select(time);
  }
  return rest();
}

namespace {
// Shared by every figure's bounds; awake makes room for the largest.
std::vector<MeshDraw>& boundsParts() {
  static std::vector<MeshDraw> parts;
  return parts;
}
}  // namespace

void CharacterModel::awake() {
  if (!animator) animator = object().getComponent<Animator>();
  current_ = from_ = idle(0);
  // Room for bounds() now, while the scene is built: a win frames the figure by them.
  std::vector<MeshDraw>& parts = boundsParts();
  parts.clear();
  appendMeshes(parts);
  parts.clear();
}

void CharacterModel::lateUpdate() { refresh(); }

void CharacterModel::refresh() {
  const float dt = Time::deltaTime;
  Vec3 p = object().position();
  if (havePos_ && dt > 0) {
    Vec3 d = p - lastPos_;
    d.y = 0;
    float v = d.length() / dt;
    if (v > 25) v = 0;  // a teleport, not a sprint
    speed_ += (v - speed_) * std::min(1.0f, dt * 10);
  }
  lastPos_ = p;
  havePos_ = true;

  Pose target = Pose::Idle;
  bool fromAnimator = animator && animator->isActiveAndEnabled();
  float stateTime = 0, length = 0.6f;
  if (fromAnimator) {
    target = animator->pose();
    stateTime = animator->stateTime();
    length = animator->stateLength;
  }
  bool autoRun = runWhenMoving && target == Pose::Idle && speed_ > 0.5f;
  if (autoRun) target = Pose::Run;
  float cadence = autoRun ? std::clamp(0.7f + 0.22f * speed_, 1.0f, 2.1f) : kRunCadence;
  runPhase_ += dt * cadence;

  // A one-shot state played again restarts from its first key.
  bool restarted = fromAnimator && target == pose_ && stateTime + 1e-4f < lastStateTime_;
  if (target != pose_ || restarted) {
    from_ = current_;
    blendClock_ = 0;
    pose_ = target;
    poseClock_ = 0;
  }
  poseClock_ = fromAnimator && !autoRun ? stateTime : poseClock_ + dt;
  lastStateTime_ = stateTime;
  blendClock_ += dt;

  float t = pose_ == Pose::Run ? runPhase_ / kRunCadence : poseClock_;
  Joints want = posed(pose_, t, length);
  float k = blendTime > 0 ? smooth(blendClock_ / blendTime) : 1.0f;
  current_ = k >= 1 ? want : blend(from_, want, k);
}

void CharacterModel::appendMeshes(std::vector<MeshDraw>& out) {
  const Joints& j = current_;
  const float k = height / 1.8f;
  auto part = [&](const Mat4& frame, MeshKind mesh, const Material* m, Vec3 centre, Vec3 size,
                  Quat turn = Quat::identity()) {
    MeshDraw d;
    d.mesh = mesh;
    d.material = m;
    d.model = frame * Mat4::trs(centre * k, turn, size * k);
    out.push_back(d);
  };
  const Material* shirt = skin ? skin : &gShirt;
  const bool kitTexture = shirt->mainTexture != nullptr;
  // A part of the kit: the band of the skin's texture that dresses it, or the part's own
  // material when the scene gives one (a silhouette, a plain colour).
  auto kitPart = [&](const Mat4& frame, MeshKind mesh, const Material* own, procedural::KitBand b,
                     Vec3 centre, Vec3 size) {
    part(frame, mesh, own ? own : shirt, centre, size);
    if (own || !kitTexture) return;
    // A texel inside the band's edges, so filtering never reaches the next band.
    const float pad = 1.5f / 256;
    out.back().uvScale = {1, b.v1 - b.v0 - 2 * pad};
    out.back().uvOffset = {0, b.v0 + pad};
  };
  // One texel of the kit for a small part (a collar, a cuff), with no pattern to stretch.
  auto kitTexel = [&](const Mat4& frame, MeshKind mesh, procedural::KitBand b, float w,
                      Vec3 centre, Vec3 size, Quat turn = Quat::identity()) {
    part(frame, mesh, shirt, centre, size, turn);
    out.back().uvScale = {0, 0};
    out.back().uvOffset = {0.25f, b.v0 + w * (b.v1 - b.v0)};
  };
  const Material* skinTone = body ? body : &gBody;
  const Material* hairMat = hair ? hair : &gHair;
  const Material* shoeMat = shoes ? shoes : &gShoes;
  // Shorts and socks come from the kit unless the scene dresses them apart.
  const Material* pants = shorts ? shorts : kitTexture ? nullptr : &gShorts;
  const Material* sockMat = socks ? socks : kitTexture ? nullptr : &gSocks;
  using procedural::kKitShirt, procedural::kKitShorts, procedural::kKitSleeves,
      procedural::kKitSocks;

  Mat4 world = object().worldMatrix();
  Quat bodyTurn = qy(j.turn) * qz(-j.roll) * qx(j.lean);
  Mat4 pelvis = world * at((j.lift + Vec3{0, 0.95f, 0}) * k, bodyTurn);
  Mat4 spine = pelvis * at({}, qy(j.twist) * qz(-j.side) * qx(j.bend));

  kitPart(pelvis, MeshKind::Cylinder, pants, kKitShorts, {0, -0.04f, 0}, {0.36f, 0.24f, 0.25f});

  // Capsules keep to a few shapes (limbs three times as long as wide, socks, sleeves and the
  // shoulders two and a half), so the parts of one material draw together.
  for (int s = -1; s <= 1; s += 2) {
    bool right = s > 0;
    const Limb& leg = right ? j.legR : j.legL;
    float knee = right ? j.kneeR : j.kneeL;
    Mat4 hip = pelvis * at(Vec3{0.1f * s, -0.06f, 0} * k, limbRotation(leg, right));
    part(hip, MeshKind::Capsule, skinTone, {0, -0.21f, 0}, {0.16f, 0.48f, 0.16f});
    kitPart(hip, MeshKind::Cylinder, pants, kKitShorts, {0, -0.1f, 0}, {0.2f, 0.22f, 0.2f});
    Mat4 shin = hip * at(Vec3{0, -0.41f, 0} * k, qx(knee));
    part(shin, MeshKind::Capsule, skinTone, {0, -0.19f, 0}, {0.125f, 0.375f, 0.125f});
    // Long socks over the calf, up to just under the knee.
    kitPart(shin, MeshKind::Capsule, sockMat, kKitSocks, {0, -0.215f, -0.005f},
            {0.14f, 0.35f, 0.14f});
    // The foot keeps closer to flat than the shin: a boot with a rounded toe.
    Mat4 foot = shin * at(Vec3{0, -0.41f, 0} * k, qx(0.6f * (leg.swing - knee)));
    part(foot, MeshKind::Sphere, shoeMat, {0, -0.02f, 0.05f}, {0.125f, 0.12f, 0.29f});
  }

  // The trunk, and a bar across the shoulders that makes them broader than the waist.
  kitPart(spine, MeshKind::Capsule, nullptr, kKitShirt, {0, 0.27f, 0}, {0.35f, 0.6f, 0.235f});
  kitTexel(spine, MeshKind::Capsule, kKitShirt, 0.7f, {0, 0.45f, -0.005f}, {0.18f, 0.45f, 0.18f},
           qz(90));
  kitTexel(spine, MeshKind::Cylinder, kKitShirt, 0.98f, {0, 0.535f, 0.005f}, {0.17f, 0.05f, 0.16f});
  part(spine, MeshKind::Cylinder, skinTone, {0, 0.58f, 0}, {0.11f, 0.1f, 0.11f});

  Mat4 head = spine * at(Vec3{0, 0.6f, 0} * k, qy(j.look) * qx(j.nod));
  part(head, MeshKind::Sphere, skinTone, {0, 0.13f, 0.01f}, {0.21f, 0.25f, 0.235f});
  part(head, MeshKind::Sphere, skinTone, {0, 0.128f, 0.124f}, {0.032f, 0.045f, 0.04f});  // nose
  for (int s = -1; s <= 1; s += 2) {
    const float x = static_cast<float>(s);
    part(head, MeshKind::Sphere, skinTone, {0.105f * x, 0.13f, 0}, {0.035f, 0.06f, 0.04f});
    part(head, MeshKind::Sphere, &gEyes, {0.045f * x, 0.145f, 0.112f}, {0.03f, 0.034f, 0.02f});
  }
  // The hair: a cap over the crown, shaped by the style.
  switch (hairStyle) {
    case Hair::Short:
      part(head, MeshKind::Sphere, hairMat, {0, 0.172f, -0.006f}, {0.226f, 0.2f, 0.246f});
      break;
    case Hair::Quiff:
      part(head, MeshKind::Sphere, hairMat, {0, 0.172f, -0.006f}, {0.226f, 0.2f, 0.246f});
      part(head, MeshKind::Sphere, hairMat, {0, 0.245f, 0.06f}, {0.16f, 0.09f, 0.14f});
      break;
    case Hair::Curly:
      part(head, MeshKind::Sphere, hairMat, {0, 0.19f, -0.02f}, {0.27f, 0.24f, 0.28f});
      break;
    case Hair::Ponytail:
      part(head, MeshKind::Sphere, hairMat, {0, 0.172f, -0.006f}, {0.226f, 0.2f, 0.246f});
      part(head, MeshKind::Capsule, hairMat, {0, 0.06f, -0.13f}, {0.07f, 0.21f, 0.07f});
      break;
    case Hair::Buzz:
      part(head, MeshKind::Sphere, hairMat, {0, 0.15f, -0.008f}, {0.216f, 0.215f, 0.236f});
      break;
    case Hair::Mohawk:
      part(head, MeshKind::Sphere, hairMat, {0, 0.15f, -0.008f}, {0.216f, 0.215f, 0.236f});
      part(head, MeshKind::Capsule, hairMat, {0, 0.255f, -0.01f}, {0.05f, 0.07f, 0.22f});
      break;
  }

  for (int s = -1; s <= 1; s += 2) {
    bool right = s > 0;
    const Limb& arm = right ? j.armR : j.armL;
    float elbow = right ? j.elbowR : j.elbowL;
    Mat4 shoulder = spine * at(Vec3{0.235f * s, 0.47f, 0} * k, limbRotation(arm, right));
    kitPart(shoulder, MeshKind::Sphere, nullptr, kKitSleeves, {0, -0.01f, 0}, {0.15f, 0.15f, 0.15f});
    // Keepers wear long sleeves: no cuff half way down and no bare arm.
    if (gloves) {
      kitTexel(shoulder, MeshKind::Capsule, kKitSleeves, 0.6f, {0, -0.13f, 0}, {0.1f, 0.3f, 0.1f});
      kitTexel(shoulder, MeshKind::Cylinder, kKitSleeves, 0.6f, {0, -0.085f, 0},
               {0.14f, 0.2f, 0.14f});
    } else {
      part(shoulder, MeshKind::Capsule, skinTone, {0, -0.13f, 0}, {0.1f, 0.3f, 0.1f});
      kitPart(shoulder, MeshKind::Cylinder, nullptr, kKitSleeves, {0, -0.085f, 0},
              {0.14f, 0.2f, 0.14f});
    }
    Mat4 forearm = shoulder * at(Vec3{0, -0.27f, 0} * k, qx(-elbow));
    if (gloves)
      kitPart(forearm, MeshKind::Capsule, nullptr, kKitSleeves, {0, -0.12f, 0},
              {0.12f, 0.3f, 0.12f});
    else
      part(forearm, MeshKind::Capsule, skinTone, {0, -0.12f, 0}, {0.093f, 0.28f, 0.093f});
    if (gloves) {
      part(forearm, MeshKind::Sphere, gloves, {0, -0.29f, 0}, {0.14f, 0.15f, 0.1f});
    } else {
      part(forearm, MeshKind::Sphere, skinTone, {0, -0.27f, 0}, {0.09f, 0.11f, 0.09f});
    }
  }

  if (number > 0) {
    // Looked up every frame (a short name, no allocation), so a cleared registry never
    // leaves a dangling material here; the texture is painted once per number.
    char name[16];
    std::snprintf(name, sizeof name, "cm.num.%d", number % 1000);
    Material* numberMat = &Assets::material(name);
    if (!numberMat->mainTexture) {
      Texture& tex = Assets::texture(
          name, [n = number % 1000](Texture& t) { procedural::numberDecal(t, Color::white(), n); });
      numberMat->mainTexture = &tex;
    }
    // Dark digits on light shirts, white on dark ones.
    float lum = 0.3f * shirt->color.r + 0.59f * shirt->color.g + 0.11f * shirt->color.b;
    part(spine, MeshKind::Quad, numberMat, {0, 0.36f, -0.136f}, {0.18f, 0.18f, 1});
    out.back().tint = lum > 0.55f ? Color::rgb(25, 25, 35) : Color::white();
  }
}

bool CharacterModel::bounds(Vec3& lo, Vec3& hi) {
  std::vector<MeshDraw>& parts = boundsParts();
  parts.clear();
  appendMeshes(parts);
  if (parts.empty()) return false;
  lo = {1e9f, 1e9f, 1e9f};
  hi = -lo;
  for (const MeshDraw& d : parts)
    for (int c = 0; c < 8; ++c) {
      Vec3 p = d.model.transformPoint(
          {c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f});
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  return true;
}

bool CharacterModel::shadowBlob(Vec3& centre, float& radius) {
  const float k = height / 1.8f;
  Mat4 world = object().worldMatrix();
  centre = world.transformPoint(Vec3{current_.lift.x, 0, current_.lift.z} * k);
  Vec3 s = object().lossyScale();
  radius = 0.34f * k * std::max(std::fabs(s.x), std::fabs(s.z));
  return true;
}

}  // namespace zd
