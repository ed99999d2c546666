#pragma once
// The game's sounds, made from a few oscillators and envelopes so no sound file ships.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zd::synth {

constexpr int kRate = 44100;

// Samples in a buffer of this length; a clip's length is known before it is made.
constexpr std::size_t framesFor(float seconds) { return static_cast<std::size_t>(seconds * kRate); }

// Mono float buffer, -1..1, built up by the makers below.
struct Buffer {
  std::vector<float> s;
  explicit Buffer(float seconds) : s(framesFor(seconds), 0.0f) {}
};

// A note with a bell-like tone: sine plus soft harmonics, quick attack, exponential decay.
void addBell(Buffer& b, float start, float freq, float length, float gain, float decay);
// A pitched drop (kicks, bounces): sine whose frequency falls from f0 to f1.
void addThump(Buffer& b, float start, float f0, float f1, float length, float gain, float decay);
// Low-passed noise burst, for the scuff of a boot on the ball.
void addNoise(Buffer& b, float start, float length, float gain, float decay, float cutoff,
              unsigned seed);
// A soft square-ish tone (odd harmonics, rolled off) with a slight vibrato.
void addBuzz(Buffer& b, float start, float freq, float length, float gain, float vibrato);

// A crowd: a band of noise in the voice range with slow swells, and `voices` sung tones that
// wander around `pitch`, all under an envelope (attack, hold, release in seconds). `glide`
// bends the voices over the length (+1: an octave up, -0.5: half an octave down).
struct CrowdShape {
  float attack = 0.2f, hold = 1, release = 1;
  float low = 250, high = 1800;  // the noise band, Hz
  float pitch = 220;             // the voices' middle, Hz
  float glide = 0;
  int voices = 12;
  float voiceGain = 0.3f;  // against the noise
  unsigned seed = 1;
};
void addCrowd(Buffer& b, float start, float gain, const CrowdShape& shape);
// A referee's pea whistle: a high tone trilled by the pea, with some breath.
void addWhistle(Buffer& b, float start, float length, float gain);
// A struck metal tube (post, bar): inharmonic partials ringing down at different rates.
void addClang(Buffer& b, float start, float freq, float gain, float decay);

// Peak-normalises to `peak`, fades both ends to silence and converts to 16 bit.
std::vector<std::int16_t> finish(const Buffer& b, float peak);
// The same for a loop: the last `crossfade` seconds are laid over the start so the end runs
// into the start without a seam, and the clip is that much shorter than the buffer.
std::vector<std::int16_t> finishLoop(const Buffer& b, float peak, float crossfade);

}  // namespace zd::synth
