// One physics step: bodies follow their objects, Bullet steps once, objects follow their
// bodies, and the touching pairs of the step become trigger and contact events.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace zd {

namespace {

// A solid pair begins touching when its shapes are this close; it stays touching for as long
// as Bullet keeps a contact point for it, so a ball resting on a floor is one contact.
constexpr float kTouchDistance = 1e-3f;

bool inPlay(const Object* o) { return !o->destroyed() && o->activeInHierarchy(); }

}  // namespace

// Bullet bounces a body off the velocity it would have at the end of the step, the step's gravity
// included, so a ball dropped at 0.02 s steps came back up to 9% too high. A body meets the floor
// half way through a step on average: the restitution of each touching point is scaled so the
// body leaves with its restitution times its approach speed at mid-step.
void ZdDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  btDispatcher* d = getDispatcher();
  btScalar dt = info.m_timeStep;
  for (int i = 0, n = d->getNumManifolds(); i < n; ++i) {
    btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    const btRigidBody* a = btRigidBody::upcast(m->getBody0());
    const btRigidBody* b = btRigidBody::upcast(m->getBody1());
    if (!a || !b) continue;
    // From the bodies, not the point: a point kept over steps must not be scaled twice.
    btScalar e = gCalculateCombinedRestitutionCallback(a, b);
    if (e <= 0) continue;
    btVector3 dv =
        (a->getTotalForce() * a->getInvMass() - b->getTotalForce() * b->getInvMass()) * dt;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      btManifoldPoint& cp = m->getContactPoint(p);
      if (cp.getDistance() > 0) continue;
      btVector3 ra = cp.getPositionWorldOnA() - a->getWorldTransform().getOrigin();
      btVector3 rb = cp.getPositionWorldOnB() - b->getWorldTransform().getOrigin();
      const btVector3& normal = cp.m_normalWorldOnB;
      btScalar before = normal.dot(a->getVelocityInLocalPoint(ra) - b->getVelocityInLocalPoint(rb));
      btScalar after = before + normal.dot(dv);  // what Bullet bounces off
      btScalar mid = before + 0.5f * normal.dot(dv);
      if (after >= 0) continue;
      cp.m_combinedRestitution = mid < 0 ? e * mid / after : 0;
    }
  }
  btDiscreteDynamicsWorld::solveConstraints(info);
}

void PhysicsWorldImpl::applySettings(float dt) {
  gravity = Physics::gravity;
  dampingDt = dt;
  if (listsStale) refreshLists();
  // A rebuild below leaves the list stale but every entry in it alive.
  for (PhysicsEntry* ep : withBody) {
    PhysicsEntry& e = *ep;
    bool wantKinematic = e.rb->isKinematic;
    if (wantKinematic != (e.kind == BodyKind::Kinematic)) {
      rebuild(e, true);
      continue;
    }
    if (e.kind == BodyKind::Dynamic) applyBodySettings(e, dt);
  }
}

void PhysicsWorldImpl::step(float dt) {
  events.clear();
  if (dt <= 0) return;
  applySettings(dt);
  pullTransforms(true);
  if (listsStale) refreshLists();
  for (PhysicsEntry* e : dynamics) {
    e->prevPos = e->body->getWorldTransform().getOrigin();
    e->preVel = e->body->getLinearVelocity();
  }
  // Our accumulator owns time: one Bullet step of exactly dt, no clock kept inside Bullet.
  world->stepSimulation(dt, 0, dt);
  pushTransforms();
  curPairs.clear();
  collectPairs();
  sweepTriggers();
  makeEvents();
}

btVector3 PhysicsWorldImpl::velocityOf(const PhysicsEntry& e) const {
  switch (e.kind) {
    case BodyKind::Dynamic:
      return e.preVel;
    case BodyKind::Kinematic:
      return e.body->getLinearVelocity();
    case BodyKind::Static:
      break;
  }
  return {0, 0, 0};
}

bool PhysicsWorldImpl::wasTouching(std::uint64_t lo, std::uint64_t hi) const {
  PairRecord key;
  key.lo = lo;
  key.hi = hi;
  key.trigger = false;
  auto it = std::lower_bound(prevPairs.begin(), prevPairs.end(), key,
                             [](const PairRecord& a, const PairRecord& b) { return a.keyLess(b); });
  return it != prevPairs.end() && it->sameKey(key);
}

std::uint8_t PhysicsWorldImpl::objectHooks(PhysicsEntry& e) {
  unsigned now = Object::activityChanges();
  if (!e.hooksKnown || e.hooksStamp != now) {
    std::uint8_t h = 0;
    for (const auto& c : e.object->components())
      for (ComponentHook k : {kHookTriggerEnter, kHookTriggerStay, kHookContactBegan})
        if (c->overrides(k)) h |= k;
    e.objectHooks = h;
    e.hooksStamp = now;
    e.hooksKnown = true;
  }
  return e.objectHooks;
}

