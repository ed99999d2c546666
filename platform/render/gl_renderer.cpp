#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/time.h"
#include "platform/render/gl_api.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/mesh_source.h"
#include "platform/render/render_settings.h"
#include "platform/scene/object.h"
#include "platform/scene/scene_manager.h"

namespace zd {

using namespace gl;

namespace {

// Meshes are drawn in instanced batches: the model matrix, the texture transform and a tint
// come with each instance, so a crowd of one material is a single draw.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;  // takes locations 3 to 6
layout(location = 7) in vec4 iUv;     // xy scale, zw offset
layout(location = 8) in vec4 iTint;
layout(location = 9) in mat3 iNormal;  // 9 to 11: the model's inverse transpose, made once
uniform mat4 uViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
flat out vec4 vTint;
void main() {
  vec4 w = iModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = iNormal * aNormal;
  vUv = aUv * iUv.xy + iUv.zw;
  vTint = iTint;
  gl_Position = uViewProj * w;
}
)";

// Compiled twice: with CUTOUT, texels under uAlphaCut are dropped. Without it the shader never
// discards, which lets a software rasteriser skip hidden pixels before shading them.
const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
flat in vec4 vTint;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uUnlit;
uniform float uAlphaCut;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uSkyAmb;
uniform vec3 uGroundAmb;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 oColor;
void main() {
  vec4 c = uColor * vTint * texture(uTex, vUv);
#if CUTOUT
  if (c.a < uAlphaCut) discard;
#endif
  vec3 toEye = uCamPos - vWorld;
  if (uUnlit == 0) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    float diff = max(dot(n, l), 0.0);
    vec3 amb = uAmbient * mix(uGroundAmb, uSkyAmb, 0.5 + 0.5 * n.y);
    vec3 v = normalize(toEye);
    float s = max(dot(n, normalize(l + v)), 0.0);
    s *= s; s *= s; s *= s; s *= s; s *= s;  // to the 32nd
    float r = 1.0 - max(dot(n, v), 0.0);
    c.rgb = c.rgb * (amb + uLightColor * diff) + uLightColor * (s * 0.15 * diff) +
            (r * r * r * 0.12 * uAmbient) * uSkyAmb;
  }
  float d2 = dot(toEye, toEye) * uFogDensity * uFogDensity;
  c.rgb = mix(uFogColor, c.rgb, exp(-d2));
  oColor = c;
}
)";

// Trails: world positions with a colour each, already faded.
const char* kRibbonVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kRibbonFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

struct RibbonVertex {
  Vec3 pos;
  float r, g, b, a;
};

struct Instance {
  float model[16];
  float uv[4];
  float tint[4];
  float normal[9];
};

// One mesh to draw this frame.
struct Item {
  const GpuMesh* mesh = nullptr;
  const Material* material = nullptr;
  Mat4 model;
  Vec2 uvScale{1, 1}, uvOffset;
  Color tint = Color::white();
  float depth = 0;  // squared distance to the camera
  GLuint tex = 0;
  bool cutout = false, mirrored = false, twoSided = false;
  bool sameBatch(const Item& o) const {
    return mesh == o.mesh && material == o.material && tex == o.tex && cutout == o.cutout &&
           mirrored == o.mirrored && twoSided == o.twoSided;
  }
};

struct Batch {
  std::size_t first = 0, count = 0;
  float nearest = 0;
};

