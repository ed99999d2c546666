#pragma once
// Textures and materials live for the whole program (characters keep their skins across
// scenes). Made in code at start; looked up by name.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/texture.h"

namespace zd {

// The registry itself, kept in the engine context.
struct AssetStore {
  std::unordered_map<std::string, std::unique_ptr<Texture>> textures;
  std::unordered_map<std::string, std::unique_ptr<Material>> materials;
};

AssetStore& assetStore();  // the engine context's

class Assets {
 public:
  static Texture& texture(const std::string& name);  // created empty when new
  // The texture of this name, drawn by `make` when something first draws it (it stays drawn
  // for the rest of the program). `make` runs later, so it captures by value.
  template <class Make>
  static Texture& texture(const std::string& name, Make&& make) {
    Texture& t = texture(name);
    if (t.width == 0 && !t.pendingDraw) t.pendingDraw = std::forward<Make>(make);
    return t;
  }
  static Material& material(const std::string& name);  // created white when new
  static Texture* findTexture(const std::string& name);
  static Material* findMaterial(const std::string& name);
  static void clear();

 private:
  static inline AssetStore& store_ = assetStore();  // the engine context's
};

}  // namespace zd
