#pragma once
// What the renderer keeps on the GPU: the lit and ribbon programs, the unit meshes at three
// levels of detail (capsules made per shape on first use), textures uploaded from their
// pixels, and the streamed instance and ribbon buffers. Needs a current context.
#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/gl_api.h"

namespace zd {

// A program from vertex and fragment source; 0 and the compiler's or linker's words in `error`
// when it fails.
GLuint linkProgram(const std::string& vs, const std::string& fs, std::string* error);

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei count = 0;
};

struct LitProgram {
  GLuint id = 0;
  GLint viewProj = -1, tex = -1, color = -1, unlit = -1, alphaCut = -1, lightDir = -1,
        lightColor = -1, ambient = -1, skyAmb = -1, groundAmb = -1, camPos = -1, fogColor = -1,
        fogDensity = -1, twoSided = -1;
};

class GlResources {
 public:
  GlResources();
  ~GlResources();
  GlResources(const GlResources&) = delete;
  GlResources& operator=(const GlResources&) = delete;

  // False with a reason when GL refuses.
  bool init(std::string* error);

  // Cut-outs are always textured (the texture has the holes).
  const LitProgram& lit(bool cutout, bool textured) const {
    return cutout ? cutoutProg_ : textured ? solidProg_ : plainProg_;
  }
  // Light and fog per vertex (software rasterisers), else per pixel.
  bool vertexLight() const { return vertexLight_; }
  GLuint ribbonProgram() const { return ribbon_; }
  GLint ribbonViewProj() const { return ribbonViewProj_; }

  const GpuMesh& mesh(const MeshKey& key);
  // Uploads the item's texture when it is new or its pixels changed (binding it on the way).
  void prepareTexture(const DrawItem& it);
  // The same for one texture with pixels; true when it uploaded (leaving it bound).
  bool uploadTexture(Texture& t);
  // The texture an item samples: its own (prepared), the blob for shadows, else white.
  GLuint texture(const DrawItem& it) const;

  // Streams this frame's instances into the instance buffer (left bound).
  GLuint uploadInstances(const std::vector<DrawInstance>& instances);
  // Streams the ribbon vertices and leaves their vertex array bound.
  void uploadRibbons(const std::vector<RibbonVertex>& verts);

 private:
  GLuint makeTexture(int w, int h, const std::uint8_t* rgba, bool mipmaps);

  unsigned contextId_;
  LitProgram solidProg_, cutoutProg_, plainProg_;
  GLuint ribbon_ = 0;
  GLint ribbonViewProj_ = -1;
  std::array<std::array<GpuMesh, 3>, 6> meshes_{};  // by kind, then detail (0 finest)
  std::map<int, GpuMesh> capsules_;                 // by tenths * 3 + detail
  GLuint white_ = 0, blob_ = 0;
  GLuint ribbonVao_ = 0, ribbonVbo_ = 0;
  std::size_t ribbonCapacity_ = 0;
  GLuint instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  float maxAniso_ = 0;
  bool vertexLight_ = false;
  GLint minFilter_ = GL_LINEAR_MIPMAP_LINEAR;
  bool software_ = false;
};

}  // namespace zd
