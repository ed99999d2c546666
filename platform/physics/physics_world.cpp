// Membership and transforms of the Bullet world: which collision object stands for which
// Collider, and how objects and bodies follow each other.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet_blocks.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/object.h"

namespace zd {

namespace {

// Collision groups. Static and kinematic solids never need to meet each other.
constexpr int kGroupDynamic = 1;  // Bullet's default group, so rays and sweeps see everything
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupTrigger = 16;

// A collider without body that moved and then stood still this many steps is static again,
// so what rests on it can sleep (a court placed once at the start of a level).
constexpr int kSettleSteps = 50;

// A kinematic body moved further than this in one step was put there, not moved there.
constexpr float kTeleportDistance = 1.0f;

// Two colliders of one object never meet (a trigger riding on a ball, say).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    PhysicsEntry* a = entryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    PhysicsEntry* b = entryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    return !(a && b && a->object == b->object);
  }
};

Vec3 absv(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet damping d keeps (1 - d)^dt of the velocity per step; ours keeps 1 - drag * dt.
float bulletDamping(float drag, float dt) {
  if (drag <= 0 || dt <= 0) return 0;
  float keep = std::max(0.0f, 1.0f - drag * dt);
  return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

// Bullet's island manager keeps its working lists private and grows them the first time a
// step has more touching pairs or bodies than before, in the middle of play. An explicit
// instantiation may name a private member, which is how the room is made once, up front.
template <class Tag, typename Tag::type Member>
struct Reach {
  friend typename Tag::type memberOf(Tag) { return Member; }
};
struct IslandManifolds {
  using type = btAlignedObjectArray<btPersistentManifold*> btSimulationIslandManager::*;
  friend type memberOf(IslandManifolds);
};
struct IslandBodies {
  using type = btAlignedObjectArray<btCollisionObject*> btSimulationIslandManager::*;
  friend type memberOf(IslandBodies);
};
template struct Reach<IslandManifolds, &btSimulationIslandManager::m_islandmanifold>;
template struct Reach<IslandBodies, &btSimulationIslandManager::m_islandBodies>;

}  // namespace

namespace {
// Each level up weighs its version by another power of this odd number: a plain sum came out
// the same when a parent moved to an ancestor whose own sum was one lower, and the move was
// missed.
constexpr unsigned kStampWeight = 0x9E3779B1u;

unsigned stampOf(const Object& o, unsigned parentStamp) {
  return o.transformVersion() + 1 + kStampWeight * parentStamp;
}
}  // namespace

unsigned parentStamp(const Object& o) {
  unsigned s = 0, weight = 1;
  for (const Object* p = o.parent(); p; p = p->parent()) {
    s += (p->transformVersion() + 1) * weight;
    weight *= kStampWeight;
  }
  return s;
}

unsigned hierarchyStamp(const Object& o) { return stampOf(o, parentStamp(o)); }

namespace {
constexpr int kObjectsReserved = 512;
constexpr std::size_t kIdleObjectsKept = 64;
}  // namespace

PhysicsWorldImpl::PhysicsWorldImpl() {
  world = std::make_unique<ZdDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
  makePairRoom(*world->getPairCache());  // before our filter, which reads real bodies
  filter = std::make_unique<PairFilter>();
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  configureWorld(*world);
  // Gravity is set per body, so sleeping bodies and bodies without gravity are handled alike.
  world->setGravity(btVector3(0, 0, 0));
  // Room for the touching pairs of a busy step, so the first contacts of a match do not grow
  // these in the middle of play.
  constexpr std::size_t kPairsReserved = 64;
  prevPairs.reserve(kPairsReserved);
  curPairs.reserve(kPairsReserved);
  events.reserve(2 * kPairsReserved);
  constexpr std::size_t kEntriesReserved = 64;
  dynamics.reserve(kEntriesReserved);
  triggers.reserve(kEntriesReserved);
  withBody.reserve(kEntriesReserved);
  // The tree walks' stacks start at this size in every walk (pair finding and rays).
  for (btDbvt& tree : broadphase.m_sets) tree.m_stkStack.reserve(btDbvt::DOUBLE_STACKSIZE);
  btSimulationIslandManager& islands = *world->getSimulationIslandManager();
  (islands.*memberOf(IslandManifolds{})).reserve(ZdDispatcher::kManifoldsReserved);
  (islands.*memberOf(IslandBodies{})).reserve(ZdSolver::kBodiesReserved);
  if (broadphase.m_rayTestStacks.size() > 0)
    broadphase.m_rayTestStacks[0].reserve(btDbvt::DOUBLE_STACKSIZE);
  // The islands' union-find has an entry per collision object.
  islands.getUnionFind().allocate(kObjectsReserved);
  // Blocks for the broadphase's first moves (statics settling into its fixed tree, a body
  // switched off and on); from then on it reuses the blocks it gives back.
  bulletBlocks::stock(sizeof(btDbvtNode), 64);
  bulletBlocks::stock(sizeof(btDbvtProxy), 8);
  spareEntries.reserve(16);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  for (auto& e : entries) {
    if (e->body) world->removeRigidBody(e->body.get());
    if (e->collider) e->collider->handle = nullptr;
  }
  entries.clear();
  for (Rigidbody* rb : rigidbodies) {
    delete static_cast<RigidState*>(rb->handle);
    rb->handle = nullptr;
  }
  rigidbodies.clear();
}

btTransform PhysicsWorldImpl::objectTransform(const PhysicsEntry& e) const {
  Quat r = e.object->rotation();
  Vec3 p = e.object->position() + r * e.offset;
  return btTransform(toBt(r), toBt(p));
}

const ParentFrame& PhysicsWorldImpl::parentFrameOf(PhysicsEntry& e, unsigned ps) {
  ParentFrame& f = e.parentFrame;
  const Object* p = e.object->parent();
  unsigned freed = Object::objectsFreed();
  if (f.valid && f.parent == p && f.stamp == ps && f.freed == freed) return f;
  f.parent = p;
  f.stamp = ps;
  f.freed = freed;
  f.valid = true;
  f.hasInverse = false;
  if (p) {
    f.world = p->worldMatrix();
    f.rotation = p->rotation();
    f.lossyScale = p->lossyScale();
  }
  return f;
}

// Object::position() and rotation(), with the parent's part from the frame.
btTransform PhysicsWorldImpl::objectTransform(PhysicsEntry& e, unsigned ps) {
  const ParentFrame& f = parentFrameOf(e, ps);
  const Object& o = *e.object;
  Quat r = f.parent ? (f.rotation * o.localRotation()).normalized() : o.localRotation();
  Vec3 pos = f.parent ? f.world.transformPoint(o.localPosition()) : o.localPosition();
  return btTransform(toBt(r), toBt(pos + r * e.offset));
}

void PhysicsWorldImpl::refreshLists() {
  dynamics.clear();
  triggers.clear();
  withBody.clear();
  for (const auto& e : entries) {
    if (e->kind == BodyKind::Dynamic) dynamics.push_back(e.get());
    if (e->trigger) triggers.push_back(e.get());
    if (e->rb) withBody.push_back(e.get());
  }
  listsStale = false;
}

void PhysicsWorldImpl::build(PhysicsEntry& e) {
  const Collider& c = *e.collider;
  Object& o = *e.object;
  Vec3 ls = o.lossyScale();
  Vec3 s = absv(ls);
  e.builtScale = ls;
  e.offset = scale(c.center, ls);
  e.trigger = c.isTrigger;
  listsStale = true;  // kind, trigger or body may change here

  switch (c.shape) {
    case ColliderShape::Box: {
      Vec3 h = absv(scale(c.size, s)) * 0.5f;
      h = {std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)};
      auto box = std::make_unique<btBoxShape>(toBt(h));
      float smallest = std::min({h.x, h.y, h.z});
      // A thin wall keeps a margin well inside its thickness.
      box->setMargin(std::min(0.04f, smallest * 0.25f));
      e.innerRadius = smallest;
      e.shape = std::move(box);
      break;
    }
    case ColliderShape::Sphere: {
      float r = std::max(std::fabs(c.radius) * std::max({s.x, s.y, s.z}), 1e-4f);
      e.shape = std::make_unique<btSphereShape>(r);
      e.innerRadius = r;
      break;
    }
    case ColliderShape::Capsule: {
      float r = std::max(std::fabs(c.radius) * std::max(s.x, s.z), 1e-4f);
      float total = std::fabs(c.height) * s.y;
      e.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, total - 2 * r));
      e.innerRadius = r;
      break;
    }
  }

  Rigidbody* rb = e.rb;
  if (rb) {
    e.kind = rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
  } else if (e.kind == BodyKind::Dynamic) {
    e.kind = BodyKind::Kinematic;  // lost its Rigidbody; it had been moving
  }

  btScalar mass = e.kind == BodyKind::Dynamic ? std::max(rb->mass, 1e-4f) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (mass > 0) e.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
  info.m_startWorldTransform = objectTransform(e);
  info.m_restitution = c.material.bounciness;
  info.m_friction = c.material.friction;
  e.body = std::make_unique<btRigidBody>(info);
  e.applied.valid = false;  // a new body has none of them yet
  btRigidBody& b = *e.body;
  b.setUserPointer(&e);
  b.setContactProcessingThreshold(0);
  int flags = b.getCollisionFlags();
  if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (e.kind == BodyKind::Kinematic) {
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    b.forceActivationState(DISABLE_DEACTIVATION);
  }
  b.setCollisionFlags(flags);
  if (e.kind == BodyKind::Dynamic) {
    b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    applyBodySettings(e, dampingDt > 0 ? dampingDt : 0.02f);
  }
  e.prevPos = b.getWorldTransform().getOrigin();
  e.preVel = btVector3(0, 0, 0);
}

