/*
 * Turns a component on and off and keeps the chain of tasks it has started. setEnabled calls the
 * enable hooks only on an awake component of an active object, with onEnableCalled_ pairing each
 * onEnable with one onDisable. startTask sweeps finished tasks out before adding to the chain, and
 * stopAllTasks empties it, through the scheduler when a runtime exists.
 */
#include "platform/scene/component.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace zd {

Scene& Component::scene() const { return object_->scene(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Object::noteChange();
  if (!awoken_ || !object_->activeInHierarchy() || object_->destroyed()) return;
  if (on && !onEnableCalled_) {
    // Set before the hook, so an onEnable that switches the component off again still gets its
    // onDisable.
    onEnableCalled_ = true;
    onEnable();
  } else if (!on && onEnableCalled_) {
    onEnableCalled_ = false;
    onDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && awoken_ && !object_->destroyed() && object_->activeInHierarchy();
}

void Component::startTask(Task task) {
  if (task.done()) return;
  if (!object_->activeInHierarchy() || object_->destroyed()) {
    debugLog("Task not started: object '" + object_->name + "' is inactive");
    return;
  }
  collectFinishedTasks();
  Task::Handle h = task.release();
  h.promise().owner = this;
  h.promise().epoch = taskEpoch_;
  // Linked through the promises, so starting a task never grows a list of ours.
  Task::promise_type& p = h.promise();
  p.nextInOwner = nullptr;
  if (lastTask_)
    lastTask_->nextInOwner = &p;
  else
    firstTask_ = &p;
  lastTask_ = &p;
  // Resumed only after linking, so a task that calls stopAllTasks in its first stretch is found in
  // the chain.
  h.resume();
}

void Component::collectFinishedTasks() {
  Task::promise_type* prev = nullptr;
  for (Task::promise_type* p = firstTask_; p;) {
    Task::promise_type* next = p->nextInOwner;
    auto h = Task::Handle::from_promise(*p);
    if (!h.done()) {
      prev = p;
    } else {
      (prev ? prev->nextInOwner : firstTask_) = next;
      // Without this, the next startTask would write its link into a destroyed frame.
      if (lastTask_ == p) lastTask_ = prev;
      h.destroy();
    }
    p = next;
  }
}

void Component::stopAllTasks() {
  ++taskEpoch_;
  Runtime* rt = Runtime::current();
  Task::promise_type* p = std::exchange(firstTask_, nullptr);
  lastTask_ = nullptr;
  while (p) {
    // Read first, as the link lives in the frame that may be destroyed below.
    Task::promise_type* next = p->nextInOwner;
    auto h = Task::Handle::from_promise(*p);
    // A task may be stopping itself; its frame is destroyed at the frame's next fixed point.
    if (rt) {
      rt->scheduler().bury(h);
    } else {
      h.destroy();
    }
    p = next;
  }
}

bool Component::hasRunningTasks() const {
  for (const Task::promise_type* p = firstTask_; p; p = p->nextInOwner)
    if (!Task::Handle::from_promise(const_cast<Task::promise_type&>(*p)).done()) return true;
  return false;
}

}  // namespace zd
