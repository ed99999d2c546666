#pragma once
// The runtime runs the frame: scenes, tasks, input, physics, updates, drawing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene_manager.h"
#include "platform/scene/scheduler.h"

namespace zd {

class Store;
class Runtime;
struct EngineContext;

Runtime*& runningRuntime();  // the engine context's

// Bullet lives behind this so the frame does not depend on it.
class PhysicsBackend {
 public:
  virtual ~PhysicsBackend() = default;
  virtual void step(float dt) = 0;
  // Trigger enter/stay and contact-began events collected by the last step.
  virtual void deliverEvents() = 0;
};

// Subsystems that hook into fixed points of the frame (input sampling, UI, drawing, saving).
class FrameModule {
 public:
  virtual ~FrameModule() = default;
  virtual void sampleInput() {}   // step 3
  virtual void draw() {}          // step 8
  virtual void endFrame() {}      // after step 9: flush the store, etc.
  virtual void sceneChanged() {}  // after step 1 opened or closed scenes
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime* current() { return current_; }
  // The engine state the frame reads and writes.
  static EngineContext& context();

  SceneManager& scenes() { return scenes_; }
  Scheduler& scheduler() { return scheduler_; }

  void setPhysics(std::unique_ptr<PhysicsBackend> p) { physics_ = std::move(p); }
  PhysicsBackend* physics() const { return physics_.get(); }
  void setStore(Store* s) { store_ = s; }
  Store* store() const { return store_; }
  // Modules run in the order added. The runtime does not own them.
  void addModule(FrameModule* m) { modules_.push_back(m); }
  void removeModule(FrameModule* m);

  // One frame with `realDt` seconds of real time behind it.
  void frame(float realDt);
  void runFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  // Frames at a fixed frame time until the condition holds or maxFrames ran; true if it held.
  bool runUntil(const std::function<bool()>& done, int maxFrames, float dt = 1.0f / 60.0f);

  // Ends all scenes and tasks now (tests and shutdown).
  void shutdown();

  bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }

 private:
  template <class Fn>
  void forEachStarted(ComponentHook hook, Fn&& fn);
  void rebuildHookLists();
  void runStarts();
  void flush();

  static inline Runtime*& current_ = runningRuntime();  // the engine context's
  SceneManager scenes_;
  Scheduler scheduler_;
  std::unique_ptr<PhysicsBackend> physics_;
  Store* store_ = nullptr;
  std::vector<FrameModule*> modules_;
  // Started components overriding each hook, in scene, object and component order; rebuilt
  // when a component starts or objects or scenes go, never in the middle of a loop.
  std::vector<Component*> hookLists_[3];
  bool hookListsStale_ = true;
  unsigned hookListsFreedAt_ = 0;
  unsigned startsCheckedAt_ = 0;
  bool startsChecked_ = false;
  double accumulator_ = 0;
  bool quit_ = false;
};

}  // namespace zd