void PhysicsWorldImpl::applyBodySettings(PhysicsEntry& e, float dt) {
  Rigidbody& rb = *e.rb;
  btRigidBody& b = *e.body;
  PhysicsEntry::Applied& a = e.applied;
  if (a.valid && a.dt == dt && a.gravity == gravity && a.drag == rb.drag &&
      a.angularDrag == rb.angularDrag && a.useGravity == rb.useGravity &&
      a.freezeRotation == rb.freezeRotation && a.continuous == rb.continuous)
    return;
  a = {gravity, rb.drag, rb.angularDrag, dt, rb.useGravity, rb.freezeRotation, rb.continuous, true};
  b.setGravity(rb.useGravity ? toBt(gravity) : btVector3(0, 0, 0));
  b.setDamping(bulletDamping(rb.drag, dt), bulletDamping(rb.angularDrag, dt));
  b.setAngularFactor(rb.freezeRotation ? 0.0f : 1.0f);
  if (rb.continuous) {
    b.setCcdMotionThreshold(e.innerRadius * 0.5f);
    // Smaller than the shape, so the clamped body ends the step touching and bounces.
    b.setCcdSweptSphereRadius(e.innerRadius * 0.8f);
  } else {
    b.setCcdMotionThreshold(0);
  }
}

void PhysicsWorldImpl::insert(PhysicsEntry& e) {
  int group, mask;
  if (e.trigger) {
    group = kGroupTrigger;
    mask = -1;
  } else if (e.kind == BodyKind::Dynamic) {
    group = kGroupDynamic;
    mask = -1;
  } else {
    group = e.kind == BodyKind::Static ? kGroupStatic : kGroupKinematic;
    mask = kGroupDynamic | kGroupTrigger;
  }
  world->addRigidBody(e.body.get(), group, mask);
  if (e.kind == BodyKind::Static) e.body->forceActivationState(ISLAND_SLEEPING);
  e.stamp = hierarchyStamp(*e.object);
}

