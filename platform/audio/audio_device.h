#pragma once
// What Audio and AudioSource share: the clip table and the mixer channels' owners.
#include <map>
#include <string>

#include "platform/audio/audio.h"

namespace zd {

std::map<std::string, AudioClip>& allClips();

namespace audio_device {
bool open();  // a real device is playing
// Plays the clip's chunk on a free channel at this volume (0..1, before master); -1 if none.
int play(AudioClip* clip, float volume, bool loop, AudioSource* owner);
void halt(int channel);
void setVolume(int channel, float volume);
bool playing(int channel, const AudioSource* owner);
void forget(const AudioSource* owner);
}  // namespace audio_device

// The music's side of the device (music.cpp).
namespace music_device {
void opened();                 // the device is open: the track asked for meanwhile starts
void closing();                // halts and frees every loaded track
void applyVolume(float level);  // master times music, 0 when muted
}  // namespace music_device

}  // namespace zd
