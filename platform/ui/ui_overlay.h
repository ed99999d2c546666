#pragma once
// Draws the shown UI over the 3D scene with ImGui's draw lists (no ImGui windows). ImGui only
// draws: the pointer it sees is fed from our own input, and UiModule does the hit testing.
#include <memory>
#include <vector>

#include "platform/render/presenter.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_textures.h"
#include "platform/ui/ui_tree.h"

struct ImGuiContext;

namespace zd {

class UiModule;

class UiOverlay : public Overlay {
 public:
  // `module` (optional) tells which button is held down, to draw it pushed in.
  explicit UiOverlay(const UiModule* module = nullptr) : module_(module) {}
  ~UiOverlay() override;
  void initGraphics(SDL_Window* window, void* glContext) override;
  void drawOverlay() override;
  void shutdownGraphics() override;
  const UiFonts& fonts() const { return fonts_; }

 private:
  void feedPointer(float scaleX, float scaleY);

  const UiModule* module_;
  SDL_Window* window_ = nullptr;
  ImGuiContext* ctx_ = nullptr;
  UiFonts fonts_;
  UiTextures textures_;
  std::vector<UiTextLine> textLines_;  // reused from frame to frame
  std::vector<UiDrawItem> items_;
  int pendingHeight_ = 0;
  int pendingFrames_ = 0;
};

}  // namespace zd
