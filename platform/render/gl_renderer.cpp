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

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUvScale;  // xy scale, zw offset
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvScale.xy + uUvScale.zw;
  gl_Position = uViewProj * w;
}
)";

// Compiled twice: with CUTOUT, texels under uAlphaCut are dropped. Without it the shader never
// discards, which lets a software rasteriser skip hidden pixels before shading them.
const char* kLitFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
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
  vec4 c = uColor * texture(uTex, vUv);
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

struct Item {
  MeshDraw draw;
  float depth = 0;  // squared distance to the camera: solids go front to back, blends back to front
  int lod = 0;      // 1: the coarse mesh, for shapes a few pixels across
};

struct Blob {
  Vec3 centre;
  float radius;
  float alpha;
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
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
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

// Inverse transpose of the upper 3x3, column-major, for normals under non-uniform scale.
// Returns the determinant so mirrored objects can flip their winding.
float normalMatrix(const Mat4& m, float out[9]) {
  float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
  float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
  float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
  float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
  float det = a * A + b * B + c * C;
  float s = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
  // inverse = adj / det with adj = cofactor^T; its transpose is the cofactor matrix / det.
  out[0] = A * s; out[1] = B * s; out[2] = C * s;  // column 0 = row 0 of cofactors
  out[3] = D * s; out[4] = E * s; out[5] = F * s;
  out[6] = G * s; out[7] = H * s; out[8] = I * s;
  return det;
}

bool isBlended(const Material* m) { return m && (m->transparent || m->color.a < 0.999f); }

std::uint32_t nextContextId() {
  static std::uint32_t id = 0;
  return ++id;
}

}  // namespace

struct GlRenderer::Impl {
  std::uint32_t contextId = nextContextId();
  struct Program {
    GLuint id = 0;
    GLint model, viewProj, normalMat, uvScale, tex, color, unlit, alphaCut, lightDir, lightColor,
        ambient, skyAmb, groundAmb, camPos, fogColor, fogDensity;
  };
  Program solidProg, cutoutProg;
  const Program* bound = nullptr;
  GLuint ribbon = 0;
  GLint ribbonViewProj = -1;
  std::array<std::array<GpuMesh, 2>, 6> meshes{};  // by kind, then detail
  std::unordered_map<int, GpuMesh> capsules;  // by height/diameter in tenths and detail
  GLuint white = 0, blob = 0;
  GLuint ribbonVao = 0, ribbonVbo = 0;
  std::size_t ribbonCapacity = 0;
  float maxAniso = 0;
  DrawStats stats;

  // Reused every frame.
  std::vector<Item> solid, blended;
  std::vector<MeshDraw> scratch;
  std::vector<Blob> blobs;
  std::vector<Trail*> trails;
  std::vector<RibbonVertex> ribbonVerts;

  GLuint boundTex = 0;
  bool frontCw = true;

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
  // context is uploaded again into this one.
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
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

  const GpuMesh& meshFor(const MeshDraw& d, int lod) {
    if (d.mesh != MeshKind::Capsule) return meshes[static_cast<int>(d.mesh)][lod];
    float height = column(d.model, 1).length();
    float diameter = std::max(column(d.model, 0).length(), column(d.model, 2).length());
    float ratio = diameter > 1e-6f ? height / diameter : 1.0f;
    int tenths = std::clamp(static_cast<int>(std::lround(ratio * 10)), 10, 200);
    int key = tenths * 2 + lod;
    auto it = capsules.find(key);
    if (it == capsules.end()) {
      MeshData m = lod ? makeCapsule(tenths / 10.0f, 10, 3) : makeCapsule(tenths / 10.0f);
      it = capsules.emplace(key, upload(m)).first;
    }
    return it->second;
  }

  void use(const Program& p) {
    if (bound == &p) return;
    glUseProgram(p.id);
    bound = &p;
  }

