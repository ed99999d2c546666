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
  // Draws each program with each state the frame uses once, into one pixel of the bound
  // framebuffer, until `budgetMs` is spent; true when all are done. A software rasteriser
  // compiles a shader for each such pair on its first draw, so the loading screen pays for it
  // instead of the new scene's first frame.
  bool prepareDraws(double budgetMs);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zd
