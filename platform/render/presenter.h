#pragma once
// The windowed backend: an SDL window with an OpenGL 3.3 core context. Draws the open
// scenes through the main camera, then the overlays (UI, ads), then swaps.
#include <string>
#include <vector>

#include "platform/render/draw_stats.h"
#include "platform/scene/runtime.h"

struct SDL_Window;

namespace zd {

struct Texture;

class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual void initGraphics(SDL_Window* window, void* glContext) = 0;
  virtual void drawOverlay() = 0;
  virtual void shutdownGraphics() {}
};

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::string title = "Zandrivo";
};

class Presenter : public FrameModule {
 public:
  Presenter() = default;
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;
  // False (with a line on stderr) when no window or GL context could be made.
  bool open(const WindowOptions& opts);
  void close();
  ~Presenter() override;
  // Overlays draw after the scene, in the order added. One added after open() gets its
  // initGraphics at once; the others when the window opens.
  void addOverlay(Overlay* o);
  void draw() override;
  void toggleFullscreen();
  void setVsync(bool on);
  // PNG of the last drawn frame. On a software rasteriser, where frames go straight to the
  // window, the scene and overlays are drawn once more, offscreen, as they stand.
  bool saveScreenshot(const std::string& path);
  SDL_Window* window() const { return window_; }
  bool isOpen() const { return window_ != nullptr; }
  // Draw calls and triangles of the last frame (nullptr while closed).
  const DrawStats* lastStats() const;
  // Uploads a texture ahead of its first draw; true when it did (false with no window).
  bool prepareTexture(Texture& t);
  // Draws the scene's program and state pairs once each, off the picture, for up to
  // `budgetMs`; true when all are done (or there is no window). Nothing before the first
  // frame, which has enough to do.
  bool prepareDraws(double budgetMs);

 private:
  SDL_Window* window_ = nullptr;
  void* gl_ = nullptr;
  std::vector<Overlay*> overlays_;
  struct Impl;
  Impl* impl_ = nullptr;
};

}  // namespace zd