void PhysicsWorldImpl::extract(PhysicsEntry& e) {
  if (e.body && e.body->isInWorld()) world->removeRigidBody(e.body.get());
}

void PhysicsWorldImpl::rebuild(PhysicsEntry& e, bool keepVelocity) {
  btVector3 v(0, 0, 0), w(0, 0, 0);
  bool hadBody = e.body && e.kind == BodyKind::Dynamic;
  if (hadBody) {
    v = e.body->getLinearVelocity();
    w = e.body->getAngularVelocity();
  }
  extract(e);
  e.body.reset();
  e.shape.reset();
  build(e);
  insert(e);
  if (e.kind == BodyKind::Dynamic) {
    if (hadBody && keepVelocity) {
      e.body->setLinearVelocity(v);
      e.body->setAngularVelocity(w);
    } else {
      e.body->setLinearVelocity(toBt(e.rb->pendingVelocity));
      e.body->setAngularVelocity(toBt(e.rb->pendingAngular));
    }
    e.body->activate(true);
  }
}

RigidState* PhysicsWorldImpl::stateOf(Object& o) {
  for (const auto& c : o.components())
    if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
      if (rb->handle && static_cast<RigidState*>(rb->handle)->world == this)
        return static_cast<RigidState*>(rb->handle);
  return nullptr;
}

