/*
 * Holds a scene's objects from creation to removal. Waking is held back while the scene is
 * building; finishBuild then wakes active objects in creation order. destroy only disables and
 * marks a subtree, and removeDestroyed later unlinks and frees it, so loops that are still running
 * keep valid pointers until then. Lookups skip marked objects.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/scene/runtime.h"

namespace zd {

Scene::~Scene() { destroyAll(); }

Object& Scene::createObject(std::string objectName, Object* parent) {
  Object::noteChange();
  objects_.push_back(std::make_unique<Object>(this, std::move(objectName)));
  Object& o = *objects_.back();
  if (parent) o.setParent(parent);
  return o;
}

void Scene::destroy(Object& obj) {
  if (obj.destroyed_) return;
  Object::noteChange();
  // Comes before the marking below, since propagateActivity passes over destroyed children and
  // they would miss onDisable.
  if (obj.activeInHierarchy() && !building_) obj.propagateActivity(false);
  // Children first so a parent's onDisable never sees half-destroyed children.
  std::vector<Object*> stack{&obj};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->destroyed_ = true;
    for (Object* c : o->children_) stack.push_back(c);
  }
  hasDestroyed_ = true;
}

void Scene::finishBuild() {
  building_ = false;
  // By index, as an awake may create objects and grow the vector; those are reached too, and
  // awoken_ keeps them from waking twice.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    Object* o = objects_[i].get();
    if (!o->destroyed_ && o->activeInHierarchy()) o->activateComponents();
  }
}

void Scene::removeDestroyed() {
  if (!hasDestroyed_) return;
  hasDestroyed_ = false;
  Runtime* rt = Runtime::current();
  for (auto& o : objects_) {
    if (!o->destroyed_) continue;
    // A destroyed parent is freed in the same pass, so only a surviving one needs its list
    // trimmed.
    if (o->parent_ && !o->parent_->destroyed_) std::erase(o->parent_->children_, o.get());
    for (auto& c : o->components_)
      if (rt) rt->scheduler().forget(c.get());
  }
  if (rt) rt->scheduler().destroyBuried();
  std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->destroyed_; });
}

void Scene::destroyAll() {
  Runtime* rt = Runtime::current();
  // A scene still building has woken nothing, so there is no onDisable to send. Otherwise starting
  // at the roots is enough, as the call descends by itself.
  if (!building_) {
    for (auto& o : objects_)
      if (!o->destroyed_ && o->activeInHierarchy() && !o->parent_) o->propagateActivity(false);
  }
  for (auto& o : objects_) {
    o->destroyed_ = true;
    for (auto& c : o->components_) {
      c->stopAllTasks();
      if (rt) rt->scheduler().forget(c.get());
    }
  }
  if (rt) rt->scheduler().destroyBuried();
  // Children before parents, so no object outlives the ones it points at in its destructor.
  while (!objects_.empty()) objects_.pop_back();
}

// Inactive objects count here, unlike in the tag searches.
Object* Scene::find(const std::string& objectName) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->name == objectName) return o.get();
  return nullptr;
}

Object* Scene::findWithTag(const std::string& t) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->tag == t && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(const std::string& t) const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->tag == t && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

}  // namespace zd
