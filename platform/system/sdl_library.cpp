// SDL is loaded when the game first calls it, not at exec: it brings the X11, Wayland, sound
// server and input libraries with it, several milliseconds of loading that a headless run,
// which never opens a window, does without. These are the SDL calls the game (and Dear ImGui's
// SDL backend) make; each forwards to the library, loaded on the first call. Without the
// library no window or sound opens: the game says so and plays headless and silent. The
// browser build links SDL in and has no need of this.
#ifndef __EMSCRIPTEN__

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// The file name with SDL 2's binary version in it, which a player's system has; the plain
// libSDL2.so usually comes only with the development package.
constexpr const char *kLibrary = "libSDL2-2.0.so.0";
// The text SDL_GetError gives without the library, so code that reports a failed call in the usual
// way prints a reason. It is a literal, so the pointer stays valid for the whole run.
constexpr const char *kMissing = "the SDL library libSDL2-2.0.so.0 could not be loaded";

// Every SDL call the game and its tests make, as return type, name, parameters, arguments and what
// the call returns without the library. A call missing here fails the link, so none goes around it.
#define ZD_SDL_CALLS(X)                                                                            \
  X(int, SDL_AudioInit, (const char *driver_name), (driver_name), -1)                              \
  X(int, SDL_CaptureMouse, (SDL_bool enabled), (enabled), -1)                                      \
  X(SDL_Cursor *, SDL_CreateSystemCursor, (SDL_SystemCursor id), (id), nullptr)                    \
  X(SDL_Thread *, SDL_CreateThread, (SDL_ThreadFunction fn, const char *name, void *data),        \
    (fn, name, data), nullptr)                                                                     \
  X(SDL_Window *, SDL_CreateWindow, (const char *title, int x, int y, int w, int h, Uint32 flags), \
    (title, x, y, w, h, flags), nullptr)                                                           \
  X(void, SDL_DestroyWindow, (SDL_Window * window), (window), )                                    \
  X(void, SDL_FreeCursor, (SDL_Cursor * cursor), (cursor), )                                       \
  X(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)                 \
  X(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), )                              \
  X(SDL_Window *, SDL_GL_GetCurrentWindow, (void), (), nullptr)                                    \
  X(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int *w, int *h), (window, w, h), )         \
  X(void *, SDL_GL_GetProcAddress, (const char *proc), (proc), nullptr)                            \
  X(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context), (window, context), -1)  \
  X(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)                     \
  X(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)                                   \
  X(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), )                                    \
  X(void, SDL_GameControllerClose, (SDL_GameController * gamecontroller), (gamecontroller), )      \
  X(Sint16, SDL_GameControllerGetAxis,                                                             \
    (SDL_GameController * gamecontroller, SDL_GameControllerAxis axis), (gamecontroller, axis), 0) \
  X(Uint8, SDL_GameControllerGetButton,                                                            \
    (SDL_GameController * gamecontroller, SDL_GameControllerButton button),                        \
    (gamecontroller, button), 0)                                                                   \
  X(SDL_Joystick *, SDL_GameControllerGetJoystick, (SDL_GameController * gamecontroller),          \
    (gamecontroller), nullptr)                                                                     \
  X(SDL_GameController *, SDL_GameControllerOpen, (int joystick_index), (joystick_index), nullptr) \
  X(const char *, SDL_GetAudioDriver, (int index), (index), nullptr)                               \
  X(char *, SDL_GetBasePath, (void), (), nullptr)                                                  \
  X(char *, SDL_GetClipboardText, (void), (), nullptr)                                             \
  X(const char *, SDL_GetCurrentAudioDriver, (void), (), nullptr)                                  \
  X(const char *, SDL_GetCurrentVideoDriver, (void), (), nullptr)                                  \
  X(Uint32, SDL_GetGlobalMouseState, (int *x, int *y), (x, y), 0)                                  \
  X(SDL_Window *, SDL_GetKeyboardFocus, (void), (), nullptr)                                       \
  X(SDL_Keymod, SDL_GetModState, (void), (), KMOD_NONE)                                            \
  X(SDL_Window *, SDL_GetMouseFocus, (void), (), nullptr)                                          \
  X(Uint32, SDL_GetMouseState, (int *x, int *y), (x, y), 0)                                        \
  X(int, SDL_GetNumAudioDrivers, (void), (), 0)                                                    \
  X(Uint64, SDL_GetPerformanceCounter, (void), (), 0)                                              \
  X(Uint64, SDL_GetPerformanceFrequency, (void), (), 0)                                            \
  X(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)                                \
  X(SDL_Window *, SDL_GetWindowFromID, (Uint32 id), (id), nullptr)                                 \
  X(void, SDL_GetWindowPosition, (SDL_Window * window, int *x, int *y), (window, x, y), )          \
  X(void, SDL_GetWindowSize, (SDL_Window * window, int *w, int *h), (window, w, h), )              \
  X(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)                                           \
  X(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index), SDL_FALSE)             \
  X(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick), 0)              \
  X(void *, SDL_LoadFunction, (void *handle, const char *name), (handle, name), nullptr)           \
  X(void *, SDL_LoadObject, (const char *sofile), (sofile), nullptr)                               \
  X(int, SDL_NumJoysticks, (void), (), 0)                                                          \
  X(int, SDL_PollEvent, (SDL_Event * event), (event), 0)                                           \
  X(void, SDL_QuitSubSystem, (Uint32 flags), (flags), )                                            \
  X(int, SDL_SetClipboardText, (const char *text), (text), -1)                                     \
  X(void, SDL_SetCursor, (SDL_Cursor * cursor), (cursor), )                                        \
  X(SDL_bool, SDL_SetHint, (const char *name, const char *value), (name, value), SDL_FALSE)        \
  X(int, SDL_SetWindowFullscreen, (SDL_Window * window, Uint32 flags), (window, flags), -1)        \
  X(int, SDL_ShowCursor, (int toggle), (toggle), 0)                                                \
  X(void, SDL_UnloadObject, (void *handle), (handle), )                                            \
  X(void, SDL_WaitThread, (SDL_Thread * thread, int *status), (thread, status), )                 \
  X(void, SDL_WarpMouseInWindow, (SDL_Window * window, int x, int y), (window, x, y), )            \
  X(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)                                               \
  X(int, SDL_PushEvent, (SDL_Event * event), (event), -1)                                          \
  X(void, SDL_PumpEvents, (void), (), )                                                            \
  X(const char *, SDL_GetScancodeName, (SDL_Scancode scancode), (scancode), "")                    \
  X(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h), )                \
  X(const char *, SDL_GetError, (void), (), kMissing)                                              \
  X(void, SDL_free, (void *mem), (mem), )

