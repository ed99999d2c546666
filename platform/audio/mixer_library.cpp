// The sound mixer library is loaded when the game first asks for sound, not at start: it brings
// a few dozen decoders and synthesisers with it, which cost a headless run (that never opens a
// device) several milliseconds of loading. These are the mixer calls the game makes; each one
// forwards to the library, loaded on the first call. Without the library the device does not
// open and the game stays silent. The browser build links the mixer in and has no need of this.
#ifndef __EMSCRIPTEN__

#include <SDL.h>
#include <SDL_mixer.h>

namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

// Every mixer call the game and its tests make, as return type, name, parameters, arguments and what the call
// returns without the library. A call missing here fails the link, so none goes around it.
#define ZD_MIXER_CALLS(X)                                                                          \
  X(int, Mix_OpenAudioDevice,                                                                      \
    (int frequency, Uint16 format, int channels, int chunksize, const char* device,                \
     int allowedChanges),                                                                          \
    (frequency, format, channels, chunksize, device, allowedChanges), -1)                          \
  X(void, Mix_CloseAudio, (void), (), )                                                            \
  X(int, Mix_AllocateChannels, (int count), (count), 0)                                            \
  X(Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len), nullptr)                 \
  X(void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk), )                                           \
  X(int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops), (channel, chunk, loops), -1) \
  X(int, Mix_HaltChannel, (int channel), (channel), 0)                                             \
  X(int, Mix_Playing, (int channel), (channel), 0)                                                 \
  X(int, Mix_Volume, (int channel, int volume), (channel, volume), 0)                              \
  X(int, Mix_MasterVolume, (int volume), (volume), 0)                                              \
  X(int, Mix_SetSoundFonts, (const char* paths), (paths), 0)                                       \
  X(Mix_Music*, Mix_LoadMUS, (const char* file), (file), nullptr)                                  \
  X(void, Mix_FreeMusic, (Mix_Music * music), (music), )                                           \
  X(int, Mix_PlayMusic, (Mix_Music * music, int loops), (music, loops), -1)                        \
  X(int, Mix_FadeInMusic, (Mix_Music * music, int loops, int ms), (music, loops, ms), -1)          \
  X(int, Mix_FadeOutMusic, (int ms), (ms), 0)                                                      \
  X(int, Mix_HaltMusic, (void), (), 0)                                                             \
  X(int, Mix_VolumeMusic, (int volume), (volume), 0)

struct Mixer {
#define ZD_POINTER(ret, name, params, args, fail) ret(SDLCALL* name) params = nullptr;
  ZD_MIXER_CALLS(ZD_POINTER)
#undef ZD_POINTER
};

// Loaded once; a library that is missing or lacks a call leaves every pointer empty.
const Mixer& mixer() {
  static const Mixer m = [] {
    Mixer loaded;
    void* lib = SDL_LoadObject(kLibrary);
    if (!lib) return loaded;
    bool complete = true;
#define ZD_LOAD(ret, name, params, args, fail)                                        \
  loaded.name = reinterpret_cast<ret(SDLCALL*) params>(SDL_LoadFunction(lib, #name)); \
  complete = complete && loaded.name;
    ZD_MIXER_CALLS(ZD_LOAD)
#undef ZD_LOAD
    if (!complete) {
      SDL_UnloadObject(lib);
      return Mixer{};
    }
    return loaded;
  }();
  return m;
}

}  // namespace

extern "C" {
#define ZD_FORWARD(ret, name, params, args, fail)                         \
  ret SDLCALL name params {                                               \
    if (!mixer().name) {                                                  \
      SDL_SetError("the sound library %s could not be loaded", kLibrary); \
      return fail;                                                        \
    }                                                                     \
    return mixer().name args;                                             \
  }
ZD_MIXER_CALLS(ZD_FORWARD)
#undef ZD_FORWARD
}

#endif
