#pragma once
// The real match scene in foot-tennis mode, headless, with physics, the UI module and
// optionally the tennis pilot at the controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/main_scene.h"
#include "game/match/game_manager.h"
#include "game/match/match_outcome.h"
#include "game/menus/gameplay.h"
#include "pilot/tennis_pilot.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/bullet_world.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/store/store.h"
#include "platform/ui/ui_module.h"

namespace zd::test {

// Hands the controls to the pilot before the scripted input is sampled, as the game's own
// autoplay does.
class TennisPilotModule : public FrameModule {
 public:
  explicit TennisPilotModule(ScriptedInput& input) : input_(input) {}
  void sampleInput() override {
    if (on) pilot.act(input_);
  }
  bool on = false;
  TennisPilot pilot;

 private:
  ScriptedInput& input_;
};

class TennisScene : public ::testing::Test {
 protected:
  void SetUp() override {
    gameplay::resetSelection();
    rt.setStore(&store);
    rt.setPhysics(std::make_unique<BulletWorld>());
    rt.scenes().registerScene("MainScene", content::mainSceneSteps());
    rt.addModule(&pilot);
    rt.addModule(&input);
    rt.addModule(&ui);
  }
  void TearDown() override { rt.shutdown(); }

  void openLevel(int level) {
    store.setInt("SavedQuest", level);
    store.setInt("Mode", 1);
    store.setInt("levelKey", level);
    rt.scenes().loadScene("MainScene");
    rt.frame(kDt);
    gm = rt.scenes().findComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
  }
  Object* find(const std::string& name) { return rt.scenes().find(name); }
  void frames(int n) { rt.runFrames(n, kDt); }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  // Frames until the won or lost popup shows, or `maxSeconds` of play.
  MatchOutcome playToEnd(double maxSeconds) {
    MatchOutcome o = MatchOutcome::None;
    for (long i = 0; i < static_cast<long>(maxSeconds * 60) && o == MatchOutcome::None; ++i) {
      rt.frame(kDt);
      o = matchOutcome(rt.scenes());
    }
    return o;
  }
  int linesWith(const std::string& text) const {
    int n = 0;
    for (const std::string& l : Log::captured())
      if (l.find(text) != std::string::npos) ++n;
    return n;
  }

  static constexpr float kDt = 1.0f / 60.0f;
  Runtime rt;
  MemoryStore store;
  ScriptedInput input;
  TennisPilotModule pilot{input};
  UiModule ui;
  GameManager* gm = nullptr;
};

}  // namespace zd::test
