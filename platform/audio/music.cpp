#include "platform/audio/music.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "platform/audio/audio_device.h"
#include "platform/core/data_files.h"
#include "platform/core/log.h"

namespace zd {

namespace {

constexpr std::size_t kTrackCount = std::size(Music::kTracks);

#ifdef __EMSCRIPTEN__
// The browser's mixer has no MIDI synthesiser: the web build renders each piece with the same
// soundfont when it is built (app/web/web.cmake) and plays the recording.
constexpr const char* kTrackExtension = ".ogg";
#else
constexpr const char* kTrackExtension = ".mid";
#endif

struct MusicState {
  std::string current;
  bool loop = false;
  int plays = 0;
  float level = 1;  // master times music

  // Device side.
  bool open = false;
  bool playable = false;  // there is something to play the tracks with
  std::string soundFont;
  std::array<Mix_Music*, kTrackCount> tracks{};
  std::array<std::atomic<bool>, kTrackCount> loaded{};  // set by the loader when its slot is done
  // An SDL thread, not a std::thread: SDL frees the per-thread state (its error text) that
  // the loads leave behind only in threads it made itself.
  SDL_Thread* loader = nullptr;
  std::array<std::string, kTrackCount> paths;
  std::array<bool, kTrackCount> toldMissing{};
  int pending = -1;  // a track asked for before it was loaded
  int playing = -1;  // the track the mixer was last told to play
  int pendingFade = 0;
};

MusicState& st() {
  static MusicState s;
  return s;
}

int indexOf(std::string_view track) {
  for (std::size_t i = 0; i < kTrackCount; ++i)
    if (track == Music::kTracks[i]) return static_cast<int>(i);
  return -1;
}

#ifndef __EMSCRIPTEN__
bool isFile(const char* p) {
  std::error_code ec;
  return p && *p && std::filesystem::is_regular_file(p, ec);
}

// Debian's small General MIDI soundfont first; any other the system names as its default next.
std::string findSoundFont() {
  const char* env = std::getenv("ZANDRIVO_SOUNDFONT");
  const char* candidates[] = {env, "/usr/share/sounds/sf2/TimGM6mb.sf2",
                              "/usr/share/sounds/sf2/default-GM.sf2",
                              "/usr/share/sounds/sf3/default-GM.sf3"};
  for (const char* c : candidates)
    if (isFile(c)) return c;
  return {};
}
#endif

// The loader: every track in order, each slot marked done when its load has ended.
int SDLCALL loadTracks(void*) {
  MusicState& m = st();
  for (std::size_t i = 0; i < kTrackCount; ++i) {
    m.tracks[i] = m.paths[i].empty() ? nullptr : Mix_LoadMUS(m.paths[i].c_str());
    m.loaded[i].store(true, std::memory_order_release);
  }
  return 0;
}

void start(int index, int fadeInMs) {
  MusicState& s = st();
  Mix_Music* m = s.tracks[static_cast<std::size_t>(index)];
  s.playing = index;
  if (!m) {  // no file or a bad one: silence, said once
    if (!s.toldMissing[static_cast<std::size_t>(index)] && s.playable)
      debugLog(std::string("audio: no music for ") + Music::kTracks[index] + " (data/music/" +
               Music::kTracks[index] + kTrackExtension + " missing or unreadable)");
    s.toldMissing[static_cast<std::size_t>(index)] = true;
    return;
  }
  const int loops = s.loop ? -1 : 1;
  if (fadeInMs > 0)
    Mix_FadeInMusic(m, loops, fadeInMs);
  else
    Mix_PlayMusic(m, loops);
}

}  // namespace

void Music::play(std::string_view track, bool loop, int fadeInMs) {
  MusicState& s = st();
  const int index = indexOf(track);
  if (index < 0) return stop();
  if (s.current == track && s.loop == loop && loop) return;  // a loop asked for again goes on
  s.current = std::string(track);
  s.loop = loop;
  ++s.plays;
  if (!s.open) return;
  s.pending = -1;
  if (s.loaded[static_cast<std::size_t>(index)].load(std::memory_order_acquire)) {
    start(index, fadeInMs);
  } else {
    Mix_HaltMusic();
    s.playing = -1;
    s.pending = index;
    s.pendingFade = fadeInMs;
  }
}

void Music::stop(int fadeOutMs) {
  MusicState& s = st();
  s.current.clear();
  s.loop = false;
  if (!s.open) return;
  s.pending = -1;
  s.playing = -1;
  if (fadeOutMs > 0)
    Mix_FadeOutMusic(fadeOutMs);
  else
    Mix_HaltMusic();
}

const std::string& Music::current() { return st().current; }
bool Music::looping() { return st().loop; }
int Music::plays() { return st().plays; }
const std::string& Music::soundFont() { return st().soundFont; }

void Music::poll() {
  MusicState& s = st();
  if (!s.open || s.pending < 0) return;
  if (!s.loaded[static_cast<std::size_t>(s.pending)].load(std::memory_order_acquire)) return;
  const int index = s.pending;
  s.pending = -1;
  start(index, s.pendingFade);
}

void MusicCue::start() {
  if (track.empty())
    Music::stop(fadeMs);
  else
    Music::play(track, loop, fadeMs);
}

namespace music_device {

void opened() {
  MusicState& s = st();
  s.open = true;
  for (auto& l : s.loaded) l.store(false);
  s.tracks.fill(nullptr);
#ifdef __EMSCRIPTEN__
  s.playable = true;  // recordings: no soundfont needed
#else
  s.soundFont = findSoundFont();
  s.playable = !s.soundFont.empty();
#endif
  if (!s.playable) {
    debugLog("audio: no music (no General MIDI soundfont; install timgm6mb-soundfont)");
    for (auto& l : s.loaded) l.store(true);  // nothing will come: play silence at once
  } else {
    if (!s.soundFont.empty()) Mix_SetSoundFonts(s.soundFont.c_str());
    for (std::size_t i = 0; i < kTrackCount; ++i)
      s.paths[i] = dataFile(std::string("data/music/") + Music::kTracks[i] + kTrackExtension);
#ifdef __EMSCRIPTEN__
    loadTracks(nullptr);  // no threads in the browser build
#else
    s.loader = SDL_CreateThread(loadTracks, "zd-music", nullptr);
    if (!s.loader) loadTracks(nullptr);  // no thread: load here, once
#endif
  }
  applyVolume(s.level);
  // A track asked for before the device opened (the first menu) starts now.
  if (const int index = indexOf(s.current); index >= 0) {
    s.pending = index;
    s.pendingFade = 0;
    Music::poll();
  }
}

void closing() {
  MusicState& s = st();
  if (!s.open) return;
  if (s.loader) SDL_WaitThread(s.loader, nullptr);
  s.loader = nullptr;
  Mix_HaltMusic();
  for (std::size_t i = 0; i < kTrackCount; ++i) {
    if (s.tracks[i]) Mix_FreeMusic(s.tracks[i]);
    s.tracks[i] = nullptr;
  }
  s.open = false;
  s.pending = s.playing = -1;
}

void applyVolume(float level) {
  MusicState& s = st();
  s.level = std::clamp(level, 0.0f, 1.0f);
  if (s.open) Mix_VolumeMusic(static_cast<int>(std::lround(s.level * MIX_MAX_VOLUME)));
}

}  // namespace music_device

}  // namespace zd
