#pragma once
// GL copies of the textures the UI draws, kept apart from the 3D renderer's so the two never
// fight over one texture's parameters. Needs the overlay's GL context to be current.
#include <string>
#include <unordered_map>

#include "platform/render/texture.h"

namespace zd {

class UiTextures {
 public:
  // The GL name for this texture, uploaded now if new or changed; 0 when it has no pixels.
  unsigned glName(Texture& t);
  void release();  // with the context still current

 private:
  struct Entry {
    unsigned id = 0;
    unsigned version = 0;
    int width = 0, height = 0;
    std::string name;
  };
  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace zd
