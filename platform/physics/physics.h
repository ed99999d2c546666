#pragma once
// Bodies and colliders as components; the Bullet world behind them is in bullet_world.*.
// A Collider alone is static (or a trigger); if its object moves (a child of a moving
// character) it follows like a kinematic one. A Rigidbody on the same object makes it move.
// Events go to every enabled component of both objects, after the step: onTriggerEnter once
// and onTriggerStay every step while inside (the entering step too), onContactBegan once per
// pair of objects that begins touching.
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace zd {

enum class ColliderShape { Box, Sphere, Capsule };

// Two touching materials bounce with the larger bounciness and rub with the mean friction.
struct PhysicMaterial {
  float bounciness = 0;  // restitution, 0..1
  float friction = 0.6f;
};

class Collider : public Component {
 public:
  ColliderShape shape = ColliderShape::Box;
  Vec3 center;          // local offset
  Vec3 size{1, 1, 1};   // box: full extents, scaled by the object's scale
  float radius = 0.5f;  // sphere: scaled by the largest axis; capsule: by the larger of x, z
  float height = 2;     // capsule: total height along local y, scaled by y
  bool isTrigger = false;
  PhysicMaterial material;

  // Changes to the fields above take effect when the collider is next enabled; a change of the
  // object's scale is picked up by itself.
  void onEnable() override;
  void onDisable() override;
  ~Collider() override;
  // Internal: the world's handle.
  void* handle = nullptr;
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Moves the object's first solid Collider (or its first trigger when it has no solid one).
// Switched off, the body leaves the world and comes back at rest unless a velocity is set.
class Rigidbody : public Component {
 public:
  float mass = 1;  // read when the body is made
  bool useGravity = true;
  bool isKinematic = false;  // follows the object's transform, pushes dynamic bodies
  float drag = 0;            // linear damping per second: each step keeps 1 - drag * dt
  float angularDrag = 0.05f;
  bool continuous = false;  // swept collision for small fast bodies
  bool freezeRotation = false;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);      // wakes the body; kept after a teleport of the object
  Vec3 angularVelocity() const;  // radians per second
  void setAngularVelocity(Vec3 w);
  void addForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void setUseGravity(bool on);
  void setKinematic(bool on);
  void wakeUp();
  bool isSleeping() const;
  // Moves the body and its object now (no sweep).
  void movePosition(Vec3 p);

  void onEnable() override;
  void onDisable() override;
  ~Rigidbody() override;
  void* handle = nullptr;
  // Velocity asked for before the body exists (set in awake, say) is applied when it appears.
  Vec3 pendingVelocity, pendingAngular;
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Object* object = nullptr;
};

struct PhysicsSettings {
  Vec3 gravity{0, -9.81f, 0};
};

PhysicsSettings& physicsSettings();  // the engine context's

class Physics {
 public:
  static inline Vec3& gravity = physicsSettings().gravity;
  // Nearest hit along the ray within maxDistance. Triggers are hit unless hitTriggers is false.
  static bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = 1e6f,
                      bool hitTriggers = true);
};

}  // namespace zd
