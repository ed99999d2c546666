// The loading screens: the bar that follows a background load, the additive loader, the timed
// menu bar and the load-by-name action.
#include <memory>
#include <string>
#include <vector>

#include "game/menus/load_scene.h"
#include "game/menus/loading_canvas_menu.h"
#include "game/menus/loadingscene.h"
#include "game/menus/loadsync.h"
#include "platform/scene/scene_manager.h"
#include "tests/game/menus/menus_fixture.h"

namespace zd::test {
namespace {

// Builds small scenes from callbacks, runs the headless runtime for a counted number of frames and
// then reads the bar, the open scenes and the log. The callbacks hand raw component pointers to
// the fixture, so a test loads the scene and runs a frame before it touches them. Some loads begin
// with the time scale at 0, to show that the screen sets it to 1 again. barFill() is checked on
// its own, without a runtime.
TEST(LoadingBarTest, ProgressShowsAsAShareOfNinetyPercent) {
  struct Case {
    float progress, bar;
  };
  // Progress is divided by 0.9 and held to 0..1: 0.225 gives 0.25 and 0.45 gives 0.5, while 1
  // would give 1.11 and is cut to 1, and -0.2 is raised to 0.
  for (Case c : {Case{0, 0}, Case{0.45f, 0.5f}, Case{0.225f, 0.25f}, Case{0.9f, 1}, Case{1, 1},
                 Case{-0.2f, 0}, Case{2, 1}}) {
    EXPECT_FLOAT_EQ(loadsync::barFill(c.progress), c.bar) << c.progress;
  }
}

class LoadingTest : public MenusFixture {
 protected:
  void SetUp() override {
    MenusFixture::SetUp();
    // A match scene built in four steps, one per frame.
    std::vector<SceneStep> steps;
    // i is captured by value, so each step keeps its own number after the loop has ended.
    for (int i = 0; i < 4; ++i)
      steps.push_back([i](Scene& s) { s.createObject("Part" + std::to_string(i)); });
    rt.scenes().registerScene("Match", steps);
    rt.scenes().registerScene("Extra", [](Scene& s) { s.createObject("ExtraMarker"); });
    markers({"Menu"});
  }
  UiImage* bar = nullptr;
  loadsync* sync = nullptr;