// A trigger's events name only the other object: point, normal and velocity are for contacts.
void PhysicsWorldImpl::addPair(PhysicsEntry& a, PhysicsEntry& b, bool trigger,
                               const btVector3& point, const btVector3& normalOnB, float depth) {
  PairRecord r;
  r.trigger = trigger;
  r.depth = depth;
  bool aFirst = a.serial < b.serial;
  PhysicsEntry& lo = aFirst ? a : b;
  PhysicsEntry& hi = aFirst ? b : a;
  r.lo = lo.serial;
  r.hi = hi.serial;
  r.a = lo.object;
  r.b = hi.object;
  r.hooksA = objectHooks(lo);
  r.hooksB = objectHooks(hi);
  r.hooksStamp = Object::activityChanges();
  if (!trigger) {
    r.point = point;
    r.normal = aFirst ? normalOnB : -normalOnB;
    r.relVel = velocityOf(lo) - velocityOf(hi);
  }
  curPairs.push_back(r);
}

// Bullet's manifolds were filled at the start of the step; a pair may have several (one per
// pair of colliders), so they are merged per pair of objects in makeEvents.
void PhysicsWorldImpl::collectPairs() {
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    PhysicsEntry* a = entryOf(m->getBody0());
    PhysicsEntry* b = entryOf(m->getBody1());
    if (!a || !b || a->object == b->object) continue;
    int best = 0;
    for (int p = 1; p < points; ++p)
      if (m->getContactPoint(p).getDistance() < m->getContactPoint(best).getDistance()) best = p;
    const btManifoldPoint& cp = m->getContactPoint(best);
    float d = cp.getDistance();
    bool trigger = a->trigger || b->trigger;
    if (trigger) {
      if (d > 0) continue;
    } else if (d > kTouchDistance) {
      std::uint64_t lo = std::min(a->serial, b->serial), hi = std::max(a->serial, b->serial);
      if (!wasTouching(lo, hi)) continue;
    }
    btVector3 point(0, 0, 0);
    if (!trigger) point = (cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f;
    addPair(*a, *b, trigger, point, cp.m_normalWorldOnB, d);
  }
}

bool PhysicsWorldImpl::pairedThisStep(std::uint64_t a, std::uint64_t b, bool trigger) const {
  std::uint64_t lo = std::min(a, b), hi = std::max(a, b);
  for (const PairRecord& r : curPairs)
    if (r.lo == lo && r.hi == hi && r.trigger == trigger) return true;
  return false;
}

// Bullet sweeps fast bodies against solids only. A fast body that crossed a thin trigger
// within one step is found by sweeping its shape along the step's path. The world has few
// triggers: each is tried against the path's box directly, which finds the same ones as a walk
// of the broadphase at a fraction of its cost. A trigger the body already touches this step
// needs no sweep: its events are the same either way.
void PhysicsWorldImpl::sweepTriggers() {
  struct TriggerSweep : btCollisionWorld::ConvexResultCallback {
    PhysicsWorldImpl* w = nullptr;
    PhysicsEntry* self = nullptr;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
      // m_closestHitFraction stays 1, so every trigger on the path is reported.
      PhysicsEntry* o = entryOf(r.m_hitCollisionObject);
      if (o) w->addPair(*self, *o, true, r.m_hitPointLocal, -r.m_hitNormalLocal, 0);
      return 1;
    }
  };
  for (PhysicsEntry* ep : dynamics) {
    PhysicsEntry& e = *ep;
    if (e.trigger || !e.body->isActive()) continue;
    const btTransform& now = e.body->getWorldTransform();
    btVector3 motion = now.getOrigin() - e.prevPos;
    float limit = e.innerRadius * 0.5f;
    if (motion.length2() <= limit * limit) continue;
    TriggerSweep cb;
    cb.w = this;
    cb.self = &e;
    btTransform from(now.getRotation(), e.prevPos);
    btVector3 lo, hi, lo2, hi2;
    e.shape->getAabb(from, lo, hi);
    e.shape->getAabb(now, lo2, hi2);
    lo.setMin(lo2);
    hi.setMax(hi2);
    for (PhysicsEntry* tp : triggers) {
      PhysicsEntry& t = *tp;
      if (t.object == e.object || !t.body->isInWorld()) continue;
      // A trigger that only the game moves has a broadphase box around its shape's box: a
      // cheap first test. Bullet moves a dynamic trigger after that box was made.
      if (t.kind != BodyKind::Dynamic) {
        const btBroadphaseProxy* proxy = t.body->getBroadphaseHandle();
        if (!TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
      }
      if (pairedThisStep(e.serial, t.serial, true)) continue;
      btVector3 tlo, thi;
      t.body->getAabb(tlo, thi);
      if (!TestAabbAgainstAabb2(lo, hi, tlo, thi)) continue;
      btCollisionWorld::objectQuerySingle(e.shape.get(), from, now, t.body.get(),
                                          t.body->getCollisionShape(), t.body->getWorldTransform(),
                                          cb, 0);
    }
  }
}

