#pragma once
// A behaviour on an object. Override only the hooks you need; the runtime calls them in the
// order of the frame (see runtime.cpp).
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/scene/contact.h"
#include "platform/scene/task.h"

namespace zd {

class Object;
class Scene;

// The per-frame hooks the runtime keeps lists for, so a frame visits only the components that
// override them, and the physics events, which the physics offers only to those that do.
enum ComponentHook : std::uint8_t {
  kHookFixedUpdate = 1,
  kHookUpdate = 2,
  kHookLateUpdate = 4,
  kHookTriggerEnter = 8,
  kHookTriggerStay = 16,
  kHookContactBegan = 32,
  kAllHooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate | kHookTriggerEnter |
              kHookTriggerStay | kHookContactBegan,
};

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
  // Whether this component's class overrides the hook (see hooksOf).
  bool overrides(ComponentHook hook) const { return (hooks_ & hook) != 0; }

  // Runs the task up to its first wait. Refused (and logged) on an inactive object, as the
  // task could never be stepped there.
  void startTask(Task task);
  // Ends every task this component started.
  void stopAllTasks();
  bool hasRunningTasks() const;

  // Which hooks T overrides. A hook named through T has the base's type unless T or
  // a base between declares it; one that cannot be named from here counts as overridden.
  template <class T>
  static constexpr std::uint8_t hooksOf() {
    std::uint8_t hooks = 0;
    if constexpr (!requires { &T::fixedUpdate; }) {
      hooks |= kHookFixedUpdate;
    } else if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) {
      hooks |= kHookFixedUpdate;
    }
    if constexpr (!requires { &T::update; }) {
      hooks |= kHookUpdate;
    } else if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) {
      hooks |= kHookUpdate;
    }
    if constexpr (!requires { &T::lateUpdate; }) {
      hooks |= kHookLateUpdate;
    } else if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) {
      hooks |= kHookLateUpdate;
    }
    using OnTrigger = void (Component::*)(Object&);
    if constexpr (!requires { &T::onTriggerEnter; }) {
      hooks |= kHookTriggerEnter;
    } else if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), OnTrigger>) {
      hooks |= kHookTriggerEnter;
    }
    if constexpr (!requires { &T::onTriggerStay; }) {
      hooks |= kHookTriggerStay;
    } else if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), OnTrigger>) {
      hooks |= kHookTriggerStay;
    }
    if constexpr (!requires { &T::onContactBegan; }) {
      hooks |= kHookContactBegan;
    } else if constexpr (!std::is_same_v<decltype(&T::onContactBegan),
                                         void (Component::*)(const Contact&)>) {
      hooks |= kHookContactBegan;
    }
    return hooks;
  }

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
  std::uint8_t hooks_ = kAllHooks;
  std::uint32_t taskEpoch_ = 0;
  // The tasks started here, oldest first, linked through their promises.
  Task::promise_type* firstTask_ = nullptr;
  Task::promise_type* lastTask_ = nullptr;
};

}  // namespace zd
