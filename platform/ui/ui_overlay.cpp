#include "platform/ui/ui_overlay.h"

#include <SDL.h>

#include <algorithm>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_painter.h"

namespace zd {

namespace {

// Text is sized by the stage, which a window narrower than 4:3 (a portrait one) makes lower
// than itself: the fonts are baked for the stage's height, in drawable pixels.
float textHeight(int w, int h) {
  if (w <= 0 || h <= 0) return static_cast<float>(Screen::height);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  return fh * std::min(1.0f, fw / (fh * 4.0f / 3.0f));
}

}  // namespace

UiOverlay::~UiOverlay() { shutdownGraphics(); }

void UiOverlay::initGraphics(SDL_Window* window, void* glContext) {
  shutdownGraphics();
  window_ = window;
  IMGUI_CHECKVERSION();
  ctx_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  // The game's own cursor rules apply; ImGui must not change or hide it.
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  ImGui_ImplSDL2_InitForOpenGL(window, glContext);
#ifdef __EMSCRIPTEN__
  ImGui_ImplOpenGL3_Init("#version 300 es");
#else
  ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
  // The backend's own objects first, while the atlas is still empty: it bakes ImGui's small
  // default font for its texture, which gives way to ours below.
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  ImGui_ImplOpenGL3_DestroyFontsTexture();
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  fonts_.build(textHeight(w, h));
  fonts_.upload();
}

void UiOverlay::shutdownGraphics() {
  if (!ctx_) return;
  ImGui::SetCurrentContext(ctx_);
  textures_.release();
  fonts_.releaseTexture();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(ctx_);
  ctx_ = nullptr;
  window_ = nullptr;
}

void UiOverlay::feedPointer(float scaleX, float scaleY) {
  // SDL's backend reads the global mouse only while the window has focus; our input has
  // the pointer either way (and the scripted one in tests).
  ImGuiIO& io = ImGui::GetIO();
  const InputState& s = Input::state;
  io.MousePos =
      ImVec2(s.pointer.x * scaleX, (static_cast<float>(Screen::height) - s.pointer.y) * scaleY);
  io.MouseDown[0] = s.pointerHeld;
}

void UiOverlay::drawOverlay() {
  if (!ctx_) return;
  ImGui::SetCurrentContext(ctx_);
  // Work in drawable pixels (not window units) so glyphs are baked at the size they show.
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // Bake the fonts again once a new stage height has held for a few frames (not on every
  // step of a drag-resize).
  const float textH = textHeight(w, h);
  if (h > 0 && fonts_.stale(textH)) {
    if (h != pendingHeight_) {
      pendingHeight_ = h;
      pendingFrames_ = 0;
    } else if (++pendingFrames_ >= 6) {
      fonts_.build(textH);
      fonts_.upload();
    }
  }

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  if (w > 0 && h > 0) {
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    io.DisplayFramebufferScale = ImVec2(1, 1);
  }
  const float sx = Screen::width > 0 ? io.DisplaySize.x / static_cast<float>(Screen::width) : 1.0f;
  const float sy =
      Screen::height > 0 ? io.DisplaySize.y / static_cast<float>(Screen::height) : 1.0f;
  feedPointer(sx, sy);
  ImGui::NewFrame();

  UiTree::collect(items_);
  // The button under the pointer, for the hover look.
  const float px = Input::state.pointer.x;
  const float py = static_cast<float>(Screen::height) - Input::state.pointer.y;
  UiButton* hovered = nullptr;
  for (auto it = items_.rbegin(); it != items_.rend(); ++it)
    if (it->element->raycastTarget && it->rect.contains(px, py)) {
      hovered = UiTree::buttonOf(it->element);
      break;
    }
  UiButton* pressed = module_ ? module_->pressedButton() : nullptr;

  UiPainter painter(ImGui::GetBackgroundDrawList(), fonts_, textures_, textLines_, sx, sy);
  for (const UiDrawItem& it : items_) {
    UiElement* e = it.element;
    if (auto* b = dynamic_cast<UiButton*>(e))
      painter.button(*b, it.rect, {b == hovered, b == pressed && b == hovered});
    else if (auto* t = dynamic_cast<UiText*>(e))
      painter.text(*t, it.rect);
    else if (auto* img = dynamic_cast<UiImage*>(e))
      painter.image(*img, it.rect);
  }

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace zd
