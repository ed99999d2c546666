#pragma once
// Draws the open scenes through the main camera into the bound framebuffer. Needs a current
// OpenGL 3.3 core context with the entry points loaded (gl_api.h).
#include <memory>
#include <string>

#include "platform/render/draw_stats.h"

namespace zd {

class SceneManager;
struct Texture;

// Mesa's CPU renderers: multisampling and anisotropic filtering cost them a frame's budget.
bool softwareRasterizer();

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and uploads the unit meshes. False with a reason when GL refuses.
  bool init(std::string* error);
  void drawScenes(const SceneManager& scenes, int width, int height);
  const DrawStats& stats() const;
  // Uploads a texture ahead of its first draw (behind the loading screen); true when it did.
  bool prepareTexture(Texture& t);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zd
