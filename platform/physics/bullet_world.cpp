/*
 * Forwards stepping, events, raycasts and component membership to the PhysicsWorldImpl it owns. A
 * component's handle is the link: null means it is in no world, otherwise it points to a record
 * naming its world.
 */
#include "platform/physics/bullet_world.h"

#include "platform/physics/physics_world_impl.h"

namespace zd {

BulletWorld::BulletWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {}
BulletWorld::~BulletWorld() = default;

BulletWorld* BulletWorld::current() {
  Runtime* rt = Runtime::current();
  return rt ? dynamic_cast<BulletWorld*>(rt->physics()) : nullptr;
}

void BulletWorld::step(float dt) { impl_->step(dt); }
void BulletWorld::deliverEvents() { impl_->deliver(); }

bool BulletWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                          bool hitTriggers) {
  return impl_->raycast(origin, direction, hit, maxDistance, hitTriggers);
}

void BulletWorld::addCollider(Collider& c) {
  // A second add would overwrite the handle and strand the first entry.
  if (!c.handle) impl_->add(c);
}

void BulletWorld::removeCollider(Collider& c) {
  auto* e = static_cast<PhysicsEntry*>(c.handle);
  // remove() indexes this world's entries by e->index, so another world's entry would take out the
  // wrong one.
  if (e && e->world == impl_.get()) impl_->remove(e);
}

void BulletWorld::addRigidbody(Rigidbody& rb) {
  if (!rb.handle) impl_->addRigidbody(rb);
}

void BulletWorld::removeRigidbody(Rigidbody& rb) {
  auto* st = static_cast<RigidState*>(rb.handle);
  if (st && st->world == impl_.get()) impl_->removeRigidbody(rb);
}

void BulletWorld::rebuildRigidbody(Rigidbody& rb) {
  auto* st = static_cast<RigidState*>(rb.handle);
  // Without a collider there is no body yet; build() reads isKinematic when one comes.
  if (st && st->world == impl_.get() && st->entry) impl_->rebuild(*st->entry, true);
}

int BulletWorld::objectCount() const { return impl_->world->getNumCollisionObjects(); }

bool Physics::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      bool hitTriggers) {
  BulletWorld* w = BulletWorld::current();
  // No world counts as a miss; hit stays untouched.
  return w && w->raycast(origin, direction, hit, maxDistance, hitTriggers);
}

}  // namespace zd
