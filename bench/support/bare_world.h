#pragma once
// The bodies of a real match, stepped again in a bare Bullet world with nothing of ours around
// it. BodyRecorder hangs on a match's physics steps and notes, per step, which colliders are in
// the world, where the moving ones stand and every time the game put a dynamic body somewhere
// or gave it a new velocity (a kick, a reset). BareWorld builds the same shapes, masses,
// materials, collision groups and continuous-collision settings as platform/physics does, and
// replays those notes: the bodies the game moves are moved the same way, the rest is Bullet's.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bench/support/clocks.h"
#include "bench/support/match_run.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_setup.h"
#include "platform/physics/physics.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"

namespace zd::bench {

enum class MirrorKind : std::uint8_t { Static, Kinematic, Dynamic };

struct MirrorBody {
  ColliderShape shape = ColliderShape::Box;
  Vec3 half;                     // box half extents
  float radius = 0, height = 0;  // sphere, capsule (cylinder part)
  float margin = 0.04f;
  float inner = 0;  // largest sphere inside, for the continuous-collision settings
  bool trigger = false;
  float restitution = 0, friction = 0.6f;
  int objectId = 0;  // colliders of one object never meet
  // Of the Rigidbody, when it moves this collider.
  float mass = 1, drag = 0, angularDrag = 0.05f;
  bool useGravity = true, continuous = false, freezeRotation = false;
  bool moves = false;  // a collider without body that the game moved: kinematic throughout
};

struct BodyState {
  Vec3 pos;
  Quat rot;
  Vec3 vel, ang;
};

struct StepNote {
  enum Kind : std::uint8_t {
    Add,
    Remove,
    Pose,
    State,
    BecomeStatic,
    BecomeKinematic,
    BecomeDynamic
  };
  int body = 0;
  Kind kind = Pose;
  BodyState s;
};

struct Recording {
  std::vector<MirrorBody> bodies;
  std::vector<float> dt;
  std::vector<long> frame;         // the frame each step ran in
  std::vector<std::size_t> first;  // first note of each step; notes of step i end at first[i+1]
  std::vector<StepNote> notes;
  long interventions = 0;  // dynamic bodies placed or pushed by the game
  int maxInWorld = 0;
  // Where the dynamic bodies ended each step in the match, to see how far the bare world drifts.
  std::vector<std::size_t> firstAfter;
  std::vector<std::pair<int, Vec3>> after;
};

namespace detail {

inline bool near(Vec3 a, Vec3 b, float tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}
inline bool near(Quat a, Quat b, float tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
         std::fabs(a.z - b.z) <= tol && std::fabs(a.w - b.w) <= tol;
}
inline Vec3 absv(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace detail

// Records a match's bodies step by step. Hang it on before the first frame.
class BodyRecorder {
 public:
  explicit BodyRecorder(MatchRun& run) : run_(run) {
    run.world().before = [this](float dt) { before(dt); };
    run.world().after = [this](float) { after(); };
  }
  ~BodyRecorder() {
    run_.world().before = nullptr;
    run_.world().after = nullptr;
  }
  Recording& recording() { return rec_; }

 private:
  struct Live {
    int body = -1;
    Collider* collider = nullptr;
    Object* object = nullptr;
    Rigidbody* rb = nullptr;
    MirrorKind kind = MirrorKind::Static;
    Vec3 offset;
    BodyState last;  // pose as last noted; for dynamic bodies, the state after the last step
    long seenStep = -1;
  };

  static Rigidbody* bodyOf(Object& o) {
    for (const auto& c : o.components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->handle) return rb;
    return nullptr;
  }
  // The collider a Rigidbody moves: its object's first solid one in the world, else the first
  // trigger (as platform/physics assigns it).
  static Collider* movedBy(Object& o) {
    Collider* trigger = nullptr;
    for (const auto& c : o.components()) {
      auto* col = dynamic_cast<Collider*>(c.get());
      if (!col || !col->handle) continue;
      if (!col->isTrigger) return col;
      if (!trigger) trigger = col;
    }
    return trigger;
  }

  int objectIdOf(Object* o) {
    auto [it, fresh] = objectIds_.try_emplace(o, static_cast<int>(objectIds_.size()) + 1);
    return it->second;
  }

  MirrorBody mirror(const Collider& c, Object& o, Vec3& offset) {
    MirrorBody m;
    Vec3 ls = o.lossyScale(), s = detail::absv(ls);
    offset = scale(c.center, ls);
    m.shape = c.shape;
    m.trigger = c.isTrigger;
    m.restitution = c.material.bounciness;
    m.friction = c.material.friction;
    m.objectId = objectIdOf(&o);
    switch (c.shape) {
      case ColliderShape::Box: {
        Vec3 h = detail::absv(scale(c.size, s)) * 0.5f;
        h = {std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)};
        m.half = h;
        m.inner = std::min({h.x, h.y, h.z});
        m.margin = std::min(0.04f, m.inner * 0.25f);
        break;
      }
      case ColliderShape::Sphere:
        m.radius = std::max(std::fabs(c.radius) * std::max({s.x, s.y, s.z}), 1e-4f);
        m.inner = m.radius;
        break;
      case ColliderShape::Capsule:
        m.radius = std::max(std::fabs(c.radius) * std::max(s.x, s.z), 1e-4f);
        m.height = std::max(0.0f, std::fabs(c.height) * s.y - 2 * m.radius);
        m.inner = m.radius;
        break;
    }
    return m;
  }

  void note(int body, StepNote::Kind k, const BodyState& s = {}) {
    rec_.notes.push_back({body, k, s});
  }

  void before(float dt) {
    long step = static_cast<long>(rec_.dt.size());
    rec_.dt.push_back(dt);
    rec_.frame.push_back(Time::frameCount);
    rec_.first.push_back(rec_.notes.size());
    int inWorld = 0;
    for (const auto& scene : run_.runtime().scenes().openScenes()) {
      for (const auto& op : scene->objects()) {
        Object& o = *op;
        if (o.destroyed()) continue;
        Rigidbody* rb = nullptr;
        Collider* moved = nullptr;
        bool looked = false;
        for (const auto& comp : o.components()) {
          auto* c = dynamic_cast<Collider*>(comp.get());
          if (!c || !c->handle) continue;
          if (!looked) {
            rb = bodyOf(o);
            moved = rb ? movedBy(o) : nullptr;
            looked = true;
          }
          ++inWorld;
          bool isBody = rb && c == moved;
          MirrorKind kind = !isBody           ? MirrorKind::Static
                            : rb->isKinematic ? MirrorKind::Kinematic
                                              : MirrorKind::Dynamic;
          Live& l = live_[c];
          bool fresh = l.collider != c || l.object != &o || l.seenStep < step - 1;
          if (fresh) {
            l = Live{};
            l.collider = c;
            l.object = &o;
            l.body = static_cast<int>(rec_.bodies.size());
            rec_.bodies.push_back(mirror(*c, o, l.offset));
            l.kind = kind;
          }
          l.seenStep = step;
          l.rb = isBody ? rb : nullptr;
          if (l.rb) {
            MirrorBody& m = rec_.bodies[l.body];  // the body's settings as they are now
            m.mass = rb->mass;
            m.drag = rb->drag;
            m.angularDrag = rb->angularDrag;
            m.useGravity = rb->useGravity;
            m.continuous = rb->continuous;
            m.freezeRotation = rb->freezeRotation;
          }
          BodyState now;
          now.rot = o.rotation();
          now.pos = o.position() + now.rot * l.offset;
          if (l.rb) {
            now.vel = l.rb->velocity();
            now.ang = l.rb->angularVelocity();
          }
          if (fresh) {
            note(l.body, StepNote::Add, now);
            if (kind != MirrorKind::Static)
              note(
                  l.body,
                  kind == MirrorKind::Dynamic ? StepNote::BecomeDynamic : StepNote::BecomeKinematic,
                  now);
            l.last = now;
            continue;
          }
          if (kind != l.kind) {
            note(l.body,
                 kind == MirrorKind::Dynamic     ? StepNote::BecomeDynamic
                 : kind == MirrorKind::Kinematic ? StepNote::BecomeKinematic
                                                 : StepNote::BecomeStatic,
                 now);
            l.kind = kind;
            l.last = now;
            continue;
          }
          bool placed = !detail::near(now.pos, l.last.pos, 1e-4f) ||
                        !detail::near(now.rot, l.last.rot, 1e-4f);
          if (kind == MirrorKind::Dynamic) {
            if (placed || !detail::near(now.vel, l.last.vel, 1e-3f) ||
                !detail::near(now.ang, l.last.ang, 1e-2f)) {
              note(l.body, StepNote::State, now);
              ++rec_.interventions;
            }
          } else if (placed) {
            if (kind == MirrorKind::Static) rec_.bodies[l.body].moves = true;
            note(l.body, StepNote::Pose, now);
            l.last = now;
          }
        }
      }
    }
    // Whoever was in the world last step and is not now has left it.
    for (auto it = live_.begin(); it != live_.end();) {
      if (it->second.seenStep == step - 1) {
        note(it->second.body, StepNote::Remove);
        it = live_.erase(it);
      } else if (it->second.seenStep < step - 1) {
        it = live_.erase(it);
      } else {
        ++it;
      }
    }
    rec_.maxInWorld = std::max(rec_.maxInWorld, inWorld);
  }

  void after() {
    rec_.firstAfter.push_back(rec_.after.size());
    for (auto& [c, l] : live_) {
      if (l.kind != MirrorKind::Dynamic || !l.rb) continue;
      l.last.rot = l.object->rotation();
      l.last.pos = l.object->position() + l.last.rot * l.offset;
      l.last.vel = l.rb->velocity();
      l.last.ang = l.rb->angularVelocity();
      rec_.after.emplace_back(l.body, l.last.pos);
    }
  }

  MatchRun& run_;
  Recording rec_;
  std::unordered_map<Collider*, Live> live_;
  std::unordered_map<Object*, int> objectIds_;
};

// A Bullet world with our collision algorithms, contact settings and bounce (bullet_setup.h),
// without the layer that keeps it in step with the scene.
class BareWorld {
 public:
  explicit BareWorld(const Recording& rec) : rec_(rec) {
    world_ = std::make_unique<ZdDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
    makePairRoom(*world_->getPairCache());
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    configureWorld(*world_);
    world_->setGravity(btVector3(Physics::gravity.x, Physics::gravity.y, Physics::gravity.z));
    bodies_.resize(rec.bodies.size());
  }
  ~BareWorld() {
    for (auto& b : bodies_)
      if (b.body && b.body->isInWorld()) world_->removeRigidBody(b.body.get());
  }
  BareWorld(const BareWorld&) = delete;
  BareWorld& operator=(const BareWorld&) = delete;

