/*
 * Creates, fills and frees the GL objects the renderer draws with. init builds the three lit
 * program variants, the ribbon program, the unit meshes, two built-in textures and the streaming
 * buffers, and picks filtering and lighting to suit a CPU or GPU renderer. After that, meshes and
 * textures are fetched or uploaded on demand, while instances and ribbons are rewritten in buffers
 * that grow and never shrink. Ids of scene textures are kept in the Texture objects themselves,
 * marked with this object's context id. Every call that touches GL, the destructor included, needs
 * the context current.
 */
#include "platform/render/gl_resources.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl_renderer.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/mesh_data.h"
#include "platform/render/render_settings.h"

namespace zd {

using namespace gl;

// Returns 0 on failure, with the shader already deleted and the log, cut to fit the buffer, in
// `error` if one was given.
static GLuint compileShader(GLenum type, const std::string& src, std::string* error) {
  GLuint s = glCreateShader(type);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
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

GLuint linkProgram(const std::string& vs, const std::string& fs, std::string* error) {
  GLuint v = compileShader(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compileShader(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    // The vertex shader compiled but has no program to belong to, so it is freed here.
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader attached to a program is only marked for deletion and goes when the program does, so
  // both exits below are covered.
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

namespace {

const void* offsetPtr(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Records a mesh in a vertex array: the index buffer and the attribute layout are stored in it, so
// binding `vao` is enough to bring them back. The indices are 32-bit, which the draw call's
// GL_UNSIGNED_INT must match.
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
  // Unbound so that a later index buffer binding is not recorded in this mesh by mistake.
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.indices.size());
  return g;
}

// Resets the struct as well, so destroying it a second time does nothing.
void destroyMesh(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ibo) glDeleteBuffers(1, &g.ibo);
  g = {};
}

// Numbers start at 1 and go up with each GlResources, so a texture can tell which one uploaded it
// even when GL hands out the same ids again.
unsigned nextContextId() {
  static unsigned id = 0;
  return ++id;
}

}  // namespace

GlResources::GlResources() : contextId_(nextContextId()) {}

GlResources::~GlResources() {
  for (auto& kind : meshes_)
    for (GpuMesh& g : kind) destroyMesh(g);
  for (auto& [k, g] : capsules_) destroyMesh(g);
  if (solidProg_.id) glDeleteProgram(solidProg_.id);
  if (cutoutProg_.id) glDeleteProgram(cutoutProg_.id);
  if (plainProg_.id) glDeleteProgram(plainProg_.id);
  if (ribbon_) glDeleteProgram(ribbon_);
  if (white_) glDeleteTextures(1, &white_);
  if (blob_) glDeleteTextures(1, &blob_);
  if (ribbonVao_) glDeleteVertexArrays(1, &ribbonVao_);
  if (ribbonVbo_) glDeleteBuffers(1, &ribbonVbo_);
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool GlResources::init(std::string* error) {
  const bool software = softwareRasterizer();
  // Software rasterisers light per vertex unless the settings ask for per-pixel light.
  vertexLight_ = software && !RenderSettings::pixelLightOnSoftware;
  const std::string light = vertexLight_ ? "#define VERTEX_LIGHT 1\n" : "#define VERTEX_LIGHT 0\n";
  struct Variant {
    LitProgram* program;
    const char* defines;
  };
  const Variant variants[] = {{&solidProg_, "#define CUTOUT 0\n#define TEXTURED 1\n"},
                              {&cutoutProg_, "#define CUTOUT 1\n#define TEXTURED 1\n"},
                              {&plainProg_, "#define CUTOUT 0\n#define TEXTURED 0\n"}};
  for (const Variant& variant : variants) {
    LitProgram& p = *variant.program;
    // Both stages get the same lighting define, since what one passes on the other has to read.
    // The cut-out and texture defines go to the fragment stage alone.
    p.id = linkProgram(glsl::source(glsl::kLitVertex, light),
                       glsl::source(glsl::kLitFragment, light + variant.defines), error);
    // Programs linked before the failure stay in their members, and the destructor deletes them.
    if (!p.id) return false;
    // A uniform that a variant does not use gives -1, and GL ignores a write to -1, so the
    // renderer can set them all without checking.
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
    p.twoSided = loc("uTwoSided");
  }
  ribbon_ =
      linkProgram(glsl::source(glsl::kRibbonVertex), glsl::source(glsl::kRibbonFragment), error);
  if (!ribbon_) return false;
  ribbonViewProj_ = glGetUniformLocation(ribbon_, "uViewProj");

  glGenBuffers(1, &instanceVbo_);
  // Fills the three detail levels of one kind, finest first. Kinds with nothing to simplify upload
  // the same shape three times, so a lookup by level needs no special case.
  auto levels = [&](MeshKind k, const MeshData& fine, const MeshData& coarse,
                    const MeshData& coarsest) {
    meshes_[static_cast<int>(k)] = {upload(fine), upload(coarse), upload(coarsest)};
  };
  levels(MeshKind::Box, makeBox(), makeBox(), makeBox());
  levels(MeshKind::Sphere, makeSphere(20, 12), makeSphere(10, 6), makeSphere(6, 3));
  levels(MeshKind::Capsule, makeCapsule(2, 16, 5), makeCapsule(2, 10, 3), makeCapsule(2, 6, 1));
  levels(MeshKind::Cylinder, makeCylinder(20), makeCylinder(10), makeCylinder(6));
  levels(MeshKind::Plane, makePlane(), makePlane(), makePlane());
  levels(MeshKind::Quad, makeQuad(), makeQuad(), makeQuad());

  const std::uint8_t whitePx[4] = {255, 255, 255, 255};
  // A white texel leaves the material's colour unchanged when multiplied, so items without a
  // texture have something neutral to sample.
  white_ = makeTexture(1, 1, whitePx, false);
  // The blob: a soft disc, black with alpha falling off towards the rim.
  constexpr int kBlob = 64;
  std::vector<std::uint8_t> px(kBlob * kBlob * 4, 0);
  for (int y = 0; y < kBlob; ++y)
    for (int x = 0; x < kBlob; ++x) {
      // Pixel centres mapped to -1..1: column 0 gives about -0.98 and column 63 about 0.98.
      float dx = (x + 0.5f) / kBlob * 2 - 1, dy = (y + 0.5f) / kBlob * 2 - 1;
      float r = std::sqrt(dx * dx + dy * dy);
      float a = std::clamp((1 - r) * 1.7f, 0.0f, 1.0f);  // a dark core, soft rim
      // Only alpha is written; the colour stays at the zeros the vector was filled with. The curve
      // a * a * (3 - 2 * a) eases both ends. At r = 0.7, a is 0.51 and alpha 131; up to r of about
      // 0.41 it is 255, and from r = 1 outwards 0.
      px[(y * kBlob + x) * 4 + 3] = static_cast<std::uint8_t>(255 * a * a * (3 - 2 * a));
    }
  blob_ = makeTexture(kBlob, kBlob, px.data(), true);
  // makeTexture leaves its texture bound, so these two calls apply to the blob. Clamping keeps
  // filtering at one edge from mixing in the opposite one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenVertexArrays(1, &ribbonVao_);
  glBindVertexArray(ribbonVao_);
  glGenBuffers(1, &ribbonVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
  glEnableVertexAttribArray(0);
  // The attribute pointers remember the buffer's name, not its storage, so uploadRibbons can
  // reallocate the storage without setting them again.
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
  // A driver limit of 16 becomes 4. Zero means off, because uploadTexture applies the value only
  // above 1.
  maxAniso_ = glGetError() == GL_NO_ERROR && !software ? std::min(aniso, 4.0f) : 0.0f;
  // One mip level per lookup instead of two halves a CPU rasteriser's texturing.
  minFilter_ = software ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  software_ = software;
  if (GLenum e = glGetError(); e != GL_NO_ERROR) {
    if (error) *error = "GL error " + std::to_string(e) + " while setting up";
    return false;
  }
  return true;
}

GLuint GlResources::makeTexture(int w, int h, const std::uint8_t* rgba, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

// The level must be 0 to 2. Returned references stay valid as capsules are added, since a std::map
// does not move its elements.
const GpuMesh& GlResources::mesh(const MeshKey& key) {
  if (key.kind != MeshKind::Capsule || key.capsuleTenths == 0)
    return meshes_[static_cast<int>(key.kind)][key.lod];
  // Three levels per shape give each pair its own key: 25 tenths at level 1 is 76, a capsule made
  // with 2.5.
  const int slot = key.capsuleTenths * 3 + key.lod;
  auto it = capsules_.find(slot);
  if (it == capsules_.end()) {
    static constexpr int kSlices[3] = {16, 10, 6}, kStacks[3] = {5, 3, 1};
    it = capsules_
             .emplace(slot, upload(makeCapsule(key.capsuleTenths / 10.0f, kSlices[key.lod],
                                               kStacks[key.lod])))
             .first;
  }
  return it->second;
}

void GlResources::prepareTexture(const DrawItem& it) {
  if (it.texture) uploadTexture(*it.texture);
}

// A texture of a closed window's context is uploaded again into this one.
bool GlResources::uploadTexture(Texture& texture) {
  Texture* t = &texture;
  if (!drawableTexture(t)) return false;
  // The old id belongs to another context and may name something else in this one, so it is
  // forgotten, not deleted.
  if (t->glContext != contextId_) {
    t->glId = 0;
    t->glVersion = ~0u;
  }
  if (t->glId && t->glVersion == t->version) return false;
  if (!t->glId) {
    glGenTextures(1, &t->glId);
    t->glContext = contextId_;
  }
  glBindTexture(GL_TEXTURE_2D, t->glId);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Sends the whole image again under the same id, so a changed size is handled too.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t->rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Levels are left out only when a software rasteriser meets a texture that asks for none there.
  const bool mipmaps = t->softwareMipmaps || !software_;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? minFilter_ : GL_LINEAR);
  if (maxAniso_ > 1) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY, maxAniso_);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  t->glVersion = t->version;
  return true;
}

GLuint GlResources::texture(const DrawItem& it) const {
  if (it.shadow) return blob_;
  return it.texture ? it.texture->glId : white_;
}

GLuint GlResources::uploadInstances(const std::vector<DrawInstance>& instances) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  std::size_t bytes = instances.size() * sizeof(DrawInstance);
  if (bytes > instanceCapacity_) {
    // Half as much room again, but at least 64 instances, so small changes from frame to frame do
    // not reallocate. 100 instances reserve room for 150; 10 would give 15 and so get 64.
    instanceCapacity_ = std::max<std::size_t>(bytes * 3 / 2, 64 * sizeof(DrawInstance));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
  return instanceVbo_;
}

void GlResources::uploadRibbons(const std::vector<RibbonVertex>& verts) {
  glBindVertexArray(ribbonVao_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
  std::size_t bytes = verts.size() * sizeof(RibbonVertex);
  if (bytes > ribbonCapacity_) {
    // Doubles what is needed: 300 vertices reserve room for 600.
    ribbonCapacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ribbonCapacity_), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
}

}  // namespace zd
