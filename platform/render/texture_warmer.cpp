#include "platform/render/texture_warmer.h"

#include <chrono>

#include "platform/render/assets.h"
#include "platform/scene/scene_manager.h"

namespace zd {

void TextureWarmer::draw() {
  if (!scenes_.changePending()) return;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (auto& [name, texture] : assetStore().textures) {
    if (!texture->drawPending()) continue;
    if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs)
      return;
  }
}

}  // namespace zd
