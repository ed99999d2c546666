/*
 * Forwards a Rigidbody's calls to its Bullet body through the RigidState in its handle, which may
 * exist before any body does. Velocity writes are also stored in pending fields, which the getters
 * return while there is no entry. Writes reach Bullet only when the entry is Dynamic, and they
 * wake the body, since Bullet does not move a sleeping one.
 */
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world_impl.h"
#include "platform/scene/object.h"

namespace zd {

namespace {

PhysicsEntry* entryOf(const Rigidbody& rb) {
  auto* st = static_cast<RigidState*>(rb.handle);
  return st ? st->entry : nullptr;
}

// Null for a kinematic or static entry as well as for a missing one.
btRigidBody* dynamicBody(const Rigidbody& rb) {
  PhysicsEntry* e = entryOf(rb);
  return e && e->kind == BodyKind::Dynamic ? e->body.get() : nullptr;
}

}  // namespace

void Rigidbody::onEnable() {
  if (BulletWorld* w = BulletWorld::current()) w->addRigidbody(*this);
}

void Rigidbody::onDisable() {
  // Leaves through the world kept in the state, not BulletWorld::current(), which may differ by
  // now.
  if (handle) static_cast<RigidState*>(handle)->world->removeRigidbody(*this);
}

Rigidbody::~Rigidbody() { Rigidbody::onDisable(); }

Vec3 Rigidbody::velocity() const {
  if (PhysicsEntry* e = entryOf(*this)) return toZd(e->body->getLinearVelocity());
  return pendingVelocity;
}

void Rigidbody::setVelocity(Vec3 v) {
  pendingVelocity = v;
  if (btRigidBody* b = dynamicBody(*this)) {
    b->setLinearVelocity(toBt(v));
    b->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (PhysicsEntry* e = entryOf(*this)) return toZd(e->body->getAngularVelocity());
  return pendingAngular;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  pendingAngular = w;
  if (btRigidBody* b = dynamicBody(*this)) {
    b->setAngularVelocity(toBt(w));
    b->activate(true);
  }
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
  btRigidBody* b = dynamicBody(*this);
  if (!b) {
    // Without a body yet, only the instant changes can wait for it.
    if (mode == ForceMode::VelocityChange) pendingVelocity += f;
    // An impulse of 6 on mass 2 adds 3; the mass test avoids dividing by zero. Force and
    // Acceleration are dropped here.
    if (mode == ForceMode::Impulse && mass > 0) pendingVelocity += f / mass;
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(toBt(f));
      break;
    case ForceMode::Acceleration:
      // Dividing by the inverse mass multiplies by mass: 3 at mass 2 (inverse 0.5) applies a force
      // of 6.
      b->applyCentralForce(toBt(f) / b->getInvMass());
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(toBt(f));
      break;
    case ForceMode::VelocityChange:
      b->setLinearVelocity(b->getLinearVelocity() + toBt(f));
      break;
  }
  b->activate(true);
}

void Rigidbody::setUseGravity(bool on) {
  useGravity = on;
  if (btRigidBody* b = dynamicBody(*this)) {
    b->setGravity(on ? toBt(Physics::gravity) : btVector3(0, 0, 0));
    b->activate(true);
  }
}

void Rigidbody::setKinematic(bool on) {
  // An unchanged value must not cost a rebuild of the body.
  if (isKinematic == on) return;
  isKinematic = on;
  auto* st = static_cast<RigidState*>(handle);
  if (st && st->entry) st->world->rebuild(*st->entry, true);
}

void Rigidbody::wakeUp() {
  if (btRigidBody* b = dynamicBody(*this)) b->activate(true);
}

bool Rigidbody::isSleeping() const {
  btRigidBody* b = dynamicBody(*this);
  return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::movePosition(Vec3 p) {
  object().setPosition(p);
  if (PhysicsEntry* e = entryOf(*this)) {
    // Stamps are read after the move, because setPosition changes the object's own.
    unsigned ps = parentStamp(object());
    e->world->pullEntry(*e, hierarchyStamp(object()), ps);
    // Restarts the trigger sweep at the new centre, so the jump itself is not swept.
    e->prevPos = e->body->getWorldTransform().getOrigin();
  }
}

}  // namespace zd
