#pragma once
// A component that draws several meshes of its own (a character made of parts) without
// making scene objects for them. The renderer asks it once per drawn frame.
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"

namespace zd {

struct MeshDraw {
  MeshKind mesh = MeshKind::Box;
  const Material* material = nullptr;
  Mat4 model;  // unit mesh to world
  Vec2 uvScale{1, 1};
  Vec2 uvOffset;                // added after the scale
  Color tint = Color::white();  // times the material's colour, for this draw only
};

class MeshSource : public Component {
 public:
  virtual void appendMeshes(std::vector<MeshDraw>& out) = 0;
  // A blob shadow at this world point (its y is ignored) with this radius; false for none.
  virtual bool shadowBlob(Vec3& /*centre*/, float& /*radius*/) { return false; }
};

}  // namespace zd
