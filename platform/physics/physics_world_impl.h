#pragma once
// Inside of BulletWorld, shared by the physics sources only (it includes Bullet).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/bullet_setup.h"
#include "platform/physics/physics.h"
#include "platform/scene/contact.h"

namespace zd {

struct PhysicsWorldImpl;

enum class BodyKind { Static, Kinematic, Dynamic };

// The world transform of an entry's parent object as of its hierarchy stamp. Parents rarely
// move, and the matrix products and the inverse up the chain were most of a step's sync; the
// same products taken once give the same bits as Object's own getters and setters.
struct ParentFrame {
  const Object* parent = nullptr;
  unsigned stamp = 0;
  unsigned freed = 0;  // Object::objectsFreed() then: a new parent may reuse the old one's address
  bool valid = false;
  bool hasInverse = false;  // inverse is made on first need (only pushes need it)
  Mat4 world;               // parent->worldMatrix()
  Quat rotation;            // parent->rotation()
  Vec3 lossyScale{1, 1, 1};
  Mat4 inverse;
};

// One Bullet collision object, made for one Collider.
struct PhysicsEntry {
  PhysicsWorldImpl* world = nullptr;
  Collider* collider = nullptr;
  Rigidbody* rb = nullptr;  // set when this entry is the Rigidbody's body
  Object* object = nullptr;
  std::uint64_t serial = 0;  // of the object, for a stable order of events
  BodyKind kind = BodyKind::Static;
  bool trigger = false;
  std::unique_ptr<btConvexShape> shape;
  std::unique_ptr<btRigidBody> body;
  Vec3 builtScale{1, 1, 1};
  Vec3 offset;                 // scaled collider centre, in the object's axes
  float innerRadius = 0;       // largest sphere around the centre inside the shape
  unsigned stamp = 0;          // transform versions up the hierarchy at our last sync
  int quietSteps = 0;          // steps since a moved collider without body last moved
  btVector3 prevPos{0, 0, 0};  // centre before the step, for the trigger sweep
  btVector3 preVel{0, 0, 0};   // velocity before the step, for contact records
  std::size_t index = 0;       // place in PhysicsWorldImpl::entries
  ParentFrame parentFrame;
  // Which event handlers the object's components have, as of Object::activityChanges() ==
  // hooksStamp (components are added and switched only where that rises).
  std::uint8_t objectHooks = 0;
  unsigned hooksStamp = 0;
  bool hooksKnown = false;
  // The Rigidbody's settings as last given to the body: most steps change none of them.
  struct Applied {
    Vec3 gravity;
    float drag = 0, angularDrag = 0, dt = 0;
    bool useGravity = false, freezeRotation = false, continuous = false;
    bool valid = false;
  } applied;
};

// What a Rigidbody's handle points at: registered, with or without a body yet.
struct RigidState {
  PhysicsWorldImpl* world = nullptr;
  Rigidbody* rb = nullptr;
  PhysicsEntry* entry = nullptr;
};

// A touching pair of objects in one step, keyed by the objects' serials.
struct PairRecord {
  std::uint64_t lo = 0, hi = 0;
  bool trigger = false;
  Object* a = nullptr;  // the object with serial lo
  Object* b = nullptr;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};  // from b towards a
  btVector3 relVel{0, 0, 0};  // a's velocity minus b's
  float depth = 1e30f;        // smallest distance seen this step
  bool fresh = false;         // not touching in the step before
  std::uint8_t hooksA = kAllHooks, hooksB = kAllHooks;  // of a's and b's components
  unsigned hooksStamp = 0;
  bool keyLess(const PairRecord& o) const {
    if (lo != o.lo) return lo < o.lo;
    if (hi != o.hi) return hi < o.hi;
    return trigger < o.trigger;
  }
  bool sameKey(const PairRecord& o) const {
    return lo == o.lo && hi == o.hi && trigger == o.trigger;
  }
};

enum class EventKind { Enter, Stay, Contact };

struct PhysicsEvent {
  EventKind kind = EventKind::Contact;
  std::uint64_t sa = 0, sb = 0;
  Object* a = nullptr;
  Object* b = nullptr;
  Vec3 point, normal, relVel;  // for a; b gets the normal and velocity negated
  std::uint8_t hooksA = kAllHooks, hooksB = kAllHooks;
  unsigned hooksStamp = 0;  // the handlers above hold while Object::activityChanges() is this
  bool dead = false;           // one of the objects left the world
};

// Bullet grows its working arrays the first time a step needs more room, in the middle of play.
// These make that room when the world is made.
class ZdDispatcher : public btCollisionDispatcher {
 public:
  explicit ZdDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    m_manifoldsPtr.reserve(kManifoldsReserved);
  }
  static constexpr int kManifoldsReserved = 256;
};

