#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/log.h"

namespace zd {

namespace {

constexpr int kChannels = 32;

struct DeviceState {
  bool silent = true;
  bool open = false;
  bool ownsSubsystem = false;
  float master = 1;
  float music = 1;
  float effects = 1;
  bool muted = false;
  // Stereo copies of the clips in the device's format; the chunks point into them.
  std::vector<std::vector<std::int16_t>> stereo;
  std::vector<Mix_Chunk*> chunks;
  std::vector<AudioSource*> owners = std::vector<AudioSource*>(kChannels, nullptr);
};

DeviceState& dev() {
  static DeviceState d;
  return d;
}

void applyMaster() {
  if (!dev().open) return;
  // The mixer's master scales the chunks only; the music has a volume of its own.
  const float m = dev().muted ? 0.0f : dev().master;
  Mix_MasterVolume(static_cast<int>(std::lround(m * dev().effects * MIX_MAX_VOLUME)));
  music_device::applyVolume(m * dev().music);
}

bool fakeDriver(const char* name) { return name && std::strcmp(name, "dummy") == 0; }

// The dummy driver opens fine but plays nowhere: no device. The disk driver, which SDL takes
// only when SDL_AUDIODRIVER names it, is a device that plays into a file (SDL_DISKAUDIOFILE),
// for hearing a mix without a sound card. ALSA (and sndio, which falls back on it) with no
// sound card only fill the terminal with complaints, then fail.
bool worthTrying(const char* name) {
  if (fakeDriver(name)) return false;
  bool needsCard = std::strcmp(name, "alsa") == 0 || std::strcmp(name, "sndio") == 0;
  return !needsCard || std::filesystem::exists("/dev/snd");
}

// allowed_changes 0: SDL converts to the device, so our chunks stay 44.1 kHz stereo s16.
bool openMixer() { return Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0; }

void loadChunks() {
  for (auto& [name, clip] : allClips()) {
    const std::vector<std::int16_t>& mono = clip.samples();
    auto& buf = dev().stereo.emplace_back(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) buf[2 * i] = buf[2 * i + 1] = mono[i];
    Mix_Chunk* c = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(buf.data()),
                                     static_cast<Uint32>(buf.size() * sizeof(std::int16_t)));
    clip.chunk = c;
    if (c) dev().chunks.push_back(c);
  }
}

}  // namespace

void Audio::init(bool silent) {
  shutdown();
  // Silent, only the clips' lengths are needed; an open device makes them all below.
  if (silent) return;
  DeviceState& d = dev();
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      debugLog(std::string("audio: no sound (") + SDL_GetError() + ")");
      return;
    }
    d.ownsSubsystem = true;
  }
  // Our own subsystem, with no driver asked for: try each real driver in SDL's order.
  const bool search = d.ownsSubsystem && !SDL_getenv("SDL_AUDIODRIVER");
  bool opened = false;
  const char* current = SDL_GetCurrentAudioDriver();
  if (current && worthTrying(current)) opened = openMixer();
  for (int i = 0; search && !opened && i < SDL_GetNumAudioDrivers(); ++i) {
    const char* name = SDL_GetAudioDriver(i);
    if (!name || !worthTrying(name) || std::strcmp(name, "disk") == 0 ||
        (current && std::strcmp(name, current) == 0))
      continue;
    if (SDL_AudioInit(name) == 0) opened = openMixer();
  }
  if (!opened) {
    debugLog("audio: no sound (no audio device)");
    shutdown();
    return;
  }
  d.open = true;
  d.silent = false;
  Mix_AllocateChannels(kChannels);
  loadChunks();  // made now, not on the first kick
  music_device::opened();
  applyMaster();
}

void Audio::shutdown() {
  DeviceState& d = dev();
  if (d.open) {
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : d.chunks) Mix_FreeChunk(c);
    music_device::closing();
    Mix_CloseAudio();
  }
  for (auto& [name, clip] : allClips()) clip.chunk = nullptr;
  d.chunks.clear();
  d.stereo.clear();
  std::fill(d.owners.begin(), d.owners.end(), nullptr);
  d.open = false;
  d.silent = true;
  if (d.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  d.ownsSubsystem = false;
}

bool Audio::silent() { return dev().silent; }

void Audio::setMasterVolume(float v) {
  dev().master = std::clamp(v, 0.0f, 1.0f);
  applyMaster();
}
float Audio::masterVolume() { return dev().master; }

void Audio::setMuted(bool m) {
  dev().muted = m;
  applyMaster();
}
bool Audio::muted() { return dev().muted; }

void Audio::playEffect(AudioClip* clip, float volume) {
  if (!clip) return;
  effects().add(clip->name);
  ++clip->plays;
  audio_device::play(clip, volume, false, nullptr);
}

PlayedClips& Audio::effects() {
  static PlayedClips played;
  return played;
}

void Audio::setMusicVolume(float v) {
  dev().music = std::clamp(v, 0.0f, 1.0f);
  applyMaster();
}
float Audio::musicVolume() { return dev().music; }

void Audio::setEffectsVolume(float v) {
  dev().effects = std::clamp(v, 0.0f, 1.0f);
  applyMaster();
}
float Audio::effectsVolume() { return dev().effects; }

namespace audio_device {

bool open() { return dev().open; }

int play(AudioClip* clip, float volume, bool loop, AudioSource* owner) {
  if (!dev().open || !clip || !clip->chunk) return -1;
  auto* chunk = static_cast<Mix_Chunk*>(clip->chunk);
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= kChannels) return -1;
  setVolume(ch, volume);
  dev().owners[ch] = owner;
  return ch;
}

void halt(int channel) {
  if (dev().open && channel >= 0 && channel < kChannels) Mix_HaltChannel(channel);
}

void setVolume(int channel, float volume) {
  if (dev().open && channel >= 0 && channel < kChannels)
    Mix_Volume(channel,
               static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool playing(int channel, const AudioSource* owner) {
  if (!dev().open || channel < 0 || channel >= kChannels) return false;
  return dev().owners[channel] == owner && Mix_Playing(channel) != 0;
}

void forget(const AudioSource* owner) {
  for (auto& o : dev().owners)
    if (o == owner) o = nullptr;
}

}  // namespace audio_device

}  // namespace zd
