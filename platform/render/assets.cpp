#include "platform/render/assets.h"

namespace zd {

Texture& Assets::texture(const std::string& name) {
  auto& slot = textures_[name];
  if (!slot) {
    slot = std::make_unique<Texture>();
    slot->name = name;
  }
  return *slot;
}

Material& Assets::material(const std::string& name) {
  auto& slot = materials_[name];
  if (!slot) {
    slot = std::make_unique<Material>();
    slot->name = name;
  }
  return *slot;
}

Texture* Assets::findTexture(const std::string& name) {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

Material* Assets::findMaterial(const std::string& name) {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second.get();
}

void Assets::clear() {
  materials_.clear();
  textures_.clear();
}

}  // namespace zd
