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

// Peak-normalises to `peak`, fades both ends to silence and converts to 16 bit.
std::vector<std::int16_t> finish(const Buffer& b, float peak);

}  // namespace zd::synth
