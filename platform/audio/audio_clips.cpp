#include <map>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace zd {

namespace {

using synth::Buffer;

// Peaks stay well under full scale so a kick over a jingle does not clip in the mixer.
AudioClip make(const char* name, const Buffer& b, float peak) {
  AudioClip c;
  c.name = name;
  c.sampleRate = synth::kRate;
  c.samples = synth::finish(b, peak);
  return c;
}

// Note frequencies used by the jingles.
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.5f, E6 = 1318.5f, G6 = 1568.0f,
                A4 = 440.0f, G4 = 392.0f, Fs4 = 369.99f, F4 = 349.23f, E4 = 329.63f;

std::map<std::string, AudioClip> build() {
  std::map<std::string, AudioClip> clips;
  auto add = [&](AudioClip c) { clips.emplace(c.name, std::move(c)); };

  {  // a gentle pass: a low thump and a little scuff
    Buffer b(0.22f);
    synth::addThump(b, 0, 150, 55, 0.22f, 1.0f, 0.07f);
    synth::addNoise(b, 0, 0.05f, 0.25f, 0.012f, 2500, 1);
    add(make("kickSoft", b, 0.45f));
  }
  {  // a full strike: higher start, more leather, a longer body
    Buffer b(0.32f);
    synth::addThump(b, 0, 240, 48, 0.32f, 1.0f, 0.1f);
    synth::addNoise(b, 0, 0.08f, 0.5f, 0.018f, 4000, 2);
    add(make("kickHard", b, 0.65f));
  }
  {  // a light touch on the screen or the ball
    Buffer b(0.09f);
    synth::addBell(b, 0, 1400, 0.09f, 0.6f, 0.018f);
    synth::addThump(b, 0, 500, 300, 0.06f, 0.5f, 0.015f);
    add(make("tap", b, 0.38f));
  }
  {  // rising major arpeggio that rings out
    Buffer b(1.15f);
    const float notes[] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) synth::addBell(b, i * 0.11f, notes[i], 0.5f, 0.8f, 0.2f);
    synth::addBell(b, 0.44f, E6, 0.7f, 0.45f, 0.3f);
    synth::addBell(b, 0.44f, G6, 0.7f, 0.3f, 0.3f);
    synth::addBell(b, 0.44f, C6, 0.7f, 0.6f, 0.35f);
    add(make("win", b, 0.55f));
  }
  {  // falling "wah wah wah wahhh"
    Buffer b(1.35f);
    const float notes[] = {G4, Fs4, F4};
    for (int i = 0; i < 3; ++i) synth::addBuzz(b, i * 0.26f, notes[i], 0.24f, 0.5f, 0.004f);
    synth::addBuzz(b, 0.78f, E4, 0.56f, 0.55f, 0.012f);
    add(make("lose", b, 0.38f));
  }
  {  // two quick rising dings
    Buffer b(0.5f);
    synth::addBell(b, 0, E5 * 2, 0.18f, 0.7f, 0.08f);
    synth::addBell(b, 0.09f, A4 * 4, 0.4f, 0.8f, 0.15f);
    add(make("right", b, 0.48f));
  }
  {  // two low falling buzzes
    Buffer b(0.45f);
    synth::addBuzz(b, 0, A4 / 2, 0.18f, 0.6f, 0.0f);
    synth::addBuzz(b, 0.2f, 185.0f, 0.24f, 0.6f, 0.0f);
    add(make("wrong", b, 0.36f));
  }
  {  // ball on the ground: a short hollow drop
    Buffer b(0.16f);
    synth::addThump(b, 0, 320, 110, 0.16f, 1.0f, 0.045f);
    synth::addNoise(b, 0, 0.03f, 0.15f, 0.008f, 1800, 3);
    add(make("bounce", b, 0.5f));
  }
  {  // menu button
    Buffer b(0.06f);
    synth::addBell(b, 0, 2000, 0.05f, 0.5f, 0.01f);
    synth::addThump(b, 0, 900, 600, 0.04f, 0.5f, 0.01f);
    add(make("click", b, 0.34f));
  }
  return clips;
}

}  // namespace

// Built once, on first use, and kept for the whole program (chunks point into them).
std::map<std::string, AudioClip>& allClips() {
  static std::map<std::string, AudioClip> clips = build();
  return clips;
}

AudioClip* AudioClips::get(const std::string& name) {
  auto& clips = allClips();
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : &it->second;
}

}  // namespace zd
