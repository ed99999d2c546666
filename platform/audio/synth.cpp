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

namespace {

// A small generator of its own per maker, so a clip is the same on every run.
struct Noise {
  unsigned state;
  explicit Noise(unsigned seed) : state(seed * 2654435761u + 1) {}
  float white() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
  float uniform(float lo, float hi) { return lo + (hi - lo) * (white() * 0.5f + 0.5f); }
};

float onePole(float cutoff) { return 1 - std::exp(-kTwoPi * cutoff / kRate); }

float arEnvelope(float t, float attack, float hold, float release) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  if (t < attack + hold) return 1;
  const float r = t - attack - hold;
  return r < release ? 1 - r / release : 0;
}

}  // namespace

void addCrowd(Buffer& b, float start, float gain, const CrowdShape& c) {
  const float length = c.attack + c.hold + c.release;
  Noise n(c.seed);
  // Slow swells of the murmur: a few sines of random rate and phase.
  float swellRate[4], swellPhase[4];
  for (int i = 0; i < 4; ++i) {
    swellRate[i] = n.uniform(0.15f, 1.6f);
    swellPhase[i] = n.uniform(0, kTwoPi);
  }
  // Each voice is a turning phasor; its pitch and loudness change only every kBlock samples,
  // which is far too fast to hear and keeps a few seconds of a full stand cheap to make.
  struct Voice {
    float base, vibRate, vibDepth, onset, wobbleRate, wobblePhase;
    float re = 1, im = 0;    // the phasor
    float cosD = 1, sinD = 0;  // its turn per sample
    float level = 0;
  };
  std::vector<Voice> voices(static_cast<std::size_t>(std::max(0, c.voices)));
  for (Voice& v : voices) {
    v.base = c.pitch * n.uniform(0.7f, 1.45f);
    v.vibRate = n.uniform(4.0f, 7.0f);
    v.vibDepth = n.uniform(0.01f, 0.03f);
    v.onset = n.uniform(0, std::min(0.4f, c.attack + 0.2f));
    v.wobbleRate = n.uniform(0.3f, 1.2f);
    v.wobblePhase = n.uniform(0, kTwoPi);
    const float p0 = n.uniform(0, kTwoPi);
    v.re = std::cos(p0);
    v.im = std::sin(p0);
  }
  const float voiceNorm = voices.empty() ? 0 : 1 / std::sqrt(static_cast<float>(voices.size()));
  constexpr int kBlock = 64;
  const float kLow = onePole(c.low), kHigh = onePole(c.high);
  float lowState = 0, highState = 0, swell = 0.75f;
  int sample = 0;
  render(b, start, length, [&](float t) mutable {
    if (sample++ % kBlock == 0) {
      swell = 0.75f;
      for (int i = 0; i < 4; ++i)
        swell += 0.08f * std::sin(kTwoPi * swellRate[i] * t + swellPhase[i]);
      const float bend = std::exp2(c.glide * (t / length));
      for (Voice& v : voices) {
        const float f = v.base * bend * (1 + v.vibDepth * std::sin(kTwoPi * v.vibRate * t));
        const float d = kTwoPi * f / kRate;
        v.cosD = std::cos(d);
        v.sinD = std::sin(d);
        // Each voice comes and goes on its own, so the sound never settles into a chord.
        const float wobble = 0.5f + 0.5f * std::sin(kTwoPi * v.wobbleRate * t + v.wobblePhase);
        v.level = t < v.onset ? 0 : std::min(1.0f, (t - v.onset) / 0.15f) * wobble;
        const float r = 1 / std::sqrt(v.re * v.re + v.im * v.im);  // keep it on the circle
        v.re *= r;
        v.im *= r;
      }
    }
    const float w = n.white();
    highState += kHigh * (w - highState);
    lowState += kLow * (w - lowState);
    const float band = highState - lowState;
    float sung = 0;
    for (Voice& v : voices) {
      const float re = v.re * v.cosD - v.im * v.sinD;
      v.im = v.re * v.sinD + v.im * v.cosD;
      v.re = re;
      sung += v.level * (v.im + 0.6f * v.im * v.re);  // sin p + 0.3 sin 2p
    }
    const float e = arEnvelope(t, c.attack, c.hold, c.release);
    return gain * e * (swell * band * 3.0f + c.voiceGain * voiceNorm * sung);
  });
}

void addWhistle(Buffer& b, float start, float length, float gain) {
  Noise n(7);
  float phase = 0, breath = 0;
  const float kBreath = onePole(6000);
  render(b, start, length, [&](float t) mutable {
    // The pea rattles the pitch and the loudness some 30 times a second.
    const float trill = std::sin(kTwoPi * 31.0f * t);
    const float f = 2900.0f + 140.0f * trill;
    phase += kTwoPi * f / kRate;
    if (phase > kTwoPi) phase -= kTwoPi;
    const float w = n.white();
    breath += kBreath * (w - breath);
    const float body = (std::sin(phase) + 0.12f * std::sin(2 * phase)) * (0.78f + 0.22f * trill);
    const float e = std::min(1.0f, t / 0.02f) * std::min(1.0f, (length - t) / 0.05f);
    return gain * e * (body + 0.25f * (w - breath));
  });
}

void addClang(Buffer& b, float start, float freq, float gain, float decay) {
  // A free tube's partials: far from harmonic, the higher ones dying sooner.
  const float ratio[] = {1.0f, 2.76f, 5.40f, 8.93f};
  const float level[] = {1.0f, 0.6f, 0.35f, 0.2f};
  const float length = decay * 5;
  render(b, start, length, [=](float t) {
    float v = 0;
    for (int i = 0; i < 4; ++i)
      v += level[i] * std::exp(-t * (1 + i) / decay) * std::sin(kTwoPi * freq * ratio[i] * t);
    return gain * std::min(1.0f, t / 0.001f) * v;
  });
}

std::vector<std::int16_t> finishLoop(const Buffer& b, float peak, float crossfade) {
  const std::size_t overlap = std::min(b.s.size() / 2, framesFor(crossfade));
  const std::size_t n = b.s.size() - overlap;
  std::vector<float> mixed(b.s.begin(), b.s.begin() + static_cast<std::ptrdiff_t>(n));
  // The tail fades out over the head while the head fades in: equal power, no seam.
  for (std::size_t i = 0; i < overlap; ++i) {
    const float x = static_cast<float>(i) / static_cast<float>(overlap);
    mixed[i] = mixed[i] * std::sin(x * kTwoPi / 4) + b.s[n + i] * std::cos(x * kTwoPi / 4);
  }
  float maxAbs = 0;
  for (float v : mixed) maxAbs = std::max(maxAbs, std::fabs(v));
  const float scale = maxAbs > 0 ? peak / maxAbs : 0;
  std::vector<std::int16_t> out(n);
  for (std::size_t i = 0; i < n; ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mixed[i] * scale, -1.0f, 1.0f) * 32767));
  return out;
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
