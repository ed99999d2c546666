/*
 * Turns the open scenes into flat arrays the renderer can upload. One pass over the objects sorts
 * what it meets into solids, blended meshes, shadow blobs, trails and crowds, and keeps the camera
 * position for later. A second step groups the solids into batches and writes one instance record
 * per item; a third turns the trails into triangles. Collecting comes first, since the other two
 * read what it left in the members. The lists hold bare pointers to materials, textures, trails
 * and crowds, so these have to outlive the frame's drawing.
 */
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/render/crowd.h"
#include "platform/render/render_settings.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_manager.h"

namespace zd {

namespace {

// For c from 0 to 2 this is where the model sends that unit axis, so its length is the scale along
// it.
Vec3 column(const Mat4& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }

// Negative when the model mirrors the mesh, which turns its triangles' winding around.
float det3(const Mat4& m) { return dot(column(m, 0), cross(column(m, 1), column(m, 2))); }

// Inverse transpose of the upper 3x3, column-major, for normals under non-uniform scale.
void normalMatrix(const Mat4& m, float out[9]) {
  Vec3 c0 = column(m, 0), c1 = column(m, 1), c2 = column(m, 2);
  float det = dot(c0, cross(c1, c2));
  // A model squashed flat has no inverse; zero then gives zero normals instead of infinities. With
  // scale (2, 1, 1) the determinant is 2 and the columns come out as (0.5, 0, 0), (0, 1, 0) and
  // (0, 0, 1).
  float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
  // The inverse's rows are the cross products of the columns; transposed, they are columns.
  Vec3 r0 = cross(c1, c2) * k, r1 = cross(c2, c0) * k, r2 = cross(c0, c1) * k;
  const Vec3 cols[3] = {r0, r1, r2};
  for (int i = 0; i < 3; ++i) {
    out[i * 3 + 0] = cols[i].x;
    out[i * 3 + 1] = cols[i].y;
    out[i * 3 + 2] = cols[i].z;
  }
}

bool isBlended(const Material* m) { return m && (m->transparent || m->color.a < 0.999f); }

// A stretched capsule keeps round ends, so each height-to-width ratio is its own mesh.
int capsuleTenths(const Mat4& model) {
  // Column lengths 1.8 up and 0.6 across give a ratio of 3, so 30. Rounding to tenths lets
  // capsules of nearly the same shape share a mesh, and the clamp bounds how many meshes there can
  // be.
  float height = column(model, 1).length();
  float diameter = std::max(column(model, 0).length(), column(model, 2).length());
  float ratio = diameter > 1e-6f ? height / diameter : 1.0f;
  return std::clamp(static_cast<int>(std::lround(ratio * 10)), 10, 200);
}

}  // namespace

bool drawableTexture(const Texture* t) {
  return t && t->width > 0 && t->height > 0 &&
         t->rgba.size() == static_cast<std::size_t>(t->width) * t->height * 4;
}

bool seeThrough(Texture& t) {
  // The scan stops at the first see-through texel and its answer is kept, so whoever changes the
  // pixels has to change version too, or the old answer stands.
  if (t.cutoutVersion != t.version) {
    t.cutoutVersion = t.version;
    t.cutout = false;
    for (std::size_t i = 3; i < t.rgba.size(); i += 4)
      if (t.rgba[i] < 250) {
        t.cutout = true;
        break;
      }
  }
  return t.cutout;
}

void DrawList::place(const MeshDraw& d) {
  DrawItem it;
  it.material = d.material;
  it.model = d.model;
  it.uvScale = d.uvScale;
  it.uvOffset = d.uvOffset;
  it.tint = d.tint;
  it.depth = (d.model.transformPoint({0, 0, 0}) - camPos_).sqrLength();
  it.mesh.kind = d.mesh;
  if (d.mesh == MeshKind::Sphere || d.mesh == MeshKind::Capsule || d.mesh == MeshKind::Cylinder) {
    // Round shapes are cut into slices around y: their width decides how many show.
    float size = std::max(column(d.model, 0).sqrLength(), column(d.model, 2).sqrLength());
    if (d.mesh == MeshKind::Sphere) size = std::max(size, column(d.model, 1).sqrLength());
    // Under about 40 pixels across a coarser mesh looks the same; under 14, coarser still
    // (a CPU rasteriser pays for every triangle, and a crowd is hundreds of these).
    float pixels2 = size * pixelsPerUnit_ * pixelsPerUnit_ / std::max(it.depth, 1e-6f);
    // Both sides are squared, which saves the square roots. One unit wide at 1000 pixels per unit:
    // 30 away gives 1111, about 33 pixels, so level 1; 80 away gives 156, so level 2.
    if (pixels2 < 40.0f * 40.0f) it.mesh.lod = pixels2 < 14.0f * 14.0f ? 2 : 1;
  }
  if (d.mesh == MeshKind::Capsule) it.mesh.capsuleTenths = capsuleTenths(d.model);
  Texture* tex = d.material ? d.material->mainTexture : nullptr;
  // Has to come before the size check, because a texture drawn on demand may have no pixels until
  // now.
  if (tex) tex->drawPending();
  it.texture = drawableTexture(tex) ? tex : nullptr;
  it.twoSided = d.mesh == MeshKind::Plane || d.mesh == MeshKind::Quad;
  it.mirrored = det3(d.model) < 0;
  bool blend = isBlended(d.material) || d.tint.a < 0.999f;
  // Looking through the texels is skipped for blended items, which count as cutout anyway. A
  // see-through texture alone leaves the item among the solids.
  it.cutout = blend || (it.texture && seeThrough(*it.texture));
  (blend ? blended_ : solid_).push_back(it);
}

void DrawList::addBlob(Vec3 centre, float radius, float alpha) {
  DrawItem it;
  it.mesh.kind = MeshKind::Plane;
  it.material = &blobMaterial_;
  it.shadow = true;
  // Only x and z of the centre matter: the blob lies on the shadow ground, raised by 0.01 so the
  // two surfaces don't fight over the depth test.
  it.model = Mat4::trs({centre.x, RenderSettings::shadowGroundY + 0.01f, centre.z},
                       Quat::identity(), {radius * 2.6f, 1, radius * 2.6f});
  // The strength travels in the tint because all blobs share one material.
  it.tint = Color(1, 1, 1, alpha);
  it.twoSided = true;
  blobs_.push_back(it);
}

void DrawList::addShadow(const Mat4& model) {
  Vec3 centre = model.transformPoint({0, 0, 0});
  Vec3 cx = column(model, 0), cy = column(model, 1), cz = column(model, 2);
  // Half extents of the mesh's box projected on the world axes.
  float halfX = 0.5f * (std::fabs(cx.x) + std::fabs(cy.x) + std::fabs(cz.x));
  float halfY = 0.5f * (std::fabs(cx.y) + std::fabs(cy.y) + std::fabs(cz.y));
  float halfZ = 0.5f * (std::fabs(cx.z) + std::fabs(cy.z) + std::fabs(cz.z));
  // Height of the box's underside over the ground. At 2 units up the blob is 1.24 times as wide
  // and has 0.6 of the full strength; from 3.75 up the strength stays at a quarter.
  float above = centre.y - halfY - RenderSettings::shadowGroundY;
  if (above < -0.5f) return;  // under the ground: nothing to fall on
  float radius = std::max(halfX, halfZ) * (1 + 0.12f * std::max(above, 0.0f));
  addBlob(centre, radius,
          RenderSettings::shadowStrength * std::clamp(1 - above / 5.0f, 0.25f, 1.0f));
}

void DrawList::collect(const SceneManager& scenes, Vec3 cameraPosition, float pixelsPerUnit) {
  camPos_ = cameraPosition;
  pixelsPerUnit_ = pixelsPerUnit;
  // Clearing keeps the vectors' capacity, so a steady scene soon stops allocating.
  solid_.clear();
  blended_.clear();
  blobs_.clear();
  trails_.clear();
  crowds_.clear();
  light_ = {};
  bool lit = false;
  for (const auto& scene : scenes.openScenes()) {
    if (!lit)
      if (Light* l = scene->findComponent<Light>(); l && l->enabled()) {
        light_ = {l->object().forward(), l->color, l->intensity, l->ambient};
        lit = true;
      }
    for (const auto& obj : scene->objects()) {
      Object* o = obj.get();
      // A hidden mesh takes the object's trails and crowds with it, since they are gathered in the
      // loop below.
      if (o->destroyed() || !o->meshVisible || !o->activeInHierarchy()) continue;
      bool haveWorld = false;
      Mat4 world;
      for (const auto& comp : o->components()) {
        Component* c = comp.get();
        if (!c->enabled()) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
          // The world matrix is worked out once per object, and only if it has an enabled mesh
          // renderer.
          if (!haveWorld) {
            world = o->worldMatrix();
            haveWorld = true;
          }
          MeshDraw d;
          d.mesh = mr->mesh;
          d.material = mr->material;
          d.model = world * Mat4::trs(mr->offset, Quat::identity(), mr->size);
          d.uvScale = mr->uvScale;
          place(d);
          if (mr->castShadow) addShadow(d.model);
        } else if (auto* src = dynamic_cast<MeshSource*>(c)) {
          scratch_.clear();
          src->appendMeshes(scratch_);
          for (const MeshDraw& d : scratch_) place(d);
          Vec3 centre;
          float radius = 0;
          if (src->shadowBlob(centre, radius)) {
            float above = std::max(0.0f, centre.y - RenderSettings::shadowGroundY);
            addBlob(centre, radius,
                    RenderSettings::shadowStrength * std::clamp(1 - above / 5.0f, 0.25f, 1.0f));
          }
        } else if (auto* tr = dynamic_cast<Trail*>(c)) {
          // One point makes no strip, and buildRibbons() divides by time, so zero must not get
          // through.
          if (tr->time > 0 && tr->points.size() >= 2) trails_.push_back(tr);
        } else if (auto* crowd = dynamic_cast<Crowd*>(c)) {
          crowds_.push_back(crowd);
        }
      }
    }
  }
  // Blending depends on what is already drawn, so the farthest goes first.
  std::sort(blended_.begin(), blended_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

// Solids of one mesh and material go in one batch, near ones first inside it; batches go
// nearest first, so the depth test still spares most of the shading of what is hidden.
void DrawList::build() {
  // The keys before depth must be the fields sameBatch() compares, or equal items would end up
  // apart and split into extra batches. Pointer order means nothing here; it only brings equal
  // ones together. Depth comes last, so a batch's first item is its nearest.
  std::sort(solid_.begin(), solid_.end(), [](const DrawItem& a, const DrawItem& b) {
    if (!(a.mesh == b.mesh)) return a.mesh < b.mesh;
    if (a.material != b.material) return a.material < b.material;
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.cutout != b.cutout) return a.cutout < b.cutout;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    if (a.twoSided != b.twoSided) return a.twoSided < b.twoSided;
    return a.depth < b.depth;
  });
  batches_.clear();
  for (std::size_t i = 0; i < solid_.size(); ++i) {
    // Equal items are neighbours by now, so comparing with the first item of the open batch is
    // enough.
    if (batches_.empty() || !solid_[i].sameBatch(solid_[batches_.back().first]))
      batches_.push_back({i, 0, solid_[i].depth});
    ++batches_.back().count;
  }
  std::sort(batches_.begin(), batches_.end(),
            [](const DrawBatch& a, const DrawBatch& b) { return a.nearest < b.nearest; });

  // Instances follow the batch order, not that of solid_: a batch's `first` indexes solid_, and
  // its first instance is the sum of the counts of the batches before it. With 5 solids and 2
  // blended meshes the bases are 5 and 7.
  instances_.clear();
  for (const DrawBatch& b : batches_)
    for (std::size_t i = 0; i < b.count; ++i) writeInstance(solid_[b.first + i]);
  blendedBase_ = instances_.size();
  for (const DrawItem& it : blended_) writeInstance(it);
  blobBase_ = instances_.size();
  for (const DrawItem& it : blobs_) writeInstance(it);
}

void DrawList::writeInstance(const DrawItem& it) {
  DrawInstance in;
  std::copy(std::begin(it.model.m), std::end(it.model.m), in.model);
  in.uv[0] = it.uvScale.x;
  in.uv[1] = it.uvScale.y;
  in.uv[2] = it.uvOffset.x;
  in.uv[3] = it.uvOffset.y;
  in.tint[0] = it.tint.r;
  in.tint[1] = it.tint.g;
  in.tint[2] = it.tint.b;
  in.tint[3] = it.tint.a;
  normalMatrix(it.model, in.normal);
  instances_.push_back(in);
}

// Uses the camera position from the last collect(). A trail of n points yields 6 * (n - 1)
// vertices.
void DrawList::buildRibbons(double now) {
  ribbonVerts_.clear();
  for (Trail* tr : trails_) {
    const auto& pts = tr->points;
    const std::size_t n = pts.size();
    Vec3 prevL, prevR;
    float prevA = 0;
    for (std::size_t i = 0; i < n; ++i) {
      Vec3 p = pts[i].pos;
      // Direction from the previous point to the next; at either end the point itself stands in
      // for the missing neighbour.
      Vec3 tangent = pts[std::min(i + 1, n - 1)].pos - pts[i > 0 ? i - 1 : 0].pos;
      // At age 0.5 of a time of 2 the fade is 0.75, and the width 0.3 + 0.7 * 0.75 = 0.825 of the
      // full one.
      float fade = std::clamp(1.0f - static_cast<float>(now - pts[i].t) / tr->time, 0.0f, 1.0f);
      // Facing the camera, thinning and fading towards the tail.
      Vec3 side =
          cross(tangent, camPos_ - p).normalized() * (0.5f * tr->width * (0.3f + 0.7f * fade));
      Vec3 l = p - side, r = p + side;
      float a = tr->color.a * fade;
      if (i > 0) {
        const Color& c = tr->color;
        RibbonVertex q[6] = {{prevL, c.r, c.g, c.b, prevA}, {prevR, c.r, c.g, c.b, prevA},
                             {r, c.r, c.g, c.b, a},         {prevL, c.r, c.g, c.b, prevA},
                             {r, c.r, c.g, c.b, a},         {l, c.r, c.g, c.b, a}};
        ribbonVerts_.insert(ribbonVerts_.end(), q, q + 6);
      }
      // The next segment starts from this same edge, so the strip has no gaps at its bends.
      prevL = l;
      prevR = r;
      prevA = a;
    }
  }
}

}  // namespace zd
