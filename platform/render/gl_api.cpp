/*
 * Defines the GL function pointers, null at first, and looks each up by name, stopping at the
 * first that is absent.
 */
#include "platform/render/gl_api.h"

#include <SDL.h>

namespace zd::gl {

#define ZD_GL_DEFINE(type, name) type name = nullptr;
ZD_GL_FUNCTIONS(ZD_GL_DEFINE)
#undef ZD_GL_DEFINE

bool load(const char** missing) {
// The name handed back is a string literal, so nobody has to free it.
#define ZD_GL_LOAD(type, name)                                 \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
  if (!name) {                                                 \
    if (missing) *missing = #name;                             \
    return false;                                              \
  }
  ZD_GL_FUNCTIONS(ZD_GL_LOAD)
#undef ZD_GL_LOAD
  return true;
}

}  // namespace zd::gl
