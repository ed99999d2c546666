#pragma once
// A behaviour on an object. Override only the hooks you need; the runtime calls them in the
// order of the frame (see runtime.cpp).
#include <cstdint>
#include <vector>

#include "platform/scene/contact.h"
#include "platform/scene/task.h"

namespace zd {

class Object;
class Scene;

class Component {
 public:
  virtual ~Component() = default;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onTriggerEnter(Object& /*other*/) {}
  virtual void onTriggerStay(Object& /*other*/) {}
  virtual void onContactBegan(const Contact& /*contact*/) {}

  Object& object() const { return *object_; }
  Scene& scene() const;
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, awake and on an object that is active in its hierarchy.
  bool isActiveAndEnabled() const;

  // Runs the task up to its first wait. Refused (and logged) on an inactive object, as the
  // task could never be stepped there.
  void startTask(Task task);
  // Ends every task this component started.
  void stopAllTasks();
  bool hasRunningTasks() const;

 private:
  friend class Object;
  friend class Scene;
  friend class Runtime;
  friend class Scheduler;
  void collectFinishedTasks();

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;
  std::uint32_t taskEpoch_ = 0;
  std::vector<Task::Handle> tasks_;
};

}  // namespace zd