  void drawItem(const MeshDraw& d, int lod, bool blendedPass) {
    const Material* m = d.material;
    Color c = m ? m->color : Color::white();
    GLuint tex = textureFor(m ? m->mainTexture : nullptr);
    bool cutout = blendedPass || (tex != white && m->mainTexture->glCutout);
    use(cutout ? cutoutProg : solidProg);
    const Program& u = *bound;
    glUniformMatrix4fv(u.model, 1, GL_FALSE, d.model.m);
    float nm[9];
    float det = normalMatrix(d.model, nm);
    glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, nm);
    bool cw = det >= 0;  // a mirrored object turns its triangles over
    if (cw != frontCw) {
      glFrontFace(cw ? GL_CW : GL_CCW);
      frontCw = cw;
    }
    glUniform4f(u.color, c.r, c.g, c.b, c.a);
    glUniform4f(u.uvScale, d.uvScale.x, d.uvScale.y, d.uvOffset.x, d.uvOffset.y);
    glUniform1i(u.unlit, m && m->unlit ? 1 : 0);
    glUniform1f(u.alphaCut, blendedPass ? 0.004f : 0.5f);
    bindTexture(tex);
    bool twoSided = d.mesh == MeshKind::Plane || d.mesh == MeshKind::Quad;
    if (twoSided) glDisable(GL_CULL_FACE);
    const GpuMesh& g = meshFor(d, lod);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    if (twoSided) glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
    stats.triangles += g.count / 3;
  }

  // pixelsPerUnit: screen pixels covered by one metre at one metre away.
  void collect(const SceneManager& scenes, Vec3 camPos, float pixelsPerUnit);
  void addShadow(const Mat4& model);
  void buildRibbons(Vec3 camPos);
};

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
  float alpha = RenderSettings::shadowStrength * std::clamp(1 - above / 5.0f, 0.25f, 1.0f);
  blobs.push_back({centre, radius, alpha});
}

void GlRenderer::Impl::collect(const SceneManager& scenes, Vec3 camPos, float pixelsPerUnit) {
  solid.clear();
  blended.clear();
  blobs.clear();
  trails.clear();
  auto place = [&](const MeshDraw& d) {
    Item it{d, (d.model.transformPoint({0, 0, 0}) - camPos).sqrLength(), 0};
    if (d.mesh == MeshKind::Sphere || d.mesh == MeshKind::Capsule || d.mesh == MeshKind::Cylinder) {
      float size = std::max({column(d.model, 0).sqrLength(), column(d.model, 1).sqrLength(),
                             column(d.model, 2).sqrLength()});
      // Under about 40 pixels across, the coarse mesh looks the same.
      if (size * pixelsPerUnit * pixelsPerUnit < 40.0f * 40.0f * it.depth) it.lod = 1;
    }
    if (isBlended(d.material)) {
      blended.push_back(it);
    } else {
      solid.push_back(it);
    }
  };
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
            float alpha = RenderSettings::shadowStrength * std::clamp(1 - above / 5.0f, 0.25f, 1.0f);
            blobs.push_back({centre, radius, alpha});
          }
        } else if (auto* tr = dynamic_cast<Trail*>(c)) {
          if (tr->time > 0 && tr->points.size() >= 2) trails.push_back(tr);
        }
      }
    }
  }
  std::sort(blended.begin(), blended.end(),
            [](const Item& a, const Item& b) { return a.depth > b.depth; });
  // Near solids first, so the depth test spares the shading of what they hide.
  std::sort(solid.begin(), solid.end(),
            [](const Item& a, const Item& b) { return a.depth < b.depth; });
}

