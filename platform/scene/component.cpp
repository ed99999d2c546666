#include "platform/scene/component.h"

#include <algorithm>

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
  tasks_.push_back(h);
  h.resume();
}

void Component::collectFinishedTasks() {
  std::erase_if(tasks_, [](Task::Handle h) {
    if (!h.done()) return false;
    h.destroy();
    return true;
  });
}

void Component::stopAllTasks() {
  ++taskEpoch_;
  Runtime* rt = Runtime::current();
  for (Task::Handle h : tasks_) {
    // A task may be stopping itself; its frame is destroyed at the frame's next fixed point.
    if (rt) {
      rt->scheduler().bury(h);
    } else {
      h.destroy();
    }
  }
  tasks_.clear();
}

bool Component::hasRunningTasks() const {
  return std::any_of(tasks_.begin(), tasks_.end(), [](Task::Handle h) { return !h.done(); });
}

}  // namespace zd
