// Every button clicks, however it is pressed, and only once when its action clicks itself;
// a slider follows a drag and says when it is let go.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio.h"
#include "tests/platform/ui/ui_fixture.h"

namespace zd {
namespace {

class ButtonSound : public test::UiFixture {
 protected:
  // Screen 1000x500: "Quiet" (its action plays nothing) at (100..300, 100..200), "Own" (its
  // action plays the click on its own source) at (400..600, 100..200), "Mute" (no click).
  void build() {
    openScene("S", [&](Scene& s) {
      auto* layer = place<UiLayer>(s, "Canvas", {});
      quiet = place<UiButton>(s, "Quiet", {0.1f, 0.2f, 0.2f, 0.2f}, &layer->object());
      quiet->onClick = [] {};
      own = place<UiButton>(s, "Own", {0.4f, 0.2f, 0.2f, 0.2f}, &layer->object());
      source = own->object().addComponent<AudioSource>();
      own->onClick = [this] { source->playOneShot(AudioClips::get("click"), 0.7f); };
      mute = place<UiButton>(s, "Mute", {0.7f, 0.2f, 0.2f, 0.2f}, &layer->object());
      mute->clickSound = false;
    });
    Audio::effects().clear();
  }
  long uiClicks() const { return Audio::effects().count("click"); }
  UiButton* quiet = nullptr;
  UiButton* own = nullptr;
  UiButton* mute = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(ButtonSound, EveryWayOfPressingClicksOnce) {
  build();
  pressAt(200, 150);  // the pointer
  release();
  EXPECT_EQ(uiClicks(), 1);
  EXPECT_TRUE(Ui::press("Quiet"));  // by name: replays, the pilot
  EXPECT_EQ(uiClicks(), 2);
  input.tapKey(Key::Tab);  // the keys: focus, then Enter
  frames(2);
  ASSERT_TRUE(quiet->focused);
  input.tapKey(Key::Enter);
  frames(2);
  EXPECT_EQ(uiClicks(), 3);

  // A press that slides off the button is no press, and makes no sound.
  pressAt(200, 150);
  moveTo(200, 400);
  release();
  EXPECT_EQ(uiClicks(), 3);
}

TEST_F(ButtonSound, AnActionThatClicksItselfIsNotClickedTwice) {
  build();
  EXPECT_TRUE(Ui::press("Own"));
  pressAt(500, 150);
  release();
  EXPECT_EQ(source->played.count("click"), 2);
  EXPECT_EQ(uiClicks(), 0);
  EXPECT_TRUE(Ui::press("Mute"));
  EXPECT_EQ(uiClicks(), 0);
}

using UiSliderTest = test::UiFixture;

TEST_F(UiSliderTest, FollowsTheDragAndTellsWhenItIsLetGo) {
  std::vector<std::pair<float, bool>> changes;
  UiSlider* slider = nullptr;
  UiImage* fill = nullptr;
  openScene("S", [&](Scene& s) {
    auto* layer = place<UiLayer>(s, "Canvas", {});
    // (200..600, 300..340)
    slider = place<UiSlider>(s, "Slider", {0.2f, 0.6f, 0.4f, 0.08f}, &layer->object());
    fill = place<UiImage>(s, "Fill", {0, 0, 1, 1}, &slider->object());
    slider->fill = fill;
    slider->onChange = [&](float v, bool done) { changes.emplace_back(v, done); };
  });
  pressAt(300, 320);  // a quarter along
  moveTo(500, 320);
  moveTo(900, 320);  // past the end: held at 1
  moveTo(100, 330);  // past the start: 0
  release();
  ASSERT_EQ(changes.size(), 5u);
  EXPECT_FLOAT_EQ(changes[0].first, 0.25f);
  EXPECT_FLOAT_EQ(changes[1].first, 0.75f);
  EXPECT_FLOAT_EQ(changes[2].first, 1.0f);
  EXPECT_FLOAT_EQ(changes[3].first, 0.0f);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(changes[static_cast<std::size_t>(i)].second);
  EXPECT_TRUE(changes[4].second) << "let go";
  EXPECT_FLOAT_EQ(changes[4].first, 0.0f);
  EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);

  // A press that starts beside it moves nothing.
  changes.clear();
  pressAt(700, 320);
  moveTo(400, 320);
  release();
  EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace zd
