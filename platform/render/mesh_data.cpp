#include "platform/render/mesh_data.h"

#include <cmath>

namespace zd {

namespace {

std::uint32_t addVertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
  m.vertices.push_back({p, n.normalized(), uv});
  return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// Winds the triangle so cross(b - a, c - a) points along its vertex normals; the renderer
// treats that winding as the front. Slivers at the poles are dropped.
void addTriangle(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const MeshVertex& va = m.vertices[a];
  const MeshVertex& vb = m.vertices[b];
  const MeshVertex& vc = m.vertices[c];
  Vec3 face = cross(vb.pos - va.pos, vc.pos - va.pos);
  if (face.sqrLength() < 1e-14f) return;
  Vec3 n = va.normal + vb.normal + vc.normal;
  if (dot(face, n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat face of four corners, u to the right and v up as seen from outside.
void addFace(MeshData& m, Vec3 centre, Vec3 u, Vec3 v, Vec3 normal, Vec2 uvScale = {1, 1}) {
  std::uint32_t i0 = addVertex(m, centre - u - v, normal, {0, 0});
  std::uint32_t i1 = addVertex(m, centre + u - v, normal, {uvScale.x, 0});
  std::uint32_t i2 = addVertex(m, centre + u + v, normal, {uvScale.x, uvScale.y});
  std::uint32_t i3 = addVertex(m, centre - u + v, normal, {0, uvScale.y});
  addTriangle(m, i0, i1, i2);
  addTriangle(m, i0, i2, i3);
}

// A ring band of a surface of revolution about y: rows of (radius, y, normal) profiles.
struct ProfilePoint {
  float radius;
  float y;
  float ny;  // normal's y before normalising (radial part is `nr`)
  float nr;
  float v;  // texture v
};

void addRevolution(MeshData& m, const std::vector<ProfilePoint>& profile, int slices) {
  std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= slices; ++s) {
      float u = static_cast<float>(s) / slices;
      float a = u * 2 * kPi;
      float cx = std::sin(a),
            cz = -std::cos(a);  // u = 0 at -z, growing to the right seen from there
      addVertex(m, {p.radius * cx, p.y, p.radius * cz}, {p.nr * cx, p.ny, p.nr * cz}, {u, p.v});
    }
  }
  const std::uint32_t row = static_cast<std::uint32_t>(slices + 1);
  for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(slices); ++s) {
      std::uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
      addTriangle(m, a, b, d);
      addTriangle(m, a, d, c);
    }
  }
}

}  // namespace

MeshData makeBox() {
  MeshData m;
  const float h = 0.5f;
  addFace(m, {0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1});  // front, facing the camera
  addFace(m, {0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1});
  addFace(m, {h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0});
  addFace(m, {-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0});
  addFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0});
  addFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0});
  return m;
}

MeshData makeSphere(int slices, int stacks) {
  MeshData m;
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= stacks; ++i) {
    float t = static_cast<float>(i) / stacks;
    float phi = -kPi / 2 + t * kPi;
    float r = std::cos(phi), y = std::sin(phi);
    profile.push_back({0.5f * r, 0.5f * y, y, r, t});
  }
  addRevolution(m, profile, slices);
  return m;
}

MeshData makeCapsule(float ratio, int slices, int capStacks) {
  MeshData m;
  ratio = std::max(ratio, 1.0f);
  // After the renderer scales x and z by the diameter and y by the height, the caps are round.
  const float capY = 0.5f / ratio;
  const float halfBody = 0.5f - capY;
  std::vector<ProfilePoint> profile;
  auto capRing = [&](float phi, float centreY, float v) {
    float r = std::cos(phi), y = std::sin(phi);
    // Normal of the squashed cap: the gradient of its ellipsoid.
    profile.push_back({0.5f * r, centreY + capY * y, y / capY, r / 0.5f, v});
  };
  for (int i = 0; i <= capStacks; ++i) {
    float t = static_cast<float>(i) / capStacks;
    capRing(-kPi / 2 + t * kPi / 2, -halfBody, 0.25f * t);
  }
  for (int i = 0; i <= capStacks; ++i) {
    float t = static_cast<float>(i) / capStacks;
    capRing(t * kPi / 2, halfBody, 0.75f + 0.25f * t);
  }
  addRevolution(m, profile, slices);
  return m;
}

MeshData makeCylinder(int slices) {
  MeshData m;
  addRevolution(m, {{0.5f, -0.5f, 0, 1, 0}, {0.5f, 0.5f, 0, 1, 1}}, slices);
  for (int side = -1; side <= 1; side += 2) {
    float y = 0.5f * side;
    Vec3 n{0, static_cast<float>(side), 0};
    std::uint32_t centre = addVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    for (int s = 0; s <= slices; ++s) {
      float a = static_cast<float>(s) / slices * 2 * kPi;
      float x = 0.5f * std::sin(a), z = -0.5f * std::cos(a);
      addVertex(m, {x, y, z}, n, {x + 0.5f, z + 0.5f});
    }
    for (int s = 0; s < slices; ++s)
      addTriangle(m, centre, first + static_cast<std::uint32_t>(s),
                  first + static_cast<std::uint32_t>(s) + 1);
  }
  return m;
}

// A face of cells x cells quads, wound as addFace: light worked out per vertex follows the
// view across a pitch-sized plane closely enough only with points inside it.
static void addGrid(MeshData& m, Vec3 centre, Vec3 u, Vec3 v, Vec3 normal, int cells) {
  const std::uint32_t base = static_cast<std::uint32_t>(m.vertices.size());
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      float a = static_cast<float>(i) / cells, b = static_cast<float>(j) / cells;
      addVertex(m, centre + u * (2 * a - 1) + v * (2 * b - 1), normal, {a, b});
    }
  const auto at = [&](int i, int j) { return base + static_cast<std::uint32_t>(j * (cells + 1) + i); };
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      addTriangle(m, at(i, j), at(i + 1, j), at(i + 1, j + 1));
      addTriangle(m, at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
}

constexpr int kFlatCells = 8;

MeshData makePlane() {
  MeshData m;
  addGrid(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0}, kFlatCells);
  return m;
}

MeshData makeQuad() {
  MeshData m;
  addGrid(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1}, kFlatCells);
  return m;
}

}  // namespace zd
