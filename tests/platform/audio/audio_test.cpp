// The synthesised clips are there and audible, sources remember what they played, and the
// game stays silent (not stuck) without a sound device.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "support/runtime_fixture.h"

namespace zd {
namespace {

struct ClipCase {
  const char* name;
  double maxSeconds;
  bool loop;  // played round and round: its end must run into its start
};
const ClipCase kClips[] = {
    {"kickSoft", 1.6, false},     {"kickHard", 1.6, false},   {"tap", 1.6, false},
    {"win", 1.6, false},          {"lose", 1.6, false},       {"right", 1.6, false},
    {"wrong", 1.6, false},        {"bounce", 1.6, false},     {"click", 1.6, false},
    {"cheer", 4, false},          {"groan", 3, false},        {"whistleStart", 1, false},
    {"whistleEnd", 2.5, false},   {"post", 1.6, false},       {"net", 1, false},
    {"crowdBed", 10, true},
};

TEST(AudioClips, EveryClipIsShortAudibleAndStartsAndEndsAtRest) {
  for (const ClipCase& k : kClips) {
    SCOPED_TRACE(k.name);
    AudioClip* c = AudioClips::get(k.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, k.name);
    ASSERT_GT(c->sampleRate, 0);
    // The length given before the clip is made is the length it has once made.
    const double announced = c->seconds();
    const std::vector<std::int16_t>& samples = c->samples();
    EXPECT_EQ(samples.size(), c->frames);
    EXPECT_DOUBLE_EQ(c->seconds(), announced);
    const double seconds = static_cast<double>(samples.size()) / c->sampleRate;
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, k.maxSeconds);
    double sum = 0;
    int peak = 0, steepest = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const int s = samples[i];
      sum += static_cast<double>(s) * s;
      peak = std::max(peak, std::abs(s));
      if (i > 0) steepest = std::max(steepest, std::abs(s - samples[i - 1]));
    }
    const double rms = std::sqrt(sum / samples.size());
    EXPECT_GT(rms, 600) << "too quiet to hear";
    EXPECT_LT(peak, 32000) << "clipped";
    if (k.loop) {
      // Round the loop, the last sample runs into the first like any two neighbours do.
      EXPECT_LE(std::abs(samples.back() - samples.front()), steepest) << "a seam is heard";
      EXPECT_GT(std::abs(samples.front()) + std::abs(samples.back()), 0) << "faded out, not looped";
    } else {
      // A jump at either end is heard as a click.
      EXPECT_LT(std::abs(samples.front()), 200);
      EXPECT_LT(std::abs(samples.back()), 200);
    }
  }
  EXPECT_EQ(AudioClips::get("nope"), nullptr);
  EXPECT_NE(AudioClips::get("win")->samples(), AudioClips::get("lose")->samples());
}

// Headless start-up must not pay for synthesis: a silent source plays for the clip's length
// without its samples ever being made.
TEST(AudioClips, SilentPlayNeverMakesTheSamples) {
  int made = 0;
  AudioClip clip;
  clip.name = "probe";
  clip.frames = 44100 / 2;
  clip.make = [&] {
    ++made;
    return std::vector<std::int16_t>(44100 / 2, 1000);
  };
  Audio::init(true);
  AudioSource src;
  src.clip = &clip;
  src.play();
  src.playOneShot(&clip);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_DOUBLE_EQ(clip.seconds(), 0.5);
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(clip.made());
  EXPECT_EQ(clip.samples().size(), 44100u / 2);
  clip.samples();
  EXPECT_EQ(made, 1) << "made once, then kept";
  Audio::shutdown();
}

class AudioSources : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    Audio::init(true);
  }
  void TearDown() override {
    RuntimeFixture::TearDown();
    Audio::shutdown();
  }
};

TEST_F(AudioSources, SourcesRecordAndPlayForTheClipLengthWhenSilent) {
  AudioSource* src = nullptr;
  AudioSource* onAwake = nullptr;
  openScene("S", [&](Scene& s) {
    src = s.createObject("Sfx").addComponent<AudioSource>();
    src->clip = AudioClips::get("win");
    onAwake = s.createObject("Music").addComponent<AudioSource>();
    onAwake->clip = AudioClips::get("tap");
    onAwake->playOnAwake = true;
  });
  EXPECT_TRUE(Audio::silent());
  EXPECT_EQ(onAwake->played, (std::vector<std::string>{"tap"}));
  EXPECT_FALSE(src->isPlaying());

  src->play();
  src->playOneShot(AudioClips::get("kickHard"), 0.5f);
  src->playOneShot(nullptr);
  src->play();  // restarts
  EXPECT_EQ(src->played, (std::vector<std::string>{"win", "kickHard", "win"}));
  EXPECT_TRUE(src->isPlaying());

  const double length = src->clip->seconds();
  frames(static_cast<int>(length * 60) - 3);
  EXPECT_TRUE(src->isPlaying());
  frames(6);
  EXPECT_FALSE(src->isPlaying());

  src->loop = true;
  src->play();
  frames(200);
  EXPECT_TRUE(src->isPlaying()) << "a loop plays on";
  src->object().setActive(false);
  EXPECT_FALSE(src->isPlaying()) << "switching the object off stops it";
  src->object().setActive(true);
  src->play();
  src->stop();
  EXPECT_FALSE(src->isPlaying());

  AudioSource empty;
  empty.play();
  EXPECT_TRUE(empty.played.empty());
  EXPECT_FALSE(empty.isPlaying());
}

TEST_F(AudioSources, VolumeAndMuteAreKeptInEitherMode) {
  Audio::setMasterVolume(1.7f);
  EXPECT_FLOAT_EQ(Audio::masterVolume(), 1.0f);
  Audio::setMasterVolume(0.25f);
  EXPECT_FLOAT_EQ(Audio::masterVolume(), 0.25f);
  Audio::setMuted(true);
  EXPECT_TRUE(Audio::muted());
  Audio::setMuted(false);
  Audio::setMasterVolume(1);
  EXPECT_FALSE(Audio::muted());
}

TEST(AudioDevice, DummyDriverLeavesTheGameSilentAndWorking) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Audio::init(false);
  EXPECT_TRUE(Audio::silent());
  AudioSource src;
  src.clip = AudioClips::get("click");
  src.play();
  EXPECT_EQ(src.played, (std::vector<std::string>{"click"}));
  Audio::shutdown();
  Audio::init(false);  // twice in a row is fine too
  Audio::shutdown();
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace zd