// The Rigidbody moves the object's first solid collider (or its first trigger if it has no
// solid one); any other collider of the object follows the object like a kinematic one.
void PhysicsWorldImpl::assignBody(Object& o) {
  RigidState* st = stateOf(o);
  PhysicsEntry* want = nullptr;
  if (st) {
    PhysicsEntry* firstTrigger = nullptr;
    for (const auto& c : o.components()) {
      auto* col = dynamic_cast<Collider*>(c.get());
      if (!col || !col->handle) continue;
      auto* e = static_cast<PhysicsEntry*>(col->handle);
      if (e->world != this) continue;
      if (!col->isTrigger) {
        want = e;
        break;
      }
      if (!firstTrigger) firstTrigger = e;
    }
    if (!want) want = firstTrigger;
  }
  PhysicsEntry* cur = st ? st->entry : nullptr;
  if (!st) {
    // No Rigidbody: any entry still marked as a body lost it.
    for (auto& e : entries)
      if (e->object == &o && e->rb) {
        e->rb = nullptr;
        rebuild(*e, false);
      }
    return;
  }
  if (want == cur) return;
  if (cur) {
    st->rb->pendingVelocity = toZd(cur->body->getLinearVelocity());
    st->rb->pendingAngular = toZd(cur->body->getAngularVelocity());
    cur->rb = nullptr;
    rebuild(*cur, false);
  }
  st->entry = want;
  if (want) {
    want->rb = st->rb;
    rebuild(*want, false);
  }
}

PhysicsEntry* PhysicsWorldImpl::add(Collider& c) {
  std::unique_ptr<PhysicsEntry> owned;
  if (!spareEntries.empty()) {
    owned = std::move(spareEntries.back());
    spareEntries.pop_back();
  } else {
    owned = std::make_unique<PhysicsEntry>();
  }
  PhysicsEntry* e = owned.get();
  e->world = this;
  e->collider = &c;
  e->object = &c.object();
  auto [at, isNew] = objects.try_emplace(e->object);
  ObjectInfo& info = at->second;
  if (!isNew && info.entries == 0) --idleObjects;
  if (info.entries++ == 0) info.serial = nextSerial++;
  e->serial = info.serial;
  e->index = entries.size();
  entries.push_back(std::move(owned));
  c.handle = e;
  build(*e);
  insert(*e);
  if (stateOf(*e->object)) assignBody(*e->object);
  return e;
}

void PhysicsWorldImpl::remove(PhysicsEntry* e) {
  Object* o = e->object;
  RigidState* st = nullptr;
  if (e->rb) {
    st = static_cast<RigidState*>(e->rb->handle);
    // Leaving the world ends the motion; switched on again, the body starts at rest.
    e->rb->pendingVelocity = {};
    e->rb->pendingAngular = {};
    if (st) st->entry = nullptr;
  }
  extract(*e);
  if (e->collider) e->collider->handle = nullptr;
  std::size_t i = e->index;
  std::swap(entries[i], entries.back());
  entries[i]->index = i;
  std::unique_ptr<PhysicsEntry> gone = std::move(entries.back());
  entries.pop_back();
  *gone = PhysicsEntry{};  // frees its body and shape now, as destroying it did
  if (spareEntries.size() < spareEntries.capacity()) spareEntries.push_back(std::move(gone));
  listsStale = true;
  auto it = objects.find(o);
  if (it != objects.end() && --it->second.entries == 0) {
    forgetObject(it->second.serial);
    if (++idleObjects > kIdleObjectsKept) {
      std::erase_if(objects, [](const auto& kv) { return kv.second.entries == 0; });
      idleObjects = 0;
    }
  }
  if (st) assignBody(*o);
}

void PhysicsWorldImpl::forgetObject(std::uint64_t serial) {
  std::erase_if(prevPairs,
                [serial](const PairRecord& p) { return p.lo == serial || p.hi == serial; });
  for (PhysicsEvent& ev : events)
    if (ev.sa == serial || ev.sb == serial) ev.dead = true;
}

void PhysicsWorldImpl::addRigidbody(Rigidbody& rb) {
  auto* st = new RigidState{this, &rb, nullptr};
  rb.handle = st;
  rigidbodies.push_back(&rb);
  assignBody(rb.object());
}

void PhysicsWorldImpl::removeRigidbody(Rigidbody& rb) {
  auto* st = static_cast<RigidState*>(rb.handle);
  if (!st) return;
  PhysicsEntry* e = st->entry;
  rb.handle = nullptr;
  std::erase(rigidbodies, &rb);
  delete st;
  rb.pendingVelocity = {};
  rb.pendingAngular = {};
  if (e) {
    e->rb = nullptr;
    rebuild(*e, false);
  }
}