// One pointer for each entry of ZD_SDL_CALLS, under the SDL function's own name. The same list
// makes these fields, their lookups and the forwarders, so a new call is added in one place.
// SDL_SetError stands apart because it is variadic, and the list's forwarder can only pass on
// named arguments.
struct Sdl {
// The SDL_NumJoysticks entry becomes a pointer to a function taking void and returning int. It
// starts as null, which is what the forwarders test for.
#define ZD_POINTER(ret, name, params, args, fail) ret(SDLCALL *name) params = nullptr;
  ZD_SDL_CALLS(ZD_POINTER)
#undef ZD_POINTER
  int(SDLCALL *SDL_SetError)(const char *fmt, ...) = nullptr;
};

// Loaded once; a library that is missing or lacks a call leaves every pointer empty.
const Sdl &sdl() {
  // The first call runs this lambda, and C++ makes other threads that arrive meanwhile wait for
  // it, so two threads making their first SDL call together still load the library once. A failure
  // is kept too: later calls do not try again.
  static const Sdl s = [] {
    Sdl loaded;
    // RTLD_NOW resolves the library's functions here, so one that cannot be resolved fails this
    // call instead of ending the process at some later SDL call. RTLD_LOCAL keeps its symbols from
    // serving libraries loaded afterwards.
    void *lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return loaded;
    bool complete = true;
// Expects lib, loaded and complete in the scope where the list is expanded. The name serves both
// as the field and, through #name, as the string to look up. Once complete is false it stays
// false, though the remaining lookups still run.
#define ZD_LOAD(ret, name, params, args, fail)                              \
  loaded.name = reinterpret_cast<ret(SDLCALL *) params>(dlsym(lib, #name)); \
  complete = complete && loaded.name;
    ZD_SDL_CALLS(ZD_LOAD)
#undef ZD_LOAD
    loaded.SDL_SetError =
        reinterpret_cast<int(SDLCALL *)(const char *, ...)>(dlsym(lib, "SDL_SetError"));
    // All or nothing: with a single call missing, SDL counts as absent. Callers then never get
    // half a library, such as a window that can be created but not destroyed.
    if (!complete || !loaded.SDL_SetError) {
      // After this the pointers in loaded may lead into unmapped code, so a fresh, empty Sdl is
      // returned in its place.
      dlclose(lib);
      return Sdl{};
    }
    // The handle is dropped without a dlclose, so the library stays loaded and the pointers stay
    // valid until the process ends, even for calls made by static destructors.
    return loaded;
  }();
  return s;
}

}  // namespace

extern "C" {

// Defines a function under SDL's own name, so code compiled against SDL.h links to it unchanged.
// Inside, sdl().name is the loaded pointer and not this function, so it does not call itself. The
// args come with their parentheses. For void calls fail is empty, and both return forms are still
// valid C++.
#define ZD_FORWARD(ret, name, params, args, fail) \
  ret SDLCALL name params {                       \
    if (!sdl().name) return fail;                 \
    return sdl().name args;                       \
  }
// The fallback values let ordinary error handling cope without the library: SDL_InitSubSystem
// gives -1, SDL_CreateWindow gives null, and SDL_PollEvent gives 0, which ends an event loop at
// once. SDL_GetPerformanceFrequency gives 0 as well, so it must be checked before dividing by it.
ZD_SDL_CALLS(ZD_FORWARD)
#undef ZD_FORWARD

// Read before anything else is asked of SDL (the sound driver's name): no reason to load it.
char *SDLCALL SDL_getenv(const char *name) { return std::getenv(name); }

// The message is formatted here because C++ cannot hand a variable argument list on to another
// variadic function.
int SDLCALL SDL_SetError(SDL_PRINTF_FORMAT_STRING const char *fmt, ...) {
  char text[512];
  va_list ap;
  va_start(ap, fmt);
  // Writes at most 511 characters and the closing zero; a longer message is cut short.
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  // SDL's own SDL_SetError returns -1 too, so a caller that returns its result reports failure
  // either way. Without the library the text is dropped and SDL_GetError keeps giving kMissing.
  if (!sdl().SDL_SetError) return -1;
  // The finished text goes in as an argument, not as the format, so a percent sign in it is not
  // read as a conversion a second time.
  return sdl().SDL_SetError("%s", text);
}

}  // extern "C"

#endif