  std::size_t steps() const { return rec_.dt.size(); }
  // Applies the notes of step i and steps once.
  void step(std::size_t i) {
    std::size_t end = i + 1 < rec_.first.size() ? rec_.first[i + 1] : rec_.notes.size();
    for (std::size_t n = rec_.first[i]; n < end; ++n) apply(rec_.notes[n]);
    float dt = rec_.dt[i];
    world_->stepSimulation(dt, 0, dt);
  }
  int objectCount() const { return world_->getNumCollisionObjects(); }
  // After step i: the largest distance between a dynamic body here and in the match.
  float drift(std::size_t i) const {
    std::size_t end = i + 1 < rec_.firstAfter.size() ? rec_.firstAfter[i + 1] : rec_.after.size();
    float worst = 0;
    for (std::size_t n = rec_.firstAfter[i]; n < end; ++n) {
      const Body& b = bodies_[rec_.after[n].first];
      if (!b.body || b.kind != MirrorKind::Dynamic) continue;
      const btVector3& p = b.body->getWorldTransform().getOrigin();
      Vec3 d = Vec3{p.x(), p.y(), p.z()} - rec_.after[n].second;
      worst = std::max(worst, d.length());
    }
    return worst;
  }

 private:
  struct Body {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> body;
    MirrorKind kind = MirrorKind::Static;
  };

