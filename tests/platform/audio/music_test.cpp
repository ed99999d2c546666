// Music: which track plays, kept across screens that share it, and the device's music and
// effects volumes under the master.
#include "platform/audio/music.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/audio/audio.h"
#include "support/runtime_fixture.h"

namespace zd {
namespace {

TEST(Music, ALoopAskedForAgainGoesOnAndAStingRestarts) {
  const int before = Music::plays();
  Music::play("menu", true);
  Music::play("menu", true);
  EXPECT_EQ(Music::current(), "menu");
  EXPECT_TRUE(Music::looping());
  EXPECT_EQ(Music::plays(), before + 1);
  Music::play("win", false);
  Music::play("win", false);
  EXPECT_EQ(Music::current(), "win");
  EXPECT_EQ(Music::plays(), before + 3);
  Music::play("menu", true);
  EXPECT_EQ(Music::plays(), before + 4) << "back from a sting, the loop starts again";
  Music::play("no such track", true);
  EXPECT_EQ(Music::current(), "") << "an unknown track stops the music";
  Music::play("menu", true);
  Music::stop();
  EXPECT_EQ(Music::current(), "");
}

class MusicCues : public test::RuntimeFixture {
 protected:
  void cue(const char* scene, const char* track) {
    openScene(scene, [track](Scene& s) {
      s.createObject("Music").addComponent<MusicCue>()->track = track;
    });
  }
};

TEST_F(MusicCues, ScreensSharingATrackKeepItGoingAndTheMatchFadesItOut) {
  const int before = Music::plays();
  cue("Menu", "menu");
  cue("Levels", "menu");
  EXPECT_EQ(Music::current(), "menu");
  EXPECT_EQ(Music::plays(), before + 1);
  cue("Match", "");
  EXPECT_EQ(Music::current(), "");
  cue("Menu", "menu");
  EXPECT_EQ(Music::plays(), before + 2);
}

// The disk driver is a device that plays into a file: the music is loaded and played for
// real, and the mixer's own volumes show how the settings combine.
TEST(MusicDevice, VolumesCombineUnderTheMasterAndMuteSilencesBoth) {
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("zandrivo-music-" + std::to_string(::getpid()));
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  Audio::init(false);
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  ASSERT_FALSE(Audio::silent());
  EXPECT_FALSE(Music::soundFont().empty()) << "timgm6mb-soundfont is one of the packages";
  Music::play("menu", true);
  Audio::setMasterVolume(0.5f);
  Audio::setMusicVolume(0.5f);
  Audio::setEffectsVolume(1);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 2);
  Audio::setEffectsVolume(0.25f);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME / 8);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4) << "effects leave the music alone";
  Audio::setMuted(true);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
  Audio::setMuted(false);
  Audio::setMasterVolume(1);
  Audio::setMusicVolume(1);
  Audio::setEffectsVolume(1);
  Audio::shutdown();  // waits for the loader, frees what it loaded
  EXPECT_EQ(Music::current(), "menu") << "the choice outlives the device";
  Music::stop();
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace zd
