#pragma once
// The Bullet set-up of our world: its collision algorithms and contact settings. The bench's
// bare world uses the same, so the two compare like with like.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

namespace zd {

// Bullet's default configuration sends sphere-box pairs (the ball against the ground, the goal
// and the trigger volumes) through GJK/EPA; its own sphere-box test answers them directly.
class ZdCollisionConfiguration : public btDefaultCollisionConfiguration {
 public:
  ZdCollisionConfiguration() : btDefaultCollisionConfiguration(poolSizes()) {
    boxSphere_.m_swapped = true;
  }
  btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0,
                                                                  int proxyType1) override {
    if (proxyType0 == SPHERE_SHAPE_PROXYTYPE && proxyType1 == BOX_SHAPE_PROXYTYPE)
      return &sphereBox_;
    if (proxyType0 == BOX_SHAPE_PROXYTYPE && proxyType1 == SPHERE_SHAPE_PROXYTYPE)
      return &boxSphere_;
    return btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(proxyType0,
                                                                            proxyType1);
  }

 private:
  // Bullet's pools default to 4096 contact manifolds and algorithms: 4.4 MB written at start,
  // most of a headless match's set-up. Our matches touch a few dozen at most, and a full pool
  // falls back on the heap, so a smaller one changes nothing but the start-up.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }
  // The dispatcher's pool hands out blocks sized for the default algorithms.
  static_assert(sizeof(btSphereBoxCollisionAlgorithm) <= sizeof(btConvexConvexAlgorithm));
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_, boxSphere_;
};

// Our world: Bullet, minus the speculative contacts it makes for fast bodies. Those carry no
// restitution and would eat the bounce; the swept motion clamp stays and the real contact of
// the next step bounces the body.
class ZdDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void solveConstraints(btContactSolverInfo& info) override;

 protected:
  void createPredictiveContacts(btScalar) override {}
};

// Restitution combines as the max, friction as the average; contacts act only once the shapes
// touch and push apart without adding speed, so a ball leaves a floor with exactly its
// restitution times the speed it came with; fast bodies are swept.
void configureWorld(btDiscreteDynamicsWorld& world);

// Room for the overlapping pairs of a match, made when the world is: a rally brings new pairs
// long after the build. Call it before setting a pair filter that reads real bodies.
void makePairRoom(btOverlappingPairCache& pairs);

}  // namespace zd
