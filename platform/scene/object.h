#pragma once
// A scene object: name, tag, active flag, a place in the hierarchy, a local transform and its
// components. Objects are made by their Scene and live until it ends or they are destroyed.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace zd {

unsigned& activityCounter();  // the engine context's
unsigned& freedCounter();     // the engine context's

class Scene;

class Object {
 public:
  Object(Scene* scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;
  std::string tag = "Untagged";
  // The object's meshes are drawn (the object itself stays in play either way).
  bool meshVisible = true;

  Scene& scene() const { return *scene_; }

  // --- activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool on);
  bool destroyed() const { return destroyed_; }
  // Rises whenever any object is made, switched on or off, reparented or destroyed, or a
  // component is added or enabled or disabled; loops and caches use it to skip re-checking
  // when nothing changed.
  static unsigned activityChanges() { return activityChanges_; }
  // Rises whenever an object is freed; lists of raw component pointers check it.
  static unsigned objectsFreed() { return objectsFreed_; }

  // --- hierarchy
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  void setParent(Object* parent, bool keepWorldTransform = false);
  Object* findChild(const std::string& childName) const;  // direct or deeper

  // --- transform
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
  void setLocalScale(Vec3 s);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().toEuler(); }
  Vec3 lossyScale() const;
  void setPosition(Vec3 world);
  void setRotation(Quat world);
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  void rotate(Vec3 localEulerDelta) {
    setLocalRotation(localRotation_ * Quat::euler(localEulerDelta));
  }
  void lookAt(Vec3 target, Vec3 up = Vec3::up());
  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }
  Mat4 worldMatrix() const;
  // Rises on every change of this object's own transform; physics uses it to spot teleports.
  unsigned transformVersion() const { return transformVersion_; }

  // --- components
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->hooks_ = Component::hooksOf<T>();
    attach(std::move(c));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren() const {  // self first, then children depth first
    if (auto* t = getComponent<T>()) return t;
    for (Object* ch : children_)
      if (auto* t = ch->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  void attach(std::unique_ptr<Component> c);
  // Calls awake/onEnable or onDisable on this subtree after an activity change.
  void propagateActivity(bool nowActive);
  void activateComponents();
  void deactivateComponents();
  bool computeActiveInHierarchy() const;
  void touchTransform() { ++transformVersion_; }
  static void noteChange() { ++activityChanges_; }
  static void noteFreed() { ++objectsFreed_; }
  // The engine context's counters.
  static inline unsigned& activityChanges_ = activityCounter();
  static inline unsigned& objectsFreed_ = freedCounter();
  friend class Component;

  Scene* scene_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  unsigned transformVersion_ = 0;
  // activeInHierarchy as of activityChanges() == activeStamp_: frames ask it often, and
  // parents rarely change.
  mutable unsigned activeStamp_ = activityChanges() - 1;
  mutable bool activeCached_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace zd
