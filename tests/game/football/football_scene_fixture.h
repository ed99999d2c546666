#pragma once
// The real match scene with the football set, headless: Bullet, a memory store, the UI module
// and scripted input, optionally played by the football pilot.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/registry.h"
#include "game/football/shoot.h"
#include "game/football/triggerpannel.h"
#include "game/match/game_manager.h"
#include "game/match/match_outcome.h"
#include "game/progress/progress.h"
#include "pilot/football_pilot.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/scripted_input.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/goalkeeper.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_module.h"
#include "support/class_wide.h"

namespace zd::test {

class FootballScene : public ::testing::Test {
 protected:
  struct PilotModule : FrameModule {
    FootballPilot pilot;
    ScriptedInput* input = nullptr;
    bool on = false;
    void sampleInput() override {
      if (on) pilot.act(*input);
    }
  };

  void SetUp() override {
    rt.setStore(&store);
    rt.setPhysics(std::make_unique<BulletWorld>());
    content::registerScenes(rt.scenes());
    pilot.input = &input;
    rt.addModule(&pilot);
    rt.addModule(&input);
    rt.addModule(&ui);
  }
  void TearDown() override { rt.shutdown(); }
  static void resetClassWide() { test::resetClassWide(); }

  // Opens "MainScene" on a football level; the first frame runs the set-up.
  void openLevel(int level) {
    store.setInt("SavedQuest", 20);
    ASSERT_TRUE(progress::chooseLevel(level));
    rt.scenes().loadScene("MainScene");
    rt.frame(kDt);
    gm = rt.scenes().findComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
  }
  void confirmStart() {
    ASSERT_TRUE(Ui::press("StartButton"));
    rt.frame(kDt);
  }
  Object* find(const std::string& name) { return rt.scenes().find(name); }
  // Frames until the match shows its end, or `maxSeconds` of real frame time passed.
  MatchOutcome playToEnd(double maxSeconds) {
    for (long i = 0; i < static_cast<long>(maxSeconds / kDt); ++i) {
      rt.frame(kDt);
      MatchOutcome o = matchOutcome(rt.scenes());
      if (o != MatchOutcome::None) return o;
    }
    return MatchOutcome::None;
  }
  void frames(int n) { rt.runFrames(n, kDt); }
  // A flick from the ball towards the world point `aim`, as a finger would do it.
  void flickAt(Vec3 aim, float upPixels = 260) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vec3 to = cam->worldToScreenPoint(aim);
    input.press({to.x, to.y - upPixels});
    frames(1);
    input.press({to.x, to.y});
    frames(1);
    input.release();
    frames(1);
  }
  // Frames until the ball is back on the spot for the next turn.
  bool nextTurn(int maxFrames = 600) {
    const std::string reset = "<color=#c3ff55>Reset Ball Pos, x = 0, z = -24</color>";
    int before = linesWith(reset);
    for (int i = 0; i < maxFrames; ++i) {
      frames(1);
      if (linesWith(reset) > before) {
        frames(2);
        return true;
      }
    }
    return false;
  }
  int score() const { return std::stoi(gm->football.score->text); }
  int linesWith(const std::string& line) const {
    int n = 0;
    for (const std::string& l : Log::captured()) n += l == line ? 1 : 0;
    return n;
  }

  static constexpr float kDt = 1.0f / 60.0f;
  Runtime rt;
  MemoryStore store;
  ScriptedInput input;
  UiModule ui;
  PilotModule pilot;
  GameManager* gm = nullptr;
};

}  // namespace zd::test
