#pragma once
// The physics world: one Bullet world stepped once per fixed step by the runtime.
// Install it with runtime.setPhysics(std::make_unique<BulletWorld>()) before scenes are built;
// Collider and Rigidbody components add themselves when enabled and leave when disabled.
#include <memory>

#include "platform/physics/physics.h"
#include "platform/scene/runtime.h"

namespace zd {

struct PhysicsWorldImpl;

class BulletWorld : public PhysicsBackend {
 public:
  BulletWorld();
  ~BulletWorld() override;
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  // The world of the current runtime, or null when it runs without physics.
  static BulletWorld* current();

  void step(float dt) override;
  void deliverEvents() override;

  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, bool hitTriggers);

  // Called by the components.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void addRigidbody(Rigidbody& rb);
  void removeRigidbody(Rigidbody& rb);
  // Rebuilds the body after a change of its kind (kinematic on or off).
  void rebuildRigidbody(Rigidbody& rb);

  // Collision objects in the world (tests, diagnostics).
  int objectCount() const;

 private:
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace zd