void PhysicsWorldImpl::makeEvents() {
  auto less = [](const PairRecord& a, const PairRecord& b) {
    if (!a.sameKey(b)) return a.keyLess(b);
    return a.depth < b.depth;  // deepest first, kept by the merge below
  };
  if (curPairs.size() > 1) {
    std::sort(curPairs.begin(), curPairs.end(), less);
    auto last = std::unique(curPairs.begin(), curPairs.end(),
                            [](const PairRecord& a, const PairRecord& b) { return a.sameKey(b); });
    curPairs.erase(last, curPairs.end());
  }
  // Both lists are in key order: one walk finds the pairs that were not touching before.
  std::size_t j = 0;
  for (PairRecord& r : curPairs) {
    while (j < prevPairs.size() && prevPairs[j].keyLess(r)) ++j;
    r.fresh = !(j < prevPairs.size() && prevPairs[j].sameKey(r));
  }
  auto push = [this](EventKind k, const PairRecord& r) {
    PhysicsEvent ev;
    ev.kind = k;
    ev.sa = r.lo;
    ev.sb = r.hi;
    ev.a = r.a;
    ev.b = r.b;
    ev.hooksA = r.hooksA;
    ev.hooksB = r.hooksB;
    ev.hooksStamp = r.hooksStamp;
    if (k == EventKind::Contact) {
      ev.point = toZd(r.point);
      ev.normal = toZd(r.normal).normalized();
      ev.relVel = toZd(r.relVel);
    }
    events.push_back(ev);
  };
  // Delivered in this order: trigger enters, trigger stays, contacts began.
  for (const PairRecord& r : curPairs)
    if (r.trigger && r.fresh) push(EventKind::Enter, r);
  for (const PairRecord& r : curPairs)
    if (r.trigger) push(EventKind::Stay, r);
  for (const PairRecord& r : curPairs)
    if (!r.trigger && r.fresh) push(EventKind::Contact, r);
  std::swap(prevPairs, curPairs);
}

void PhysicsWorldImpl::deliver() {
  delivering = true;
  // Handlers may switch objects off or destroy them; such an object leaves the world at once
  // and its events are marked dead, so nothing below reaches an object that left.
  for (std::size_t i = 0; i < events.size(); ++i) {
    ComponentHook hook = events[i].kind == EventKind::Enter  ? kHookTriggerEnter
                         : events[i].kind == EventKind::Stay ? kHookTriggerStay
                                                             : kHookContactBegan;
    for (int side = 0; side < 2; ++side) {
      // A side none of whose components has the handler hears nothing: skipped unseen while
      // no component was added or switched since the pair was found.
      const PhysicsEvent& e = events[i];
      if (e.hooksStamp == Object::activityChanges() &&
          !((side == 0 ? e.hooksA : e.hooksB) & hook))
        continue;
      auto alive = [this, i] {
        const PhysicsEvent& ev = events[i];
        return !ev.dead && inPlay(ev.a) && inPlay(ev.b);
      };
      if (!alive()) break;
      Object& self = side == 0 ? *events[i].a : *events[i].b;
      Object& other = side == 0 ? *events[i].b : *events[i].a;
      Contact contact;
      if (events[i].kind == EventKind::Contact) {
        float sign = side == 0 ? 1.0f : -1.0f;
        contact.other = &other;
        contact.point = events[i].point;
        contact.normal = events[i].normal * sign;
        contact.relativeVelocity = events[i].relVel * sign;
      }
      const auto& comps = self.components();
      for (std::size_t c = 0; c < comps.size(); ++c) {
        Component* comp = comps[c].get();
        if (!comp->overrides(hook)) continue;  // the base's handler does nothing
        if (!alive()) break;
        if (!comp->isActiveAndEnabled()) continue;
        switch (events[i].kind) {
          case EventKind::Enter:
            comp->onTriggerEnter(other);
            break;
          case EventKind::Stay:
            comp->onTriggerStay(other);
            break;
          case EventKind::Contact:
            comp->onContactBegan(contact);
            break;
        }
      }
    }
  }
  events.clear();
  delivering = false;
}

bool PhysicsWorldImpl::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                               bool hitTriggers) {
  Vec3 dir = direction.normalized();
  if (dir.sqrLength() == 0 || !(maxDistance > 0)) return false;
  // Objects moved since the last step are hit where they stand now.
  pullTransforms();
  struct Ray : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool triggers = true;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      PhysicsEntry* e = entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
      if (!e || !inPlay(e->object)) return false;
      if (e->trigger && !triggers) return false;
      return ClosestRayResultCallback::needsCollision(proxy);
    }
  };
  btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
  Ray cb(from, to);
  cb.triggers = hitTriggers;
  world->rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  PhysicsEntry* e = entryOf(cb.m_collisionObject);
  if (!e) return false;
  hit.point = toZd(cb.m_hitPointWorld);
  hit.normal = toZd(cb.m_hitNormalWorld).normalized();
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.object = e->object;
  return true;
}

}  // namespace zd
