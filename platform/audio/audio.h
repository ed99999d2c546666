#pragma once
// Sound: clips made in code, sources on objects. Silent when headless or when no device
// opens; sources still record what they played so tests can read it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/played_clips.h"
#include "platform/scene/component.h"

namespace zd {

// A clip's length is known up front; its samples are made on first use. A silent game never
// asks for them, so nothing is synthesised headless, while an open device makes them all at
// once so the first kick does not wait.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::size_t frames = 0;                        // mono samples the clip has, made or not
  std::function<std::vector<std::int16_t>()> make;  // returns `frames` samples
  void* chunk = nullptr;                         // the mixer's copy, when a device is open
  long plays = 0;  // times any source (or Audio::playEffect) was asked to play it

  const std::vector<std::int16_t>& samples();  // mono; made on the first call
  bool made() const { return made_; }
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0; }

 private:
  std::vector<std::int16_t> samples_;
  bool made_ = false;
};

class AudioClips {
 public:
  // The game's clips: "kickSoft", "kickHard", "tap", "win", "lose", "right", "wrong",
  // "bounce", "click", the crowd's "crowdBed" (a loop), "cheer" and "groan", the referee's
  // "whistleStart" and "whistleEnd", and the goal's "post" and "net". Unknown names return
  // nullptr.
  static AudioClip* get(const std::string& name);
};

class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  void play();                                            // restarts this source's clip
  void playOneShot(AudioClip* c, float volumeScale = 1);  // overlaps what plays
  void stop();
  bool isPlaying() const;

  // The clips this source was asked to play: how many of each, the latest in order.
  PlayedClips played;

  ~AudioSource() override;
  void awake() override;
  void update() override;
  void onDisable() override;
  int channel = -1;

 private:
  bool playingClip_ = false;
  double playingUntil_ = 0;  // real seconds; < 0 while looping
  float appliedVolume_ = 1;
};

class Audio {
 public:
  // Opens the device unless `silent`; a failure to open leaves the game silent, never stuck.
  static void init(bool silent);
  static void shutdown();
  static bool silent();
  static void setMasterVolume(float v);  // 0..1, over both below
  static float masterVolume();
  static void setMusicVolume(float v);  // 0..1
  static float musicVolume();
  static void setEffectsVolume(float v);  // 0..1: every clip, one-shots and loops
  static float effectsVolume();
  // A one-shot that belongs to no scene object (the buttons' click), at this volume before
  // the effects and master volumes; recorded in effects().
  static void playEffect(AudioClip* clip, float volume = 1);
  static PlayedClips& effects();
  static void setMuted(bool m);
  static bool muted();
};

}  // namespace zd
