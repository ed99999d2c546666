#include "platform/physics/bullet_setup.h"

#include <algorithm>
#include <vector>

namespace zd {

namespace {
// The larger restitution, so a bouncy ball bounces on any floor.
btScalar combineRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}
btScalar combineFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * 0.5f;
}
}  // namespace

// The cache grows its hash only as pairs arrive, so some are added and taken out again while
// the world is empty; the pairs keep their order either way, so the steps do not change.
void makePairRoom(btOverlappingPairCache& pairs) {
  constexpr int kPairs = 256;
  std::vector<btBroadphaseProxy> proxies(kPairs + 1);
  for (int i = 0; i <= kPairs; ++i) {
    proxies[static_cast<std::size_t>(i)].m_uniqueId = i + 1;
    proxies[static_cast<std::size_t>(i)].m_collisionFilterGroup = 1;
    proxies[static_cast<std::size_t>(i)].m_collisionFilterMask = 1;
  }
  for (int i = 0; i < kPairs; ++i) pairs.addOverlappingPair(&proxies[i], &proxies[i + 1]);
  for (int i = 0; i < kPairs; ++i)
    pairs.removeOverlappingPair(&proxies[i], &proxies[i + 1], nullptr);
}

void configureWorld(btDiscreteDynamicsWorld& world) {
  gCalculateCombinedRestitutionCallback = &combineRestitution;
  gCalculateCombinedFrictionCallback = &combineFriction;
  world.setForceUpdateAllAabbs(false);
  btContactSolverInfo& info = world.getSolverInfo();
  info.m_splitImpulse = 1;
  info.m_splitImpulsePenetrationThreshold = 0;
  info.m_erp2 = 0.5f;
  // Each island is solved as it comes instead of being gathered into batches: the same
  // impulses (islands share no moving body), and no batch lists that grow in play.
  info.m_minimumSolverBatchSize = 1;
  world.getDispatchInfo().m_useContinuous = true;
  world.getDispatchInfo().m_allowedCcdPenetration = 0.01f;
}

}  // namespace zd
