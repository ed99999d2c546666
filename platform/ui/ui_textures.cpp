/*
 * Keeps one GL texture for each Texture address and sends the pixels up only when the entry no
 * longer matches. glName compares name, size and version with those of the last upload, and an
 * entry that matches costs no GL call. release deletes them all, after which glName starts afresh.
 */
#include "platform/ui/ui_textures.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/gl.h>
#endif

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace zd {

unsigned UiTextures::glName(Texture& t) {
  t.drawPending();
  // glTexImage2D reads width * height * 4 bytes, so a shorter buffer would be read past its end:
  // 2x2 needs 16.
  if (t.width <= 0 || t.height <= 0 ||
      t.rgba.size() < static_cast<std::size_t>(t.width) * t.height * 4)
    return 0;
  Entry& e = entries_[&t];
  // A texture made again at the same address is a new texture.
  bool fresh = e.id == 0 || e.name != t.name || e.width != t.width || e.height != t.height;
  if (!fresh && e.version == t.version) return e.id;
  if (e.id == 0) glGenTextures(1, &e.id);
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               t.rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  e.version = t.version;
  e.width = t.width;
  e.height = t.height;
  e.name = t.name;
  return e.id;
}

void UiTextures::release() {
  for (auto& [tex, e] : entries_)
    if (e.id) glDeleteTextures(1, &e.id);
  entries_.clear();
}

}  // namespace zd