void GlRenderer::Impl::buildRibbons(Vec3 camPos) {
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
      Vec3 side = cross(tangent, camPos - p).normalized() * (0.5f * tr->width * (0.3f + 0.7f * fade));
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
    std::string fs = std::string("#version 330 core\n#define CUTOUT ") + (cut ? "1" : "0") + kLitFragment;
    p.id = linkProgram(kLitVertex, fs.c_str(), error);
    if (!p.id) return false;
    auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
    p.model = loc("uModel");
    p.viewProj = loc("uViewProj");
    p.normalMat = loc("uNormalMat");
    p.uvScale = loc("uUvScale");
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

  auto both = [&](MeshKind k, const MeshData& fine, const MeshData& coarse) {
    s.meshes[static_cast<int>(k)] = {upload(fine), upload(coarse)};
  };
  both(MeshKind::Box, makeBox(), makeBox());
  both(MeshKind::Sphere, makeSphere(), makeSphere(10, 6));
  both(MeshKind::Capsule, makeCapsule(2), makeCapsule(2, 10, 3));
  both(MeshKind::Cylinder, makeCylinder(), makeCylinder(10));
  both(MeshKind::Plane, makePlane(), makePlane());
  both(MeshKind::Quad, makeQuad(), makeQuad());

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

  glGenVertexArrays(1, &s.ribbonVao);
  glBindVertexArray(s.ribbonVao);
  glGenBuffers(1, &s.ribbonVbo);
  glBindBuffer(GL_ARRAY_BUFFER, s.ribbonVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                        reinterpret_cast<const void*>(offsetof(RibbonVertex, r)));
  glBindVertexArray(0);

  // Anisotropic filtering keeps the pitch stripes sharp at a grazing view; optional.
  while (glGetError() != GL_NO_ERROR) {
  }
  float aniso = 0;
  glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY, &aniso);
  s.maxAniso = glGetError() == GL_NO_ERROR ? std::min(aniso, 4.0f) : 0.0f;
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

  Vec3 camPos = cam->object().position();
  Mat4 viewProj = cam->projectionMatrix() * cam->viewMatrix();
  float pixelsPerUnit = 0.5f * height / std::tan(cam->fieldOfView * kDeg2Rad * 0.5f);
  s.collect(scenes, camPos, pixelsPerUnit);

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
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  s.frontCw = true;
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);

  glActiveTexture(GL_TEXTURE0);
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
    glUniform3f(p->camPos, camPos.x, camPos.y, camPos.z);
    glUniform3f(p->fogColor, bg.r, bg.g, bg.b);
    glUniform1f(p->fogDensity, std::max(RenderSettings::fogDensity, 0.0f));
    s.bound = p;
  }

  for (const Item& it : s.solid) s.drawItem(it.draw, it.lod, false);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);

  // Blob shadows lie just above the ground and never hide each other.
  if (!s.blobs.empty()) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    s.use(s.solidProg);
    const Impl::Program& u = s.solidProg;
    for (const Blob& b : s.blobs) {
      Mat4 model = Mat4::trs({b.centre.x, RenderSettings::shadowGroundY + 0.01f, b.centre.z},
                             Quat::identity(), {b.radius * 2.6f, 1, b.radius * 2.6f});
      glUniformMatrix4fv(u.model, 1, GL_FALSE, model.m);
      float nm[9];
      normalMatrix(model, nm);
      glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, nm);
      glUniform4f(u.color, 0, 0, 0, b.alpha);
      glUniform4f(u.uvScale, 1, 1, 0, 0);
      glUniform1i(u.unlit, 1);
      glUniform1f(u.alphaCut, 0.0f);
      s.bindTexture(s.blob);
      glDisable(GL_CULL_FACE);
      const GpuMesh& g = s.meshes[static_cast<int>(MeshKind::Plane)][0];
      glBindVertexArray(g.vao);
      glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
      glEnable(GL_CULL_FACE);
      ++s.stats.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  for (const Item& it : s.blended) s.drawItem(it.draw, it.lod, true);

  s.buildRibbons(camPos);
  if (!s.ribbonVerts.empty()) {
    glUseProgram(s.ribbon);
    glUniformMatrix4fv(s.ribbonViewProj, 1, GL_FALSE, viewProj.m);
    glBindVertexArray(s.ribbonVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.ribbonVbo);
    std::size_t bytes = s.ribbonVerts.size() * sizeof(RibbonVertex);
    if (bytes > s.ribbonCapacity) {
      s.ribbonCapacity = bytes * 2;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.ribbonCapacity), nullptr,
                   GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), s.ribbonVerts.data());
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.ribbonVerts.size()));
    glEnable(GL_CULL_FACE);
    ++s.stats.drawCalls;
  }

  // Leave a plain state for the overlays.
  glBindVertexArray(0);
  glUseProgram(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
}

}  // namespace zd
