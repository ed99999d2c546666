#pragma once
// A scene owns its objects. Objects destroyed during a loop go at the next fixed point.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/object.h"

namespace zd {

class Runtime;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  Object& createObject(std::string name, Object* parent = nullptr);
  // Marks the object and its children; they leave at the next fixed point of the frame.
  void destroy(Object& obj);

  Object* find(const std::string& objectName) const;  // first, in creation order
  Object* findWithTag(const std::string& tag) const;
  std::vector<Object*> findAllWithTag(const std::string& tag) const;
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    for (auto& o : objects_)
      if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
        if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
        for (T* t : o->getComponents<T>()) out.push_back(t);
    return out;
  }

  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  // True while the builder runs: components added then wake after the build, in order.
  bool building() const { return building_; }
  // True once the scene is one of the open scenes the frame runs.
  bool open() const { return open_; }

 private:
  friend class Runtime;
  friend class SceneManager;
  friend class Object;
  void finishBuild();  // awake/onEnable on active objects, creation order
  void removeDestroyed();
  void destroyAll();

  std::string name_;
  std::vector<std::unique_ptr<Object>> objects_;
  bool building_ = true;
  bool open_ = false;
  bool hasDestroyed_ = false;
};

}  // namespace zd
