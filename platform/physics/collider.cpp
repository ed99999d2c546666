/*
 * Joins a collider to the current runtime's world, but removes it through the world its entry
 * names.
 */
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics_world_impl.h"

namespace zd {

void Collider::onEnable() {
  if (BulletWorld* w = BulletWorld::current()) w->addCollider(*this);
}

void Collider::onDisable() {
  if (handle) static_cast<PhysicsEntry*>(handle)->world->remove(static_cast<PhysicsEntry*>(handle));
}

// Does nothing after an earlier onDisable, as remove() cleared the handle.
Collider::~Collider() { Collider::onDisable(); }

}  // namespace zd
