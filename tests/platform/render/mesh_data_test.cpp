// The unit meshes: closed shapes face outwards (or back-face culling eats them), fit the
// unit cube, and capsules keep round ends when stretched.
#include "platform/render/mesh_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zd {
namespace {

struct MeshCase {
  std::string name;
  std::function<MeshData()> make;
  bool closed;  // every triangle faces away from the centre
};

class UnitMeshes : public ::testing::TestWithParam<MeshCase> {};

TEST_P(UnitMeshes, TrianglesFaceOutwardsAndFitTheUnitCube) {
  MeshData m = GetParam().make();
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const MeshVertex& v : m.vertices) {
    EXPECT_NEAR(v.normal.length(), 1.0f, 1e-4f);
    lo = {std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y), std::min(lo.z, v.pos.z)};
    hi = {std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y), std::max(hi.z, v.pos.z)};
  }
  // Centred, and 1 across on every axis (flat meshes: 0 across their normal).
  float across = 0;
  for (float axis : {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}) {
    EXPECT_TRUE(std::fabs(axis - 1) < 1e-4f || std::fabs(axis) < 1e-6f) << axis;
    across += axis;
  }
  EXPECT_NEAR(across, GetParam().closed ? 3 : 2, 1e-4f);
  EXPECT_NEAR(distance(lo + hi, Vec3{}), 0, 1e-4f);
  int bad = 0;
  for (std::size_t i = 0; i < m.indices.size(); i += 3) {
    ASSERT_LT(m.indices[i + 2], m.vertices.size());
    const MeshVertex& a = m.vertices[m.indices[i]];
    const MeshVertex& b = m.vertices[m.indices[i + 1]];
    const MeshVertex& c = m.vertices[m.indices[i + 2]];
    Vec3 face = cross(b.pos - a.pos, c.pos - a.pos);
    Vec3 centroid = (a.pos + b.pos + c.pos) / 3.0f;
    if (dot(face, a.normal + b.normal + c.normal) <= 0) ++bad;
    if (GetParam().closed && dot(face, centroid) <= 0) ++bad;
  }
  EXPECT_EQ(bad, 0);
}

const MeshCase kMeshes[] = {
    {"box", [] { return makeBox(); }, true},
    {"sphere", [] { return makeSphere(); }, true},
    {"capsule", [] { return makeCapsule(2.5f); }, true},
    {"cylinder", [] { return makeCylinder(); }, true},
    {"plane", [] { return makePlane(); }, false},
    {"quad", [] { return makeQuad(); }, false},
};

INSTANTIATE_TEST_SUITE_P(All, UnitMeshes, ::testing::ValuesIn(kMeshes),
                         [](const auto& info) { return info.param.name; });

TEST(UnitMeshes, PlaneFacesUpAndQuadFacesTheCamera) {
  for (const MeshVertex& v : makePlane().vertices) EXPECT_EQ(v.normal, (Vec3{0, 1, 0}));
  for (const MeshVertex& v : makeQuad().vertices) EXPECT_EQ(v.normal, (Vec3{0, 0, -1}));
}

TEST(UnitMeshes, StretchedCapsuleKeepsRoundEnds) {
  for (float ratio : {1.5f, 3.0f, 6.0f}) {
    MeshData m = makeCapsule(ratio);
    // Drawn 1 wide and `ratio` tall: every point of a cap is half a unit from its centre.
    float capCentre = ratio / 2 - 0.5f;
    for (const MeshVertex& v : m.vertices) {
      Vec3 p{v.pos.x, v.pos.y * ratio, v.pos.z};
      if (std::fabs(p.y) < capCentre - 1e-4f) {
        EXPECT_NEAR(std::hypot(p.x, p.z), 0.5f, 1e-4f);  // the straight middle
        continue;
      }
      Vec3 c{0, p.y > 0 ? capCentre : -capCentre, 0};
      EXPECT_NEAR(distance(p, c), 0.5f, 1e-4f) << "ratio " << ratio;
      // Its normal, after the same stretch, points away from the cap centre.
      Vec3 n = Vec3{v.normal.x, v.normal.y / ratio, v.normal.z}.normalized();
      EXPECT_NEAR(dot(n, (p - c).normalized()), 1.0f, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace zd
