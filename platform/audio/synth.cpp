#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace zd::synth {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// 0 -> 1 over `attack` seconds, then exp decay; 1 -> 0 over the last 8 ms of `length`.
float envelope(float t, float length, float attack, float decay) {
  if (t < 0 || t >= length) return 0;
  float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
  float d = decay > 0 ? std::exp(-t / decay) : 1.0f;
  float tail = std::min(1.0f, (length - t) / 0.008f);
  return a * d * tail;
}

template <class F>
void render(Buffer& b, float start, float length, F&& sample) {
  auto first = static_cast<std::size_t>(std::max(0.0f, start) * kRate);
  auto count = static_cast<std::size_t>(length * kRate);
  for (std::size_t i = 0; i < count && first + i < b.s.size(); ++i)
    b.s[first + i] += sample(static_cast<float>(i) / kRate);
}

}  // namespace

void addBell(Buffer& b, float start, float freq, float length, float gain, float decay) {
  render(b, start, length, [=](float t) {
    float e = envelope(t, length, 0.004f, decay);
    float p = kTwoPi * freq * t;
    // The upper partials fade faster, as on a struck bar.
    float tone = std::sin(p) + 0.35f * std::sin(2 * p) * std::exp(-t / (decay * 0.5f)) +
                 0.12f * std::sin(3 * p) * std::exp(-t / (decay * 0.3f));
    return gain * e * tone;
  });
}

void addThump(Buffer& b, float start, float f0, float f1, float length, float gain, float decay) {
  float phase = 0;
  render(b, start, length, [=, &phase](float t) mutable {
    float f = f1 + (f0 - f1) * std::exp(-t / 0.03f);
    phase += kTwoPi * f / kRate;
    return gain * envelope(t, length, 0.002f, decay) * std::sin(phase);
  });
}

void addNoise(Buffer& b, float start, float length, float gain, float decay, float cutoff,
              unsigned seed) {
  unsigned state = seed * 2654435761u + 1;
  float low = 0;
  float k = 1 - std::exp(-kTwoPi * cutoff / kRate);
  render(b, start, length, [=, &state, &low](float t) mutable {
    state = state * 1664525u + 1013904223u;
    float white = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    low += k * (white - low);
    return gain * envelope(t, length, 0.001f, decay) * low;
  });
}

void addBuzz(Buffer& b, float start, float freq, float length, float gain, float vibrato) {
  float phase = 0;
  render(b, start, length, [=, &phase](float t) mutable {
    float f = freq * (1 + vibrato * std::sin(kTwoPi * 5.5f * t));
    phase += kTwoPi * f / kRate;
    float tone = std::sin(phase) + std::sin(3 * phase) / 5 + std::sin(5 * phase) / 14;
    return gain * envelope(t, length, 0.012f, length * 0.9f) * tone;
  });
}

std::vector<std::int16_t> finish(const Buffer& b, float peak) {
  float maxAbs = 0;
  for (float v : b.s) maxAbs = std::max(maxAbs, std::fabs(v));
  float scale = maxAbs > 0 ? peak / maxAbs : 0;
  std::vector<std::int16_t> out(b.s.size());
  // Short fade in (kicks keep their punch), longer fade out.
  const std::size_t fadeIn = std::min<std::size_t>(b.s.size() / 2, kRate / 600);
  const std::size_t fadeOut = std::min<std::size_t>(b.s.size() / 2, kRate / 200);
  for (std::size_t i = 0; i < b.s.size(); ++i) {
    float g = scale;
    if (i < fadeIn) g *= static_cast<float>(i) / fadeIn;
    if (i + fadeOut >= b.s.size()) g *= static_cast<float>(b.s.size() - 1 - i) / fadeOut;
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(b.s[i] * g, -1.0f, 1.0f) * 32767));
  }
  return out;
}

}  // namespace zd::synth
