#include "platform/render/assets.h"

namespace zd {

Texture& Assets::texture(const std::string& name) {
  auto& slot = assetStore().textures[name];
  if (!slot) {
    slot = std::make_unique<Texture>();
    slot->name = name;
  }
  return *slot;
}

Material& Assets::material(const std::string& name) {
  auto& slot = assetStore().materials[name];
  if (!slot) {
    slot = std::make_unique<Material>();
    slot->name = name;
  }
  return *slot;
}

Texture* Assets::findTexture(const std::string& name) {
  auto it = assetStore().textures.find(name);
  return it == assetStore().textures.end() ? nullptr : it->second.get();
}

Material* Assets::findMaterial(const std::string& name) {
  auto it = assetStore().materials.find(name);
  return it == assetStore().materials.end() ? nullptr : it->second.get();
}

void Assets::clear() {
  assetStore().materials.clear();
  assetStore().textures.clear();
}

}  // namespace zd
