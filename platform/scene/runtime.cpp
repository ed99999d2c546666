#include "platform/scene/runtime.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/store/store.h"

namespace zd {

Runtime::Runtime() {
  current_ = this;
  Time::reset();
}

Runtime::~Runtime() {
  shutdown();
  if (current_ == this) current_ = nullptr;
}

void Runtime::shutdown() {
  scenes_.closeAll();
  hookListsStale_ = true;
  scheduler_.clear();
  if (store_) store_->flush();
}

void Runtime::removeModule(FrameModule* m) { std::erase(modules_, m); }

namespace {
int hookIndex(ComponentHook hook) {
  return hook == kHookFixedUpdate ? 0 : hook == kHookUpdate ? 1 : 2;
}
}  // namespace

void Runtime::rebuildHookLists() {
  hookListsStale_ = false;
  hookListsFreedAt_ = Object::objectsFreed();
  for (auto& list : hookLists_) list.clear();
  for (const auto& scene : scenes_.openScenes())
    for (const auto& o : scene->objects())
      for (const auto& c : o->components()) {
        if (!c->started_) continue;
        for (ComponentHook h : {kHookFixedUpdate, kHookUpdate, kHookLateUpdate})
          if (c->hooks_ & h) hookLists_[hookIndex(h)].push_back(c.get());
      }
}

template <class Fn>
void Runtime::forEachStarted(ComponentHook hook, Fn&& fn) {
  if (hookListsStale_ || hookListsFreedAt_ != Object::objectsFreed()) rebuildHookLists();
  // Nothing joins or leaves the list during the loop: components start only in runStarts and
  // objects are removed only at the fixed points. Objects made by a hook have not started.
  const auto& list = hookLists_[hookIndex(hook)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* comp = list[i];
    if (!comp->enabled_) continue;
    const Object& o = *comp->object_;
    // A hook may have switched this object off or destroyed it.
    if (o.destroyed() || !o.activeInHierarchy()) continue;
    fn(*comp);
  }
}

void Runtime::runStarts() {
  // Only an awake, an enable or a change of activity can make a component ready to start, and
  // each of them raises activityChanges; a scene opened or closed does too.
  if (startsChecked_ && startsCheckedAt_ == Object::activityChanges()) return;
  bool any = true;
  while (any) {
    any = false;
    const auto& scenes = scenes_.openScenes();
    for (std::size_t s = 0; s < scenes.size(); ++s) {
      const auto& objs = scenes[s]->objects();
      for (std::size_t i = 0; i < objs.size(); ++i) {
        Object* o = objs[i].get();
        const auto& comps = o->components();
        for (std::size_t c = 0; c < comps.size(); ++c) {
          Component* comp = comps[c].get();
          if (comp->started_ || !comp->enabled_ || !comp->awoken_) continue;
          if (o->destroyed() || !o->activeInHierarchy()) continue;
          comp->started_ = true;
          hookListsStale_ = true;
          comp->start();
          any = true;
        }
      }
    }
  }
  startsChecked_ = true;
  startsCheckedAt_ = Object::activityChanges();
}

void Runtime::flush() {
  for (auto& s : scenes_.openScenes()) {
    if (s->hasDestroyed_) hookListsStale_ = true;
    s->removeDestroyed();
  }
  scheduler_.destroyBuried();
}

// The frame, in this order:
//   1. apply the scene change asked for in the previous frame (old objects and their tasks
//      end; the new scene is built and its active objects wake in creation order);
//   2. start every enabled component of an active object that has not started yet
//      (repeated, so objects switched on during a start start in this frame);
//   3. sample input;
//   4. time: real frame time capped at the maximum step, times the time scale; for every
//      whole fixed step in the accumulator: fixedUpdate, one physics step, then the trigger
//      and contact events of that step;
//   5. update;
//   6. resume tasks whose wait is over (scaled seconds, next frame, background load);
//   7. lateUpdate;
//   8. draw the scene and the UI (windowed only);
//   9. resume tasks waiting for the end of the frame.
// Objects destroyed inside a step leave at the fixed point right after it.
void Runtime::frame(float realDt) {
  current_ = this;
  ++Time::frameCount;

  // 1
  if (scenes_.applyPending()) {
    hookListsStale_ = true;
    for (FrameModule* m : modules_) m->sceneChanged();
  }
  flush();

  // 2
  runStarts();
  flush();

  // 3
  for (FrameModule* m : modules_) m->sampleInput();

  // 4
  float unscaled = std::clamp(realDt, 0.0f, Time::maximumDeltaTime);
  float scaled = unscaled * std::max(0.0f, Time::timeScale);
  Time::unscaledDeltaTime = unscaled;
  Time::unscaledTime += unscaled;
  Time::time += scaled;
  accumulator_ += scaled;
  const double fixed = Time::fixedDeltaTime;
  while (fixed > 0 && accumulator_ + 1e-9 >= fixed) {
    accumulator_ -= fixed;
    Time::inFixedStep = true;
    Time::deltaTime = static_cast<float>(fixed);
    forEachStarted(kHookFixedUpdate, [](Component& c) { c.fixedUpdate(); });
    flush();
    if (physics_) {
      physics_->step(static_cast<float>(fixed));
      physics_->deliverEvents();
    }
    flush();
    Time::inFixedStep = false;
  }
  if (accumulator_ < 0) accumulator_ = 0;
  Time::deltaTime = scaled;

  // 5
  forEachStarted(kHookUpdate, [](Component& c) { c.update(); });
  flush();

  // 6
  scheduler_.resumeFrameWaits();
  flush();

  // 7
  forEachStarted(kHookLateUpdate, [](Component& c) { c.lateUpdate(); });
  flush();

  // 8
  for (FrameModule* m : modules_) m->draw();

  // 9
  scheduler_.resumeEndOfFrame();
  flush();

  for (FrameModule* m : modules_) m->endFrame();
  if (store_) store_->flush();
}

bool Runtime::runUntil(const std::function<bool()>& done, int maxFrames, float dt) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    frame(dt);
  }
  return done();
}

}  // namespace zd
