#include <map>

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"

namespace zd {

namespace {

using synth::Buffer;

// Note frequencies used by the jingles.
constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.5f, E6 = 1318.5f, G6 = 1568.0f,
                A4 = 440.0f, G4 = 392.0f, Fs4 = 369.99f, F4 = 349.23f, E4 = 329.63f;

// How a clip is made: its length and peak are known without making it.
struct Recipe {
  const char* name;
  float seconds;
  float peak;  // well under full scale so a kick over a jingle does not clip in the mixer
  void (*fill)(Buffer&);
  float loopCrossfade = 0;  // > 0: a loop, this much of its end laid over its start
};

constexpr float kCrowdBedSeconds = 6.0f, kCrowdBedCrossfade = 1.2f;

const Recipe kRecipes[] = {
    {"kickSoft", 0.22f, 0.45f,
     [](Buffer& b) {  // a gentle pass: a low thump and a little scuff
       synth::addThump(b, 0, 150, 55, 0.22f, 1.0f, 0.07f);
       synth::addNoise(b, 0, 0.05f, 0.25f, 0.012f, 2500, 1);
     }},
    {"kickHard", 0.32f, 0.65f,
     [](Buffer& b) {  // a full strike: higher start, more leather, a longer body
       synth::addThump(b, 0, 240, 48, 0.32f, 1.0f, 0.1f);
       synth::addNoise(b, 0, 0.08f, 0.5f, 0.018f, 4000, 2);
     }},
    {"tap", 0.09f, 0.38f,
     [](Buffer& b) {  // a light touch on the screen or the ball
       synth::addBell(b, 0, 1400, 0.09f, 0.6f, 0.018f);
       synth::addThump(b, 0, 500, 300, 0.06f, 0.5f, 0.015f);
     }},
    {"win", 1.15f, 0.55f,
     [](Buffer& b) {  // rising major arpeggio that rings out
       const float notes[] = {C5, E5, G5, C6};
       for (int i = 0; i < 4; ++i) synth::addBell(b, i * 0.11f, notes[i], 0.5f, 0.8f, 0.2f);
       synth::addBell(b, 0.44f, E6, 0.7f, 0.45f, 0.3f);
       synth::addBell(b, 0.44f, G6, 0.7f, 0.3f, 0.3f);
       synth::addBell(b, 0.44f, C6, 0.7f, 0.6f, 0.35f);
     }},
    {"lose", 1.35f, 0.38f,
     [](Buffer& b) {  // falling "wah wah wah wahhh"
       const float notes[] = {G4, Fs4, F4};
       for (int i = 0; i < 3; ++i) synth::addBuzz(b, i * 0.26f, notes[i], 0.24f, 0.5f, 0.004f);
       synth::addBuzz(b, 0.78f, E4, 0.56f, 0.55f, 0.012f);
     }},
    {"right", 0.5f, 0.48f,
     [](Buffer& b) {  // two quick rising dings
       synth::addBell(b, 0, E5 * 2, 0.18f, 0.7f, 0.08f);
       synth::addBell(b, 0.09f, A4 * 4, 0.4f, 0.8f, 0.15f);
     }},
    {"wrong", 0.45f, 0.36f,
     [](Buffer& b) {  // two low falling buzzes
       synth::addBuzz(b, 0, A4 / 2, 0.18f, 0.6f, 0.0f);
       synth::addBuzz(b, 0.2f, 185.0f, 0.24f, 0.6f, 0.0f);
     }},
    {"bounce", 0.16f, 0.5f,
     [](Buffer& b) {  // ball on the ground: a short hollow drop
       synth::addThump(b, 0, 320, 110, 0.16f, 1.0f, 0.045f);
       synth::addNoise(b, 0, 0.03f, 0.15f, 0.008f, 1800, 3);
     }},
    {"click", 0.06f, 0.34f,
     [](Buffer& b) {  // menu button
       synth::addBell(b, 0, 2000, 0.05f, 0.5f, 0.01f);
       synth::addThump(b, 0, 900, 600, 0.04f, 0.5f, 0.01f);
     }},
    {"crowdBed", kCrowdBedSeconds, 0.5f,
     [](Buffer& b) {  // a full stand murmuring: the match's bed, looped
       synth::CrowdShape c;
       c.attack = 0.01f;
       c.hold = kCrowdBedSeconds;
       c.release = 0.01f;
       c.low = 200;
       c.high = 1500;
       c.pitch = 210;
       c.voices = 10;
       c.voiceGain = 0.22f;
       c.seed = 11;
       synth::addCrowd(b, 0, 1.0f, c);
     },
     kCrowdBedCrossfade},
    {"cheer", 3.6f, 0.6f,
     [](Buffer& b) {  // a goal: the stand erupts, voices rising, then settles
       synth::CrowdShape c;
       c.attack = 0.25f;
       c.hold = 1.2f;
       c.release = 2.1f;
       c.low = 400;
       c.high = 3200;
       c.pitch = 330;
       c.glide = 0.35f;
       c.voices = 16;
       c.voiceGain = 0.45f;
       c.seed = 23;
       synth::addCrowd(b, 0, 1.0f, c);
     }},
    {"groan", 2.4f, 0.5f,
     [](Buffer& b) {  // a miss: a long falling "ohhh"
       synth::CrowdShape c;
       c.attack = 0.18f;
       c.hold = 0.5f;
       c.release = 1.7f;
       c.low = 180;
       c.high = 1100;
       c.pitch = 260;
       c.glide = -0.6f;
       c.voices = 12;
       c.voiceGain = 0.6f;
       c.seed = 37;
       synth::addCrowd(b, 0, 1.0f, c);
     }},
    {"whistleStart", 0.75f, 0.42f,
     [](Buffer& b) {  // one long blast: play
       synth::addWhistle(b, 0.0f, 0.72f, 1.0f);
     }},
    {"whistleEnd", 1.9f, 0.42f,
     [](Buffer& b) {  // two short and one long: the end of the match
       synth::addWhistle(b, 0.0f, 0.26f, 1.0f);
       synth::addWhistle(b, 0.38f, 0.26f, 1.0f);
       synth::addWhistle(b, 0.78f, 1.08f, 1.0f);
     }},
    {"post", 1.1f, 0.55f,
     [](Buffer& b) {  // the ball on the post or the bar: a ringing clang
       synth::addThump(b, 0, 260, 90, 0.08f, 0.8f, 0.03f);
       synth::addClang(b, 0, 560, 0.7f, 0.21f);
     }},
    {"net", 0.5f, 0.42f,
     [](Buffer& b) {  // the ball in the net: a soft thud and a rustle of cord
       synth::addThump(b, 0, 140, 70, 0.12f, 0.6f, 0.05f);
       synth::addNoise(b, 0, 0.48f, 0.8f, 0.12f, 5200, 5);
       synth::addNoise(b, 0.03f, 0.3f, -0.6f, 0.08f, 900, 6);
     }},
};

AudioClip clipOf(const Recipe& r) {
  AudioClip c;
  c.name = r.name;
  c.sampleRate = synth::kRate;
  c.frames = synth::framesFor(r.seconds) - synth::framesFor(r.loopCrossfade);
  c.make = [r] {
    Buffer b(r.seconds);
    r.fill(b);
    return r.loopCrossfade > 0 ? synth::finishLoop(b, r.peak, r.loopCrossfade)
                               : synth::finish(b, r.peak);
  };
  return c;
}

std::map<std::string, AudioClip> build() {
  std::map<std::string, AudioClip> clips;
  for (const Recipe& r : kRecipes) clips.emplace(r.name, clipOf(r));
  return clips;
}

}  // namespace

const std::vector<std::int16_t>& AudioClip::samples() {
  if (!made_) {
    made_ = true;
    if (make) samples_ = make();
    frames = samples_.size();
  }
  return samples_;
}

// Listed once, on first use, and kept for the whole program (chunks point into them).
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
