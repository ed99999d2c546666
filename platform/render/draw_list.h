#pragma once
// What the renderer draws in a frame, without GL: the open scenes' meshes collected through
// the camera, solids batched by mesh and material, blended meshes back to front, blob
// shadows, trail ribbons, and the per-instance data in draw order. The GL side only uploads
// and issues it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_source.h"

namespace zd {

class SceneManager;
class Crowd;

// Which unit mesh: round shapes come in three levels of detail (0 finest); a capsule is made
// for its height-to-width ratio, in tenths.
struct MeshKey {
  MeshKind kind = MeshKind::Box;
  int lod = 0;
  int capsuleTenths = 0;  // 10..200 for capsules, 0 otherwise
  bool operator==(const MeshKey&) const = default;
  bool operator<(const MeshKey& o) const {
    if (kind != o.kind) return kind < o.kind;
    if (lod != o.lod) return lod < o.lod;
    return capsuleTenths < o.capsuleTenths;
  }
};

// One mesh to draw this frame.
struct DrawItem {
  MeshKey mesh;
  const Material* material = nullptr;
  Texture* texture = nullptr;  // null: plain white (or the blob, for shadows)
  Mat4 model;
  Vec2 uvScale{1, 1}, uvOffset;
  Color tint = Color::white();
  float depth = 0;  // squared distance to the camera
  bool cutout = false, mirrored = false, twoSided = false, shadow = false;
  bool sameBatch(const DrawItem& o) const {
    return mesh == o.mesh && material == o.material && texture == o.texture && cutout == o.cutout &&
           mirrored == o.mirrored && twoSided == o.twoSided;
  }
};

struct DrawBatch {
  std::size_t first = 0, count = 0;
  float nearest = 0;
};

// Per-instance attributes, as the lit shader reads them.
struct DrawInstance {
  float model[16];
  float uv[4];
  float tint[4];
  float normal[9];  // inverse transpose of the model's 3x3, column-major
};

struct RibbonVertex {
  Vec3 pos;
  float r, g, b, a;
};

// The light of the frame: the first enabled one found, or a soft light from above.
struct DrawLight {
  Vec3 direction = Vec3{0.3f, -1, 0.45f}.normalized();
  Color color = Color::white();
  float intensity = 1;
  float ambient = 0.35f;
};

// A texture the GPU can take: its pixels match its size.
bool drawableTexture(const Texture* t);
// Some texel is see-through (alpha below 250); found once per version of the pixels.
bool seeThrough(Texture& t);

class DrawList {
 public:
  // Walks the open scenes. `pixelsPerUnit` is how many pixels one unit at distance one covers,
  // for the level of detail of round meshes.
  void collect(const SceneManager& scenes, Vec3 cameraPosition, float pixelsPerUnit);
  // Sorts the solids into batches and writes every instance in draw order: solids batch by
  // batch, then the blended meshes, then the blobs.
  void build();
  // Camera-facing strips behind the trails, faded by age at `now` (scaled seconds).
  void buildRibbons(double now);

  const std::vector<DrawItem>& solid() const { return solid_; }
  const std::vector<DrawItem>& blended() const { return blended_; }
  const std::vector<DrawItem>& blobs() const { return blobs_; }
  const std::vector<DrawBatch>& batches() const { return batches_; }
  const std::vector<DrawInstance>& instances() const { return instances_; }
  std::size_t blendedBase() const { return blendedBase_; }
  std::size_t blobBase() const { return blobBase_; }
  const std::vector<RibbonVertex>& ribbons() const { return ribbonVerts_; }
  // The crowds to draw, in the order met; each is one instanced call of its own shader.
  const std::vector<Crowd*>& crowds() const { return crowds_; }
  const DrawLight& light() const { return light_; }
  // Black and unlit; the blob texture gives the shape.
  const Material& blobMaterial() const { return blobMaterial_; }

 private:
  void place(const MeshDraw& d);
  void addShadow(const Mat4& model);
  void addBlob(Vec3 centre, float radius, float alpha);
  void writeInstance(const DrawItem& it);

  Vec3 camPos_;
  float pixelsPerUnit_ = 1;
  DrawLight light_;
  Material blobMaterial_ = [] {
    Material m;
    m.color = Color::black();
    m.unlit = true;
    return m;
  }();
  // Reused every frame.
  std::vector<DrawItem> solid_, blended_, blobs_;
  std::vector<DrawBatch> batches_;
  std::vector<DrawInstance> instances_;
  std::size_t blendedBase_ = 0, blobBase_ = 0;
  std::vector<MeshDraw> scratch_;
  std::vector<Trail*> trails_;
  std::vector<Crowd*> crowds_;
  std::vector<RibbonVertex> ribbonVerts_;
};

}  // namespace zd
