#include "platform/render/texture_warmer.h"

#include <chrono>

#include "platform/render/assets.h"
#include "platform/render/presenter.h"
#include "platform/scene/scene_manager.h"

namespace zd {

void TextureWarmer::draw() {
  if (!scenes_.changePending()) return;
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto spent = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs;
  };
  // The draw states first: their shaders are the largest single costs of a first frame.
  if (presenter && !presenter->prepareDraws(budgetMs) && spent()) return;
  // Materials first: they are what meshes draw with, so their textures are made and uploaded
  // before the ones only the UI or another scene shows, which are then only made.
  for (auto& [name, material] : assetStore().materials) {
    Texture* t = material->mainTexture;
    if (!t) continue;
    const bool drew = t->drawPending();
    const bool uploaded = presenter && presenter->prepareTexture(*t);
    if ((drew || uploaded) && spent()) return;
  }
  for (auto& [name, texture] : assetStore().textures)
    if (texture->drawPending() && spent()) return;
}

}  // namespace zd