  void registerLoading(const std::string& target) {
    rt.scenes().registerScene("Loading", [this, target](Scene& s) {
      Object& o = s.createObject("Bar");
      o.addComponent<UiLayer>();
      bar = o.addComponent<UiImage>();
      bar->fillAmount = 0;
      sync = s.createObject("Loader").addComponent<loadsync>();
      sync->levelName = target;
      sync->sliderBar = bar;
    });
  }
};

TEST_F(LoadingTest, TheBarFollowsTheBuildStepsUntilTheMatchReplacesTheScreen) {
  registerLoading("Match");
  Time::timeScale = 0;  // as a match left it
  rt.scenes().loadScene("Loading");
  frames(1);
  EXPECT_EQ(Time::timeScale, 1);
  ASSERT_NE(sync->async, nullptr);
  std::vector<float> seen;
  // The limit of ten frames ends the loop even if the match never opens.
  for (int i = 0; i < 10 && activeScene() == "Loading"; ++i) {
    frames(1);
    // The frame just run may have replaced the Loading scene, and bar belongs to that scene, so it
    // is read only after checking again.
    if (activeScene() == "Loading") seen.push_back(bar->fillAmount);
  }
  const std::vector<float> expected = {0.25f, 0.5f, 0.75f, 1.0f};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << i;
  EXPECT_EQ(activeScene(), "Match");
  EXPECT_EQ(rt.scenes().openScenes().size(), 1u);
}

TEST_F(LoadingTest, ALoadDoneBeforeTheFirstStepLeavesTheBarAlone) {
  registerLoading(loadsync::kNoScene);
  rt.scenes().loadScene("Loading");
  frames(1);
  EXPECT_EQ(sync->async, nullptr);  // the default name loads nothing
  // At a progress of 0.9 an update would write 1, so a bar still at 0.3 proves that nothing was
  // written.
  bar->fillAmount = 0.3f;
  sync->async = std::make_shared<AsyncLoad>();
  sync->async->progress = 0.9f;
  sync->async->isDone = true;
  // Cleared by hand, so the true found below must have been set during the two frames.
  sync->loadScene = false;
  frames(2);
  EXPECT_TRUE(sync->loadScene);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.3f);
  EXPECT_FALSE(sync->hasRunningTasks());
}

TEST_F(LoadingTest, TheAdditiveLoaderKeepsTheOpenSceneAndDropsItsOverlay) {
  rt.scenes().registerScene("Host", [](Scene& s) {
    Object& overlay = s.createObject("Overlay");
    auto* l = s.createObject("Loader").addComponent<loadingscene>();
    l->levelName = "Extra";
    l->loadobj = &overlay;
  });
  rt.scenes().loadScene("Host");
  // One frame is too early for Extra to be done, so the overlay is still up; the three frames
  // after it let the load finish.
  frames(1);
  EXPECT_TRUE(shown(rt.scenes().find("Overlay")));
  frames(3);
  EXPECT_EQ(activeScene(), "Host");
  EXPECT_NE(rt.scenes().findOpen("Extra"), nullptr);
  EXPECT_FALSE(shown(rt.scenes().find("Overlay")));
  EXPECT_EQ(linesWith("Loading complete"), 1);
}

class MenuBarTest : public MenusFixture {
 protected:
  void open(float startFill) {
    rt.scenes().registerScene("Menu", [this, startFill](Scene& s) {
      Object& canvasObj = s.createObject("MainCanvas");
      canvas = canvasObj.addComponent<UiLayer>();
      canvasObj.setActive(false);
      Object& o = s.createObject("Splash");
      o.addComponent<UiLayer>();
      fill = o.addComponent<UiImage>();
      fill->fillAmount = startFill;
      splash = o.addComponent<LoadingCanvasMenu>();
      splash->fillImage = fill;
      splash->MainCanvas = canvas;
    });
    Time::timeScale = 0;
    rt.scenes().loadScene("Menu");
    frames(1);
  }
  UiLayer* canvas = nullptr;
  UiImage* fill = nullptr;
  LoadingCanvasMenu* splash = nullptr;
};

TEST_F(MenuBarTest, AFullBarGivesWayToTheMenuAtOnce) {
  open(1);
  EXPECT_FALSE(shown(&splash->object()));
  EXPECT_TRUE(shown(canvas));
  EXPECT_FLOAT_EQ(fill->fillAmount, 0);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(linesWith("Working MenuLoad"), 1);
}

TEST_F(MenuBarTest, TheBarGrowsByOneFrameEveryTenthOfASecond) {
  // The missing 0.1 takes six steps of 1/60, about 0.6 seconds. After 0.25 seconds two or three
  // steps have been made, giving 0.933 or 0.95, below the 0.96 checked; the further second is more
  // than enough for the rest.
  open(0.9f);
  // At 60 frames per second: 1/60 per step, so six steps to go.
  runSeconds(0.25);
  EXPECT_TRUE(shown(&splash->object()));
  EXPECT_FALSE(shown(canvas));
  EXPECT_GT(fill->fillAmount, 0.9f);
  EXPECT_LT(fill->fillAmount, 0.96f);
  runSeconds(1.0);
  EXPECT_FALSE(shown(&splash->object()));
  EXPECT_TRUE(shown(canvas));
}

TEST_F(MenuBarTest, LoadSceneOpensTheSceneByName) {
  markers({"Other"});
  open(1);
  LoadScene action;
  action.LoadSceneName("Other");
  frames(1);
  EXPECT_EQ(activeScene(), "Other");
}

}  // namespace
}  // namespace zd::test
