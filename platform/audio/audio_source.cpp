#include "platform/audio/audio.h"
#include "platform/audio/audio_device.h"
#include "platform/core/time.h"

namespace zd {

namespace {
double lengthOf(const AudioClip* c) { return c ? c->seconds() : 0.0; }
}  // namespace

AudioSource::~AudioSource() {
  stop();
  audio_device::forget(this);
}

void AudioSource::play() {
  if (!clip) return;
  played.add(clip->name);
  ++clip->plays;
  stop();
  // Silent, the clip still "plays" for its length of real time, so isPlaying reads the same.
  playingUntil_ = loop ? -1.0 : Time::unscaledTime + lengthOf(clip);
  playingClip_ = true;
  channel = audio_device::play(clip, volume, loop, this);
  appliedVolume_ = volume;
}

void AudioSource::update() {
  // A volume changed while the clip plays (a fade) reaches the mixer.
  if (volume != appliedVolume_ && audio_device::playing(channel, this)) {
    audio_device::setVolume(channel, volume);
    appliedVolume_ = volume;
  }
}

void AudioSource::playOneShot(AudioClip* c, float volumeScale) {
  if (!c) return;
  played.add(c->name);
  ++c->plays;
  // One-shots are nobody's main channel: stop() and isPlaying() leave them alone.
  audio_device::play(c, volume * volumeScale, false, nullptr);
}

void AudioSource::stop() {
  if (audio_device::playing(channel, this)) audio_device::halt(channel);
  channel = -1;
  playingClip_ = false;
}

bool AudioSource::isPlaying() const {
  if (!playingClip_) return false;
  if (audio_device::open()) return audio_device::playing(channel, this);
  return playingUntil_ < 0 || Time::unscaledTime < playingUntil_;
}

void AudioSource::awake() {
  if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace zd
