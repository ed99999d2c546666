#pragma once
// A headless match put together the way the app does it (app/game_app.cpp): a store with every
// level unlocked (in memory, or the progress file in a fresh directory as the game keeps it), Bullet, the game's scenes, the pilot, the scripted pointer, the UI
// module and the offline ads, the level chosen and "MainScene" loaded. Frames run at a fixed
// 1/60 s until the won or lost popup shows. The modules and the physics are wrapped so their
// share of a frame can be read off afterwards.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench/support/clocks.h"
#include "content/registry.h"
#include "game/football/shoot.h"
#include "game/football/triggerpannel.h"
#include "game/match/game_manager.h"
#include "game/match/match_outcome.h"
#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "pilot/pilot.h"
#include "pilot/pilot_random.h"
#include "platform/ads/offline_ads.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/scripted_input.h"
#include "platform/kick/goalkeeper.h"
#include "platform/physics/bullet_world.h"
#include "platform/scene/runtime.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "platform/ui/ui_module.h"

namespace zd::bench {

// Time spent inside one module, summed over the frames.
class TimedModule : public FrameModule {
 public:
  explicit TimedModule(FrameModule& inner) : inner_(inner) {}
  void sampleInput() override {
    timed([this] { inner_.sampleInput(); });
  }
  void draw() override {
    timed([this] { inner_.draw(); });
  }
  void endFrame() override {
    timed([this] { inner_.endFrame(); });
  }
  void sceneChanged() override {
    timed([this] { inner_.sceneChanged(); });
  }
  std::int64_t ns = 0;

 private:
  template <class F>
  void timed(F f) {
    std::int64_t t0 = wallNs();
    f();
    ns += wallNs() - t0;
  }
  FrameModule& inner_;
};

// Our physics layer with its step timed; `before`/`after` see every step (the recorder of the
// bare-world bench hangs on them). The runtime delivers a step's events right after the step,
// so one clock read before the step and one after the delivery time both: two reads a step
// where a pair around each call made four, on the cheaper step clock.
class TimedWorld : public BulletWorld {
 public:
  TimedWorld() { nsPerTick_ = nsPerStepTick(); }
  void step(float dt) override {
    if (before) before(dt);
    ++steps;
    if (timing) stepStart_ = stepTicks();
    BulletWorld::step(dt);
    if (after) after(dt);  // only the recording pass sets it, and reads no times
  }
  void deliverEvents() override {
    BulletWorld::deliverEvents();
    if (timing) ns += static_cast<double>(stepTicks() - stepStart_) * nsPerTick_;
  }
  bool timing = true;  // off: no clock reads in the frame
  double ns = 0;
  long steps = 0;
  std::function<void(float)> before, after;

 private:
  std::uint64_t stepStart_ = 0;
  double nsPerTick_ = 1;
};

// Class-wide game state back to what a fresh process starts with, so matches can follow one
// another in one bench process.
inline void resetGameStatics() {
  Time::reset();
  Input::reset();
  GameManager::resetStatics();
  Shoot::resetStatics();
  triggerpannel::resetStatics();
  GoalkeeperLevel::reset();
}

inline void initAudioOnce() {
  static bool done = [] {
    Audio::init(true);  // headless: silent, as the app runs it
    return true;
  }();
  (void)done;
}

struct MatchOptions {
  int level = 5;
  std::uint64_t seed = 1;
  bool pilot = true;
  long maxFrames = 4L * 3600 * 60;  // the app's headless safety limit
  float dt = 1.0f / 60.0f;
  // Off: the modules and physics run unwrapped, so the frame reads no clock of ours.
  bool timers = true;
  // The progress file on disk, as a player's game saves it, instead of memory.
  bool diskStore = false;
};

class MatchRun {
 public:
  explicit MatchRun(const MatchOptions& o) : options_(o), pilot_(scripted_) {
    initAudioOnce();
    resetGameStatics();
    Random::seed(o.seed);
    PilotRandom::seed(o.seed);
    if (o.diskStore) {
      char dir[] = "/tmp/zd-bench-store.XXXXXX";
      if (mkdtemp(dir)) {
        storeDir_.path = dir;
        store_ = SqliteStore::open(storeDir_.path);
      }
    }
    if (!store_) store_ = std::make_unique<MemoryStore>();
    store_->setInt(progress::kSavedQuest, 20);
    store_->flush();
    rt_.setStore(store_.get());
    auto world = std::make_unique<TimedWorld>();
    world_ = world.get();
    rt_.setPhysics(std::move(world));
    content::registerScenes(rt_.scenes());
    ok_ = progress::chooseLevel(o.level);
    Screen::width = 1280;
    Screen::height = 720;
    OfflineAds::fill = AdFill::Fill;
    world_->timing = o.timers;
    if (o.timers) {
      if (o.pilot) rt_.addModule(&pilotT_);
      rt_.addModule(&scriptedT_);
      rt_.addModule(&uiT_);
      rt_.addModule(&adsT_);
    } else {
      if (o.pilot) rt_.addModule(&pilot_);
      rt_.addModule(&scripted_);
      rt_.addModule(&ui_);
      rt_.addModule(&ads_);
    }
    if (ok_) rt_.scenes().loadScene("MainScene");
  }
  ~MatchRun() { rt_.shutdown(); }
  MatchRun(const MatchRun&) = delete;
  MatchRun& operator=(const MatchRun&) = delete;

  bool ok() const { return ok_; }
  // One frame, and the app's end check after it. False once the match ended or ran too long.
  bool frame() {
    if (ended_ || frames_ >= options_.maxFrames) return false;
    rt_.frame(options_.dt);
    ++frames_;
    outcome_ = matchOutcome(rt_.scenes());
    ended_ = outcome_ != MatchOutcome::None;
    return !ended_;
  }
  long frames() const { return frames_; }
  bool ended() const { return ended_; }
  MatchOutcome outcome() const { return outcome_; }
  Runtime& runtime() { return rt_; }
  TimedWorld& world() { return *world_; }
  float dt() const { return options_.dt; }
  // Wall time inside the pilot, and inside the other modules (input, UI, ads).
  std::int64_t pilotNs() const { return pilotT_.ns; }
  std::int64_t modulesNs() const { return scriptedT_.ns + uiT_.ns + adsT_.ns; }
  std::int64_t uiNs() const { return uiT_.ns; }
  void clearTimers() {
    pilotT_.ns = scriptedT_.ns = uiT_.ns = adsT_.ns = 0;
    world_->ns = 0;
    world_->steps = 0;
  }

 private:
  MatchOptions options_;
  // Gone last, after the store and the runtime that flushes into it.
  struct TempDir {
    std::string path;
    ~TempDir() {
      if (!path.empty()) std::filesystem::remove_all(path);
    }
  } storeDir_;
  std::unique_ptr<Store> store_;
  Runtime rt_;
  TimedWorld* world_ = nullptr;
  ScriptedInput scripted_;
  UiModule ui_;
  OfflineAds ads_;
  Pilot pilot_;
  TimedModule pilotT_{pilot_}, scriptedT_{scripted_}, uiT_{ui_}, adsT_{ads_};
  bool ok_ = false;
  bool ended_ = false;
  long frames_ = 0;
  MatchOutcome outcome_ = MatchOutcome::None;
};

}  // namespace zd::bench
