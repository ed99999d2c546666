/*
 * Finds or creates textures and materials by name in the shared store. Each sits behind a
 * unique_ptr, so references handed out stay valid when the map grows.
 */
#include "platform/render/assets.h"

namespace zd {

Texture& Assets::texture(const std::string& name) {
  auto& slot = store_.textures[name];
  if (!slot) {
    slot = std::make_unique<Texture>();
    slot->name = name;
  }
  return *slot;
}

Material& Assets::material(const std::string& name) {
  auto& slot = store_.materials[name];
  if (!slot) {
    slot = std::make_unique<Material>();
    slot->name = name;
  }
  return *slot;
}

Texture* Assets::findTexture(const std::string& name) {
  auto it = store_.textures.find(name);
  return it == store_.textures.end() ? nullptr : it->second.get();
}

Material* Assets::findMaterial(const std::string& name) {
  auto it = store_.materials.find(name);
  return it == store_.materials.end() ? nullptr : it->second.get();
}

// Destroys the objects themselves: references and pointers obtained earlier dangle afterwards.
void Assets::clear() {
  store_.materials.clear();
  store_.textures.clear();
}

}  // namespace zd
