#pragma once
// The unit primitives, built on the CPU once. Every mesh fits the unit cube around the
// origin: box 1x1x1, sphere of diameter 1, capsule and cylinder 1 tall along y (diameter 1),
// plane 1x1 in x-z facing +y, quad 1x1 in x-y facing -z (towards a camera looking along +z).
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace zd {

struct MeshVertex {
  Vec3 pos;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

MeshData makeBox();
MeshData makeSphere(int slices = 24, int stacks = 16);
// `height` over `diameter`; below 1 it is a sphere. The ends stay round for any ratio.
MeshData makeCapsule(float heightOverDiameter, int slices = 20, int capStacks = 6);
MeshData makeCylinder(int slices = 24);
MeshData makePlane();
MeshData makeQuad();

}  // namespace zd
