#include "platform/render/presenter.h"

#include <SDL.h>
#include <malloc.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/screen.h"
#include "platform/input/sdl_input.h"
#include "platform/render/gl_api.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/render_settings.h"

namespace zd {

using namespace gl;

// Two ways to a picture. With a GPU the scene and the overlays are drawn into our own
// framebuffer (multisampled when the driver allows), resolved into a plain one that the
// screenshot reads, then copied to the window. A software rasteriser pays for every full-screen
// copy as for a full-screen draw, so there the frame goes straight to the window, and a
// screenshot draws the same state once more into the plain framebuffer.
struct Presenter::Impl {
  GlRenderer renderer;
  std::vector<bool> overlayReady;
  bool direct = false;
  int width = 0, height = 0, samples = 0;
  GLuint msFbo = 0, msColor = 0, msDepth = 0;
  GLuint fbo = 0, color = 0, depth = 0;
  bool drewFrame = false;

  void destroyTargets() {
    if (msFbo) glDeleteFramebuffers(1, &msFbo);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    GLuint rbs[] = {msColor, msDepth, color, depth};
    for (GLuint rb : rbs)
      if (rb) glDeleteRenderbuffers(1, &rb);
    msFbo = msColor = msDepth = fbo = color = depth = 0;
  }

  static GLuint renderbuffer(GLenum format, int samples, int w, int h) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 1) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    }
    return rb;
  }

  bool makeTargets(int w, int h) {
    destroyTargets();
    width = w;
    height = h;
    drewFrame = false;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    color = renderbuffer(GL_RGBA8, 0, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    depth = renderbuffer(GL_DEPTH24_STENCIL8, 0, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;

    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = direct ? 0 : std::min(RenderSettings::msaaSamples, static_cast<int>(maxSamples));
    if (samples > 1) {
      glGenFramebuffers(1, &msFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
      msColor = renderbuffer(GL_RGBA8, samples, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
      msDepth = renderbuffer(GL_DEPTH24_STENCIL8, samples, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                msDepth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Refused: draw without anti-aliasing.
        glDeleteFramebuffers(1, &msFbo);
        glDeleteRenderbuffers(1, &msColor);
        glDeleteRenderbuffers(1, &msDepth);
        msFbo = msColor = msDepth = 0;
        samples = 0;
      }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    while (glGetError() != GL_NO_ERROR) {
    }
    return true;
  }

  // The scene through the main camera, then the overlays, into `target`.
  void render(GLuint target, const std::vector<Overlay*>& overlays) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    if (Runtime* rt = Runtime::current()) {
      renderer.drawScenes(rt->scenes(), width, height);
    } else {
      glViewport(0, 0, width, height);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Overlay* o : overlays) o->drawOverlay();
    // Whatever an overlay left on, the blits after this must cover the whole picture.
    glDisable(GL_SCISSOR_TEST);
  }
};

Presenter::~Presenter() { close(); }

bool Presenter::open(const WindowOptions& opts) {
  if (window_) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "zandrivo: no video: %s\n", SDL_GetError());
    return false;
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2: OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (opts.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             opts.width, opts.height, flags);
  if (!window_) {
    std::fprintf(stderr, "zandrivo: no window: %s\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  gl_ = SDL_GL_CreateContext(window_);
  if (!gl_) {
    std::fprintf(stderr, "zandrivo: no OpenGL 3.3 core context: %s\n", SDL_GetError());
    close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(gl_));
  const char* missing = nullptr;
  if (!gl::load(&missing)) {
    std::fprintf(stderr, "zandrivo: OpenGL function missing: %s\n", missing);
    close();
    return false;
  }
  if (softwareRasterizer()) {
    // llvmpipe frees its binning memory after every frame and takes it again for the next;
    // left to trim, the heap hands it back to the kernel and every frame pays for fresh,
    // zeroed pages (about two thirds of the frame in the draw bench).
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
  }
  impl_ = new Impl;
  impl_->direct = softwareRasterizer() && !RenderSettings::msaaOnSoftware;
  std::string error;
  if (!impl_->renderer.init(&error)) {
    std::fprintf(stderr, "zandrivo: renderer: %s\n", error.c_str());
    close();
    return false;
  }
  setVsync(opts.vsync);
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (!impl_->makeTargets(w, h)) {
    std::fprintf(stderr, "zandrivo: no framebuffer of %dx%d\n", w, h);
    close();
    return false;
  }
  Screen::width = w;
  Screen::height = h;
  impl_->overlayReady.assign(overlays_.size(), false);
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    overlays_[i]->initGraphics(window_, gl_);
    impl_->overlayReady[i] = true;
  }
  SdlInput::onToggleFullscreen = [this] { toggleFullscreen(); };
  return true;
}

void Presenter::close() {
  if (impl_) {
    for (std::size_t i = 0; i < overlays_.size() && i < impl_->overlayReady.size(); ++i)
      if (impl_->overlayReady[i]) overlays_[i]->shutdownGraphics();
    impl_->destroyTargets();
    delete impl_;  // GL objects go while the context is still current
    impl_ = nullptr;
  }
  if (gl_) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(gl_));
    gl_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SdlInput::onToggleFullscreen = nullptr;
  }
}

void Presenter::addOverlay(Overlay* o) {
  overlays_.push_back(o);
  if (impl_) {
    o->initGraphics(window_, gl_);
    impl_->overlayReady.push_back(true);
  }
}

void Presenter::draw() {
  if (!window_ || !impl_) return;
  Impl& s = *impl_;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return;  // minimised
  if (w != s.width || h != s.height) s.makeTargets(w, h);
  Screen::width = w;
  Screen::height = h;

  if (s.direct) {
    s.render(0, overlays_);
  } else {
    s.render(s.msFbo ? s.msFbo : s.fbo, overlays_);
    if (s.msFbo) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, s.msFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.fbo);
      glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  s.drewFrame = true;
  SDL_GL_SwapWindow(window_);
}

void Presenter::toggleFullscreen() {
  if (!window_) return;
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Presenter::setVsync(bool on) {
  if (!window_) return;
#ifdef __EMSCRIPTEN__
  // The browser's animation callback paces the frames; SDL's swap interval would move the loop
  // to timers.
  (void)on;
  return;
#endif
  // Adaptive sync first; plain sync when the driver has none.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

bool Presenter::saveScreenshot(const std::string& path) {
  if (!impl_ || !impl_->drewFrame) {
    std::fprintf(stderr, "zandrivo: no frame drawn yet for %s\n", path.c_str());
    return false;
  }
  Impl& s = *impl_;
  const int w = s.width, h = s.height;
  if (s.direct) s.render(s.fbo, overlays_);  // the window's own buffer is gone after the swap
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Our alpha is the blend's leftovers; the picture is opaque.
  for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  // GL's rows start at the bottom; PNG's at the top.
  stbi_flip_vertically_on_write(1);
  // Encoded in memory and written here: stb's own file writer ignores a failed write or close,
  // and a full disk would leave a cut PNG behind a success.
  std::vector<unsigned char> png;
  const int encoded = stbi_write_png_to_func(
      [](void* to, void* data, int size) {
        auto& out = *static_cast<std::vector<unsigned char>*>(to);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out.insert(out.end(), bytes, bytes + size);
      },
      &png, w, h, 4, px.data(), w * 4);
  stbi_flip_vertically_on_write(0);
  errno = 0;
  std::FILE* f = encoded ? std::fopen(path.c_str(), "wb") : nullptr;
  bool ok = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
  if (f && std::fclose(f) != 0) ok = false;
  if (!ok)
    std::fprintf(stderr, "zandrivo: cannot write the screenshot %s: %s\n", path.c_str(),
                 std::strerror(errno != 0 ? errno : EIO));
  return ok;
}

const DrawStats* Presenter::lastStats() const { return impl_ ? &impl_->renderer.stats() : nullptr; }

bool Presenter::prepareTexture(Texture& t) { return impl_ && impl_->renderer.prepareTexture(t); }

bool Presenter::prepareDraws(double budgetMs) {
  if (!impl_) return true;
  Impl& s = *impl_;
  if (!s.drewFrame) return false;
  // Into the frame's own target, whose formats pick the shader a software rasteriser builds.
  glBindFramebuffer(GL_FRAMEBUFFER, s.direct ? 0 : s.msFbo ? s.msFbo : s.fbo);
  const bool done = s.renderer.prepareDraws(budgetMs);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return done;
}

}  // namespace zd