  // Same-object pairs are dropped, as platform/physics drops them.
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
      if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
      auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
      return a->getUserIndex() != b->getUserIndex();
    }
  };

  static btTransform transformOf(const BodyState& s) {
    return btTransform(btQuaternion(s.rot.x, s.rot.y, s.rot.z, s.rot.w),
                       btVector3(s.pos.x, s.pos.y, s.pos.z));
  }
  static float damping(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    float keep = std::max(0.0f, 1.0f - drag * dt);
    return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
  }

  void build(int index, MirrorKind kind, const BodyState& s) {
    const MirrorBody& m = rec_.bodies[index];
    Body& b = bodies_[index];
    if (b.body && b.body->isInWorld()) world_->removeRigidBody(b.body.get());
    b.body.reset();
    if (!b.shape) {
      switch (m.shape) {
        case ColliderShape::Box: {
          auto box = std::make_unique<btBoxShape>(btVector3(m.half.x, m.half.y, m.half.z));
          box->setMargin(m.margin);
          b.shape = std::move(box);
          break;
        }
        case ColliderShape::Sphere:
          b.shape = std::make_unique<btSphereShape>(m.radius);
          break;
        case ColliderShape::Capsule:
          b.shape = std::make_unique<btCapsuleShape>(m.radius, m.height);
          break;
      }
    }
    if (kind == MirrorKind::Static && m.moves) kind = MirrorKind::Kinematic;
    b.kind = kind;
    btScalar mass = kind == MirrorKind::Dynamic ? std::max(m.mass, 1e-4f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (mass > 0) b.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.shape.get(), inertia);
    info.m_startWorldTransform = transformOf(s);
    info.m_restitution = m.restitution;
    info.m_friction = m.friction;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& r = *b.body;
    r.setUserIndex(m.objectId);
    r.setContactProcessingThreshold(0);
    int flags = r.getCollisionFlags();
    if (m.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (kind == MirrorKind::Kinematic) {
      flags =
          (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
      r.forceActivationState(DISABLE_DEACTIVATION);
    }
    r.setCollisionFlags(flags);
    int group, mask;
    if (m.trigger) {
      group = 16;
      mask = -1;
    } else if (kind == MirrorKind::Dynamic) {
      group = 1;
      mask = -1;
    } else {
      group = kind == MirrorKind::Static ? 2 : 4;
      mask = 1 | 16;
    }
    world_->addRigidBody(&r, group, mask);  // world gravity is given to dynamic bodies here
    if (kind == MirrorKind::Static) r.forceActivationState(ISLAND_SLEEPING);
    if (kind == MirrorKind::Dynamic) {
      float dt = rec_.dt.empty() ? 0.02f : rec_.dt.front();
      if (!m.useGravity) r.setGravity(btVector3(0, 0, 0));
      r.setDamping(damping(m.drag, dt), damping(m.angularDrag, dt));
      r.setAngularFactor(m.freezeRotation ? 0.0f : 1.0f);
      if (m.continuous) {
        r.setCcdMotionThreshold(m.inner * 0.5f);
        r.setCcdSweptSphereRadius(m.inner * 0.8f);
      }
      setState(r, s);
    }
  }

  static void setState(btRigidBody& r, const BodyState& s) {
    btTransform t = transformOf(s);
    r.setWorldTransform(t);
    r.setInterpolationWorldTransform(t);
    r.setLinearVelocity(btVector3(s.vel.x, s.vel.y, s.vel.z));
    r.setAngularVelocity(btVector3(s.ang.x, s.ang.y, s.ang.z));
    r.activate(true);
  }

  void apply(const StepNote& n) {
    Body& b = bodies_[n.body];
    switch (n.kind) {
      case StepNote::Add:
        build(n.body, MirrorKind::Static, n.s);
        break;
      case StepNote::Remove:
        if (b.body && b.body->isInWorld()) world_->removeRigidBody(b.body.get());
        break;
      case StepNote::BecomeStatic:
        build(n.body, MirrorKind::Static, n.s);
        break;
      case StepNote::BecomeKinematic:
        build(n.body, MirrorKind::Kinematic, n.s);
        break;
      case StepNote::BecomeDynamic:
        build(n.body, MirrorKind::Dynamic, n.s);
        break;
      case StepNote::Pose:
        if (b.body) {
          btTransform t = transformOf(n.s);
          // A jump this long is a placement, not motion (platform/physics treats it so too).
          if ((t.getOrigin() - b.body->getWorldTransform().getOrigin()).length2() > 1.0f)
            b.body->setInterpolationWorldTransform(t);
          b.body->setWorldTransform(t);
          if (b.kind == MirrorKind::Static) world_->updateSingleAabb(b.body.get());
        }
        break;
      case StepNote::State:
        if (b.body) setState(*b.body, n.s);
        break;
    }
  }

  const Recording& rec_;
  ZdCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  Filter filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::vector<Body> bodies_;
};

}  // namespace zd::bench