GLuint compileShader(GLenum type, const char* src, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint linkProgram(const char* vs, const char* fs, std::string* error) {
  GLuint v = compileShader(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compileShader(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

const void* offsetPtr(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

GpuMesh upload(const MeshData& m) {
  GpuMesh g;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(MeshVertex)),
               m.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, offsetPtr(offsetof(MeshVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, offsetPtr(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, offsetPtr(offsetof(MeshVertex, uv)));
  // The instance attributes; their buffer and offsets are set per batch.
  for (GLuint loc = 3; loc <= 11; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.indices.size());
  return g;
}

void destroyMesh(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g = {};
}

Vec3 column(const Mat4& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }

float det3(const Mat4& m) { return dot(column(m, 0), cross(column(m, 1), column(m, 2))); }

// Inverse transpose of the upper 3x3, column-major, for normals under non-uniform scale.
void normalMatrix(const Mat4& m, float out[9]) {
  Vec3 c0 = column(m, 0), c1 = column(m, 1), c2 = column(m, 2);
  float det = dot(c0, cross(c1, c2));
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

std::uint32_t nextContextId() {
  static std::uint32_t id = 0;
  return ++id;
}

}  // namespace

bool softwareRasterizer() {
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!r) return false;
  std::string name = r;
  for (const char* soft : {"llvmpipe", "softpipe", "SWR", "Software"})
    if (name.find(soft) != std::string::npos) return true;
  return false;
}

struct GlRenderer::Impl {
  std::uint32_t contextId = nextContextId();
  struct Program {
    GLuint id = 0;
    GLint viewProj, tex, color, unlit, alphaCut, lightDir, lightColor, ambient, skyAmb, groundAmb,
        camPos, fogColor, fogDensity;
  };
  Program solidProg, cutoutProg;
  const Program* bound = nullptr;
  GLuint ribbon = 0;
  GLint ribbonViewProj = -1;
  std::array<std::array<GpuMesh, 3>, 6> meshes{};  // by kind, then detail (0 finest)
  std::unordered_map<int, GpuMesh> capsules;       // by height/diameter in tenths and detail
  GLuint white = 0, blob = 0;
  GLuint ribbonVao = 0, ribbonVbo = 0;
  std::size_t ribbonCapacity = 0;
  GLuint instanceVbo = 0;
  std::size_t instanceCapacity = 0;
  float maxAniso = 0;
  GLint minFilter = GL_LINEAR_MIPMAP_LINEAR;
  float pixelsPerUnit = 1;
  Vec3 camPos;
  DrawStats stats;
  Material blobMaterial;

  // Reused every frame.
  std::vector<Item> solid, blended, blobs;
  std::vector<Batch> batches;
  std::vector<Instance> instances;
  std::vector<MeshDraw> scratch;
  std::vector<Trail*> trails;
  std::vector<RibbonVertex> ribbonVerts;

  GLuint boundTex = 0;
  bool frontCw = true;
  bool culling = true;

  ~Impl() {
    for (auto& kind : meshes)
      for (GpuMesh& g : kind) destroyMesh(g);
    for (auto& [k, g] : capsules) destroyMesh(g);
    if (solidProg.id) glDeleteProgram(solidProg.id);
    if (cutoutProg.id) glDeleteProgram(cutoutProg.id);
    if (ribbon) glDeleteProgram(ribbon);
    if (white) glDeleteTextures(1, &white);
    if (blob) glDeleteTextures(1, &blob);
    if (ribbonVao) glDeleteVertexArrays(1, &ribbonVao);
    if (ribbonVbo) glDeleteBuffers(1, &ribbonVbo);
    if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
  }

  GLuint makeTexture(int w, int h, const std::uint8_t* rgba, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    boundTex = t;
    return t;
  }

  // Uploads on first use and after the pixels changed; a texture of a closed window's
  // context is uploaded again into this one. Broken textures draw white.
  GLuint textureFor(Texture* t) {
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() != static_cast<std::size_t>(t->width) * t->height * 4)
      return white;
    if (t->glContext != contextId) {
      t->glId = 0;
      t->glVersion = ~0u;
    }
    if (t->glId && t->glVersion == t->version) return t->glId;
    if (!t->glId) {
      glGenTextures(1, &t->glId);
      t->glContext = contextId;
    }
    glBindTexture(GL_TEXTURE_2D, t->glId);
    boundTex = t->glId;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    if (maxAniso > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, maxAniso);
    glGenerateMipmap(GL_TEXTURE_2D);
    t->glVersion = t->version;
    t->glCutout = false;
    for (std::size_t i = 3; i < t->rgba.size(); i += 4)
      if (t->rgba[i] < 250) {
        t->glCutout = true;
        break;
      }
    return t->glId;
  }

  void bindTexture(GLuint t) {
    if (t == boundTex) return;
    glBindTexture(GL_TEXTURE_2D, t);
    boundTex = t;
  }

  void use(const Program& p) {
    if (bound == &p) return;
    glUseProgram(p.id);
    bound = &p;
  }

  const GpuMesh* meshFor(MeshKind kind, const Mat4& model, int lod) {
    if (kind != MeshKind::Capsule) return &meshes[static_cast<int>(kind)][lod];
    float height = column(model, 1).length();
    float diameter = std::max(column(model, 0).length(), column(model, 2).length());
    float ratio = diameter > 1e-6f ? height / diameter : 1.0f;
    int tenths = std::clamp(static_cast<int>(std::lround(ratio * 10)), 10, 200);
    int key = tenths * 3 + lod;
    auto it = capsules.find(key);
    if (it == capsules.end()) {
      static constexpr int kSlices[3] = {16, 10, 6}, kStacks[3] = {5, 3, 1};
      it = capsules.emplace(key, upload(makeCapsule(tenths / 10.0f, kSlices[lod], kStacks[lod])))
               .first;
    }
    return &it->second;
  }

  void place(const MeshDraw& d) {
    Item it;
    it.material = d.material;
    it.model = d.model;
    it.uvScale = d.uvScale;
    it.uvOffset = d.uvOffset;
    it.tint = d.tint;
    it.depth = (d.model.transformPoint({0, 0, 0}) - camPos).sqrLength();
    int lod = 0;
    if (d.mesh == MeshKind::Sphere || d.mesh == MeshKind::Capsule || d.mesh == MeshKind::Cylinder) {
      // Round shapes are cut into slices around y: their width decides how many show.
      float size = std::max(column(d.model, 0).sqrLength(), column(d.model, 2).sqrLength());
      if (d.mesh == MeshKind::Sphere) size = std::max(size, column(d.model, 1).sqrLength());
      // Under about 40 pixels across a coarser mesh looks the same; under 14, coarser still
      // (a CPU rasteriser pays for every triangle, and a crowd is hundreds of these).
      float pixels2 = size * pixelsPerUnit * pixelsPerUnit / std::max(it.depth, 1e-6f);
      if (pixels2 < 40.0f * 40.0f) lod = pixels2 < 14.0f * 14.0f ? 2 : 1;
    }
    it.mesh = meshFor(d.mesh, d.model, lod);
    it.tex = textureFor(d.material ? d.material->mainTexture : nullptr);
    it.twoSided = d.mesh == MeshKind::Plane || d.mesh == MeshKind::Quad;
    it.mirrored = det3(d.model) < 0;
    bool blend = isBlended(d.material) || d.tint.a < 0.999f;
    it.cutout = blend || (it.tex != white && d.material->mainTexture->glCutout);
    (blend ? blended : solid).push_back(it);
  }

  void addShadow(const Mat4& model);
  void addBlob(Vec3 centre, float radius, float alpha);
  void collect(const SceneManager& scenes);
  void batchSolids();
  void writeInstance(const Item& it);
  void drawBatch(const Item& first, std::size_t instanceIndex, std::size_t count, bool blendedPass);
  void buildRibbons();
};

void GlRenderer::Impl::addBlob(Vec3 centre, float radius, float alpha) {
  Item it;
  it.mesh = &meshes[static_cast<int>(MeshKind::Plane)][0];
  it.material = &blobMaterial;
  it.tex = blob;
  it.model = Mat4::trs({centre.x, RenderSettings::shadowGroundY + 0.01f, centre.z},
                       Quat::identity(), {radius * 2.6f, 1, radius * 2.6f});
  it.tint = Color(1, 1, 1, alpha);
  it.twoSided = true;
  blobs.push_back(it);
}

void GlRenderer::Impl::addShadow(const Mat4& model) {
  Vec3 centre = model.transformPoint({0, 0, 0});
  Vec3 cx = column(model, 0), cy = column(model, 1), cz = column(model, 2);
  // Half extents of the mesh's box projected on the world axes.
  float halfX = 0.5f * (std::fabs(cx.x) + std::fabs(cy.x) + std::fabs(cz.x));
  float halfY = 0.5f * (std::fabs(cx.y) + std::fabs(cy.y) + std::fabs(cz.y));
  float halfZ = 0.5f * (std::fabs(cx.z) + std::fabs(cy.z) + std::fabs(cz.z));
  float above = centre.y - halfY - RenderSettings::shadowGroundY;
  if (above < -0.5f) return;  // under the ground: nothing to fall on
  float radius = std::max(halfX, halfZ) * (1 + 0.12f * std::max(above, 0.0f));
  addBlob(centre, radius,
          RenderSettings::shadowStrength * std::clamp(1 - above / 5.0f, 0.25f, 1.0f));
}

void GlRenderer::Impl::collect(const SceneManager& scenes) {
  solid.clear();
  blended.clear();
  blobs.clear();
  trails.clear();
  for (const auto& scene : scenes.openScenes()) {
    for (const auto& obj : scene->objects()) {
      Object* o = obj.get();
      if (o->destroyed() || !o->meshVisible || !o->activeInHierarchy()) continue;
      bool haveWorld = false;
      Mat4 world;
      for (const auto& comp : o->components()) {
        Component* c = comp.get();
        if (!c->enabled()) continue;
        if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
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
          scratch.clear();
          src->appendMeshes(scratch);
          for (const MeshDraw& d : scratch) place(d);
          Vec3 centre;
          float radius = 0;
          if (src->shadowBlob(centre, radius)) {
            float above = std::max(0.0f, centre.y - RenderSettings::shadowGroundY);
            addBlob(centre, radius,
                    RenderSettings::shadowStrength * std::clamp(1 - above / 5.0f, 0.25f, 1.0f));
          }
        } else if (auto* tr = dynamic_cast<Trail*>(c)) {
          if (tr->time > 0 && tr->points.size() >= 2) trails.push_back(tr);
        }
      }
    }
  }
  std::sort(blended.begin(), blended.end(),
            [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

// Solids of one mesh and material go in one batch, near ones first inside it; batches go
// nearest first, so the depth test still spares most of the shading of what is hidden.
void GlRenderer::Impl::batchSolids() {
  std::sort(solid.begin(), solid.end(), [](const Item& a, const Item& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.material != b.material) return a.material < b.material;
    if (a.tex != b.tex) return a.tex < b.tex;
    if (a.cutout != b.cutout) return a.cutout < b.cutout;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    if (a.twoSided != b.twoSided) return a.twoSided < b.twoSided;
    return a.depth < b.depth;
  });
  batches.clear();
  for (std::size_t i = 0; i < solid.size(); ++i) {
    if (batches.empty() || !solid[i].sameBatch(solid[batches.back().first])) {
      batches.push_back({i, 0, solid[i].depth});
    }
    ++batches.back().count;
  }
  std::sort(batches.begin(), batches.end(),
            [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
}

void GlRenderer::Impl::writeInstance(const Item& it) {
  Instance in;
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
  instances.push_back(in);
}

void GlRenderer::Impl::drawBatch(const Item& first, std::size_t instanceIndex, std::size_t count,
                                 bool blendedPass) {
  const Material* m = first.material;
  use(first.cutout ? cutoutProg : solidProg);
  const Program& p = *bound;
  Color c = m ? m->color : Color::white();
  glUniform4f(p.color, c.r, c.g, c.b, c.a);
  glUniform1i(p.unlit, m && m->unlit ? 1 : 0);
  glUniform1f(p.alphaCut, blendedPass ? 0.004f : 0.5f);
  bindTexture(first.tex);
  bool cw = !first.mirrored;  // a mirrored object turns its triangles over
  if (cw != frontCw) {
    glFrontFace(cw ? GL_CW : GL_CCW);
    frontCw = cw;
  }
  bool cull = !first.twoSided;
  if (cull != culling) {
    if (cull) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    culling = cull;
  }
  glBindVertexArray(first.mesh->vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  const std::size_t base = instanceIndex * sizeof(Instance);
  const GLsizei stride = sizeof(Instance);
  for (GLuint col = 0; col < 4; ++col)
    glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                          offsetPtr(base + offsetof(Instance, model) + col * 4 * sizeof(float)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, offsetPtr(base + offsetof(Instance, uv)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                        offsetPtr(base + offsetof(Instance, tint)));
  for (GLuint col = 0; col < 3; ++col)
    glVertexAttribPointer(9 + col, 3, GL_FLOAT, GL_FALSE, stride,
                          offsetPtr(base + offsetof(Instance, normal) + col * 3 * sizeof(float)));
  glDrawElementsInstanced(GL_TRIANGLES, first.mesh->count, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(count));
  ++stats.drawCalls;
  stats.triangles += static_cast<int>(first.mesh->count / 3 * count);
}

void GlRenderer::Impl::buildRibbons() {
  ribbonVerts.clear();
  const double now = Time::time;
  for (Trail* tr : trails) {
    const auto& pts = tr->points;
    const std::size_t n = pts.size();
    Vec3 prevL, prevR;
    float prevA = 0;
    for (std::size_t i = 0; i < n; ++i) {
      Vec3 p = pts[i].pos;
      Vec3 tangent = pts[std::min(i + 1, n - 1)].pos - pts[i > 0 ? i - 1 : 0].pos;
      float fade = std::clamp(1.0f - static_cast<float>(now - pts[i].t) / tr->time, 0.0f, 1.0f);
      // Facing the camera, thinning and fading towards the tail.
      Vec3 side =
          cross(tangent, camPos - p).normalized() * (0.5f * tr->width * (0.3f + 0.7f * fade));
      Vec3 l = p - side, r = p + side;
      float a = tr->color.a * fade;
      if (i > 0) {
        const Color& c = tr->color;
        RibbonVertex q[6] = {{prevL, c.r, c.g, c.b, prevA}, {prevR, c.r, c.g, c.b, prevA},
                             {r, c.r, c.g, c.b, a},         {prevL, c.r, c.g, c.b, prevA},
                             {r, c.r, c.g, c.b, a},         {l, c.r, c.g, c.b, a}};
        ribbonVerts.insert(ribbonVerts.end(), q, q + 6);
      }
      prevL = l;
      prevR = r;
      prevA = a;
    }
  }
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

const DrawStats& GlRenderer::stats() const { return impl_->stats; }

bool GlRenderer::init(std::string* error) {
  Impl& s = *impl_;
  for (int cut = 0; cut < 2; ++cut) {
    Impl::Program& p = cut ? s.cutoutProg : s.solidProg;
    std::string fs =
        std::string("#version 330 core\n#define CUTOUT ") + (cut ? "1" : "0") + kLitFragment;
    p.id = linkProgram(kLitVertex, fs.c_str(), error);
    if (!p.id) return false;
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.viewProj = loc("uViewProj");
    p.tex = loc("uTex");
    p.color = loc("uColor");
    p.unlit = loc("uUnlit");
    p.alphaCut = loc("uAlphaCut");
    p.lightDir = loc("uLightDir");
    p.lightColor = loc("uLightColor");
    p.ambient = loc("uAmbient");
    p.skyAmb = loc("uSkyAmb");
    p.groundAmb = loc("uGroundAmb");
    p.camPos = loc("uCamPos");
    p.fogColor = loc("uFogColor");
    p.fogDensity = loc("uFogDensity");
  }
  s.ribbon = linkProgram(kRibbonVertex, kRibbonFragment, error);
  if (!s.ribbon) return false;
  s.ribbonViewProj = glGetUniformLocation(s.ribbon, "uViewProj");

  glGenBuffers(1, &s.instanceVbo);
  auto levels = [&](MeshKind k, const MeshData& fine, const MeshData& coarse,
                    const MeshData& coarsest) {
    s.meshes[static_cast<int>(k)] = {upload(fine), upload(coarse), upload(coarsest)};
  };
  levels(MeshKind::Box, makeBox(), makeBox(), makeBox());
  levels(MeshKind::Sphere, makeSphere(20, 12), makeSphere(10, 6), makeSphere(6, 3));
  levels(MeshKind::Capsule, makeCapsule(2, 16, 5), makeCapsule(2, 10, 3), makeCapsule(2, 6, 1));
  levels(MeshKind::Cylinder, makeCylinder(20), makeCylinder(10), makeCylinder(6));
  levels(MeshKind::Plane, makePlane(), makePlane(), makePlane());
  levels(MeshKind::Quad, makeQuad(), makeQuad(), makeQuad());

  const std::uint8_t whitePx[4] = {255, 255, 255, 255};
  s.white = s.makeTexture(1, 1, whitePx, false);
  // The blob: a soft disc, black with alpha falling off towards the rim.
  constexpr int kBlob = 64;
  std::vector<std::uint8_t> px(kBlob * kBlob * 4, 0);
  for (int y = 0; y < kBlob; ++y)
    for (int x = 0; x < kBlob; ++x) {
      float dx = (x + 0.5f) / kBlob * 2 - 1, dy = (y + 0.5f) / kBlob * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp((1 - r) * 1.7f, 0.0f, 1.0f);  // a dark core, soft rim
      px[(y * kBlob + x) * 4 + 3] = static_cast<std::uint8_t>(255 * a * a * (3 - 2 * a));
    }
  s.blob = s.makeTexture(kBlob, kBlob, px.data(), true);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  s.blobMaterial.color = Color::black();
  s.blobMaterial.unlit = true;

  glGenVertexArrays(1, &s.ribbonVao);
  glBindVertexArray(s.ribbonVao);
  glGenBuffers(1, &s.ribbonVbo);
  glBindBuffer(GL_ARRAY_BUFFER, s.ribbonVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                        offsetPtr(offsetof(RibbonVertex, r)));
  glBindVertexArray(0);

  // Anisotropic filtering keeps the pitch stripes sharp at a grazing view; optional, and
  // left off on software rasterisers, where it costs more than the rest of the frame.
  while (glGetError() != GL_NO_ERROR) {
  }
  float aniso = 0;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &aniso);
  bool software = softwareRasterizer();
  s.maxAniso = glGetError() == GL_NO_ERROR && !software ? std::min(aniso, 4.0f) : 0.0f;
  // One mip level per lookup instead of two halves a CPU rasteriser's texturing.
  s.minFilter = software ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(e) + " while setting up";
    return false;
  }
  return true;
}

void GlRenderer::drawScenes(const SceneManager& scenes, int width, int height) {
  Impl& s = *impl_;
  s.stats = {};
  glViewport(0, 0, width, height);
  Camera* cam = Camera::main();
  Color bg = cam ? cam->background : Color::black();
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!cam) return;

  s.camPos = cam->object().position();
  s.pixelsPerUnit = 0.5f * height / std::tan(cam->fieldOfView * kDeg2Rad * 0.5f);
  Mat4 viewProj = cam->projectionMatrix() * cam->viewMatrix();
  glActiveTexture(GL_TEXTURE0);
  s.collect(scenes);
  s.batchSolids();
  // Solids in batch order, then the blended meshes, then the blobs.
  s.instances.clear();
  for (const Batch& b : s.batches)
    for (std::size_t i = 0; i < b.count; ++i) s.writeInstance(s.solid[b.first + i]);
  const std::size_t blendedBase = s.instances.size();
  for (const Item& it : s.blended) s.writeInstance(it);
  const std::size_t blobBase = s.instances.size();
  for (const Item& it : s.blobs) s.writeInstance(it);

  glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
  std::size_t bytes = s.instances.size() * sizeof(Instance);
  if (bytes > s.instanceCapacity) {
    s.instanceCapacity = std::max<std::size_t>(bytes * 3 / 2, 64 * sizeof(Instance));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceCapacity), nullptr,
                 GL_STREAM_DRAW);
  }
  if (bytes)
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), s.instances.data());

  // The first light found lights the scene; without one, a soft light from above.
  Vec3 lightDir = Vec3{0.3f, -1, 0.45f}.normalized();
  Color lightColor = Color::white();
  float intensity = 1, ambient = 0.35f;
  for (const auto& scene : scenes.openScenes()) {
    if (Light* l = scene->findComponent<Light>()) {
      if (!l->enabled()) continue;
      lightDir = l->object().forward();
      lightColor = l->color;
      intensity = l->intensity;
      ambient = l->ambient;
      break;
    }
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  s.culling = true;
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  s.frontCw = true;
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);

  s.boundTex = 0;
  glBindTexture(GL_TEXTURE_2D, 0);
  const Color& sky = RenderSettings::skyAmbient;
  const Color& ground = RenderSettings::groundAmbient;
  for (const Impl::Program* p : {&s.cutoutProg, &s.solidProg}) {
    glUseProgram(p->id);
    glUniform1i(p->tex, 0);
    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(p->lightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(p->lightColor, lightColor.r * intensity, lightColor.g * intensity,
                lightColor.b * intensity);
    glUniform1f(p->ambient, ambient);
    glUniform3f(p->skyAmb, sky.r, sky.g, sky.b);
    glUniform3f(p->groundAmb, ground.r, ground.g, ground.b);
    glUniform3f(p->camPos, s.camPos.x, s.camPos.y, s.camPos.z);
    glUniform3f(p->fogColor, bg.r, bg.g, bg.b);
    glUniform1f(p->fogDensity, std::max(RenderSettings::fogDensity, 0.0f));
    s.bound = p;
  }

  std::size_t at = 0;
  for (const Batch& b : s.batches) {
    s.drawBatch(s.solid[b.first], at, b.count, false);
    at += b.count;
  }

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);

  // Blob shadows lie just above the ground and never hide each other: one batch.
  if (!s.blobs.empty()) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    s.drawBatch(s.blobs.front(), blobBase, s.blobs.size(), true);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // Back to front, one at a time, so they blend over each other in the right order.
  for (std::size_t i = 0; i < s.blended.size(); ++i)
    s.drawBatch(s.blended[i], blendedBase + i, 1, true);

  s.buildRibbons();
  if (!s.ribbonVerts.empty()) {
    glUseProgram(s.ribbon);
    s.bound = nullptr;
    glUniformMatrix4fv(s.ribbonViewProj, 1, GL_FALSE, viewProj.m);
    glBindVertexArray(s.ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.ribbonVbo);
    std::size_t rb = s.ribbonVerts.size() * sizeof(RibbonVertex);
    if (rb > s.ribbonCapacity) {
      s.ribbonCapacity = rb * 2;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.ribbonCapacity), nullptr,
                   GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(rb), s.ribbonVerts.data());
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.ribbonVerts.size()));
    ++s.stats.drawCalls;
  }

  // Leave a plain state for the overlays.
  glBindVertexArray(0);
  glUseProgram(0);
  s.bound = nullptr;
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
}

}  // namespace zd