void PhysicsWorldImpl::pullEntry(PhysicsEntry& e, unsigned stamp, unsigned ps, bool stepFollows) {
  const ParentFrame& f = parentFrameOf(e, ps);
  Vec3 ls = f.parent ? scale(f.lossyScale, e.object->localScale()) : e.object->localScale();
  if (ls != e.builtScale) {
    rebuild(e, true);
    return;
  }
  btTransform t = objectTransform(e, ps);
  btRigidBody& b = *e.body;
  switch (e.kind) {
    case BodyKind::Dynamic:
      // A teleport: the body goes there with the velocity the game gave it.
      b.setWorldTransform(t);
      b.setInterpolationWorldTransform(t);
      b.activate(true);
      e.prevPos = t.getOrigin();
      break;
    case BodyKind::Static:
      // A static collider that moves (a child of a moving character) becomes kinematic, so
      // what it pushes sees its speed.
      extract(e);
      e.kind = BodyKind::Kinematic;
      listsStale = true;
      b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                          btCollisionObject::CF_KINEMATIC_OBJECT);
      b.forceActivationState(DISABLE_DEACTIVATION);
      insert(e);
      [[fallthrough]];
    case BodyKind::Kinematic:
      // A jump this long is a placement, not motion: it must not hit anything at its speed.
      if ((t.getOrigin() - b.getWorldTransform().getOrigin()).length2() >
          kTeleportDistance * kTeleportDistance)
        b.setInterpolationWorldTransform(t);
      b.setWorldTransform(t);
      break;
  }
  if (!stepFollows) world->updateSingleAabb(&b);
  e.stamp = stamp;
}

// Every entry is looked at: a game rule may move any object, or a parent of it, at any time.
// Siblings come one after another (a goal's posts, nets and volumes), so their parent's stamp
// is taken once; pulling moves bodies, never objects, so it holds for the whole loop.
void PhysicsWorldImpl::pullTransforms(bool stepFollows) {
  const Object* lastParent = nullptr;
  unsigned lastStamp = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    PhysicsEntry& e = *entries[i];
    const Object* parent = e.object->parent();
    if (parent != lastParent) {
      lastParent = parent;
      lastStamp = parent ? hierarchyStamp(*parent) : 0;
    }
    unsigned ps = lastStamp;
    unsigned st = stampOf(*e.object, ps);
    if (st != e.stamp) {
      pullEntry(e, st, ps, stepFollows);
      e.quietSteps = 0;
    } else if (e.kind == BodyKind::Kinematic && !e.rb && !e.trigger &&
               ++e.quietSteps > kSettleSteps && !inTriggerPair(e.serial)) {
      // Still inside a trigger, it stays kinematic: two static shapes never meet. A trigger
      // itself stays kinematic too: it never keeps a body awake, and settling would take it out
      // of the world and put it back (fresh broadphase nodes) each time its owner stops.
      settle(e);
    }
  }
}

bool PhysicsWorldImpl::inTriggerPair(std::uint64_t serial) const {
  for (const PairRecord& p : prevPairs)
    if (p.trigger && (p.lo == serial || p.hi == serial)) return true;
  return false;
}

void PhysicsWorldImpl::settle(PhysicsEntry& e) {
  btRigidBody& b = *e.body;
  extract(e);
  e.kind = BodyKind::Static;
  listsStale = true;
  b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                      btCollisionObject::CF_STATIC_OBJECT);
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setInterpolationWorldTransform(b.getWorldTransform());
  insert(e);
}

// Object::setPosition() and setRotation(), with the parent's part from the frame. A body's
// parent may itself be a body pushed just before, so the parent's stamp is read each time.
void PhysicsWorldImpl::pushTransforms() {
  if (listsStale) refreshLists();
  for (PhysicsEntry* ep : dynamics) {
    PhysicsEntry& e = *ep;
    if (!e.body->isActive()) continue;
    const btTransform& t = e.body->getWorldTransform();
    Quat r = toZd(t.getRotation());
    Vec3 world = toZd(t.getOrigin()) - r * e.offset;
    Object& o = *e.object;
    unsigned ps = 0;
    if (!o.parent()) {
      o.setLocalPosition(world);
      o.setLocalRotation(r);
    } else {
      ps = parentStamp(o);
      ParentFrame& f = e.parentFrame;
      parentFrameOf(e, ps);
      if (!f.hasInverse) {
        f.inverse = f.world.inverse();
        f.hasInverse = true;
      }
      o.setLocalPosition(f.inverse.transformPoint(world));
      o.setLocalRotation(f.rotation.inverse() * r);
    }
    e.stamp = stampOf(o, ps);
  }
}

}  // namespace zd