class ZdSolver : public btSequentialImpulseConstraintSolver {
 public:
  ZdSolver() {
    m_tmpSolverBodyPool.reserve(kBodiesReserved);
    m_tmpSolverContactConstraintPool.reserve(kContactsReserved);
    m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContactsReserved);
    m_tmpSolverContactRollingFrictionConstraintPool.reserve(kContactsReserved);
    m_tmpSolverNonContactConstraintPool.reserve(kBodiesReserved);
    m_orderTmpConstraintPool.reserve(kContactsReserved);
    m_orderFrictionConstraintPool.reserve(2 * kContactsReserved);
    m_orderNonContactConstraintPool.reserve(kBodiesReserved);
    m_tmpConstraintSizesPool.reserve(kBodiesReserved);
  }
  static constexpr int kBodiesReserved = 128;
  static constexpr int kContactsReserved = 512;
};

struct PhysicsWorldImpl {
  PhysicsWorldImpl();
  ~PhysicsWorldImpl();

  ZdCollisionConfiguration config;
  ZdDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  ZdSolver solver;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<ZdDynamicsWorld> world;

  std::vector<std::unique_ptr<PhysicsEntry>> entries;
  // Entries by what a step does with them, in the order of entries; made again after any
  // entry was added, removed, rebuilt or changed kind.
  std::vector<PhysicsEntry*> dynamics, triggers, withBody;
  bool listsStale = true;
  std::vector<Rigidbody*> rigidbodies;
  struct ObjectInfo {
    std::uint64_t serial = 0;
    int entries = 0;
  };
  // An object whose last collider left keeps its node (entries 0) for a while, so a collider
  // switched off and on again needs no heap; idle nodes are dropped in bulk now and then.
  std::unordered_map<Object*, ObjectInfo> objects;
  std::size_t idleObjects = 0;
  // Entries of removed colliders, cleared, for the next add (no more than their reserved room).
  std::vector<std::unique_ptr<PhysicsEntry>> spareEntries;
  std::uint64_t nextSerial = 1;
  Vec3 gravity{0, 0, 0};
  float dampingDt = 0;

  std::vector<PairRecord> prevPairs, curPairs;
  std::vector<PhysicsEvent> events;
  bool delivering = false;

  // Membership
  PhysicsEntry* add(Collider& c);
  void remove(PhysicsEntry* e);
  void addRigidbody(Rigidbody& rb);
  void removeRigidbody(Rigidbody& rb);
  void build(PhysicsEntry& e);  // creates shape and body from the components
  void applyBodySettings(PhysicsEntry& e, float dt);
  void rebuild(PhysicsEntry& e, bool keepVelocity);
  void insert(PhysicsEntry& e);
  void extract(PhysicsEntry& e);
  void forgetObject(std::uint64_t serial);
  RigidState* stateOf(Object& o);
  void assignBody(Object& o);

  void refreshLists();

  // Transforms
  // Objects moved by game code -> bodies. Right before a step the broadphase boxes are left to
  // the step, which makes them again for every awake body, and a moved body is awake.
  void pullTransforms(bool stepFollows = false);
  void pullEntry(PhysicsEntry& e, unsigned stamp, unsigned parentStamp, bool stepFollows = false);
  void settle(PhysicsEntry& e);
  bool inTriggerPair(std::uint64_t serial) const;
  void pushTransforms();  // bodies -> objects
  btTransform objectTransform(const PhysicsEntry& e) const;
  // Both take the parent's hierarchy stamp and refresh the cached parent frame.
  const ParentFrame& parentFrameOf(PhysicsEntry& e, unsigned parentStamp);
  btTransform objectTransform(PhysicsEntry& e, unsigned parentStamp);

  // Step and events
  void step(float dt);
  void applySettings(float dt);
  btVector3 velocityOf(const PhysicsEntry& e) const;
  bool wasTouching(std::uint64_t lo, std::uint64_t hi) const;
  void collectPairs();
  bool pairedThisStep(std::uint64_t a, std::uint64_t b, bool trigger) const;
  std::uint8_t objectHooks(PhysicsEntry& e);
  void sweepTriggers();
  void addPair(PhysicsEntry& a, PhysicsEntry& b, bool trigger, const btVector3& point,
               const btVector3& normalOnB, float depth);
  void makeEvents();
  void deliver();

  bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, bool hitTriggers);
};

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toZd(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toZd(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

inline PhysicsEntry* entryOf(const btCollisionObject* co) {
  return co ? static_cast<PhysicsEntry*>(co->getUserPointer()) : nullptr;
}

// Sum of the transform versions up the hierarchy: it changes whenever this object or any
// parent is moved, rotated, scaled or re-parented.
unsigned hierarchyStamp(const Object& o);
// The same of the object's parent (0 without one).
unsigned parentStamp(const Object& o);

}  // namespace zd
