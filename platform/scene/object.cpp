/*
 * Keeps the object tree, its transforms and the waking of components. Local position, rotation and
 * scale are stored; world values are worked out through the parents when asked for, and world
 * setters convert back to local. A change of activity runs down the subtree as awake, onEnable or
 * onDisable calls, which setActive holds back while the scene is building. A shared change counter
 * tells activeInHierarchy when its cached answer is old.
 */
#include "platform/scene/object.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace zd {

Object::Object(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}
Object::~Object() {
  noteChange();
  noteFreed();
}

bool Object::activeInHierarchy() const {
  const unsigned now = activityChanges_;
  // One counter serves all objects: with stamp 41 and counter 42 the parents are walked once, then
  // the answer is reused until a change anywhere.
  if (activeStamp_ != now) {
    activeCached_ = computeActiveInHierarchy();
    activeStamp_ = now;
  }
  return activeCached_;
}

bool Object::computeActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void Object::setActive(bool on) {
  if (activeSelf_ == on || destroyed_) return;
  bool was = activeInHierarchy();
  activeSelf_ = on;
  // Must come after the flag and before the next query, which would otherwise return the answer
  // cached for `was`.
  noteChange();
  bool now = activeInHierarchy();
  if (was != now && !scene_->building_) propagateActivity(now);
}

void Object::propagateActivity(bool nowActive) {
  if (nowActive) {
    activateComponents();
  } else {
    deactivateComponents();
  }
  // By index: a hook may create children (they are visited too) or reparent them.
  for (std::size_t i = 0; i < children_.size(); ++i) {
    Object* c = children_[i];
    // A child that is itself switched off was inactive before and stays so, so its subtree has
    // nothing to be told.
    if (c->activeSelf_ && !c->destroyed_) c->propagateActivity(nowActive);
  }
}

void Object::activateComponents() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!activeInHierarchy() || destroyed_) return;  // a hook switched us off again
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
    if (c->enabled_ && !c->onEnableCalled_ && activeInHierarchy()) {
      c->onEnableCalled_ = true;
      c->onEnable();
    }
  }
}

void Object::deactivateComponents() {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->onEnableCalled_) {
      c->onEnableCalled_ = false;
      c->onDisable();
    }
    // Runs for disabled components too; setEnabled(false) alone leaves tasks running.
    c->stopAllTasks();
  }
}

void Object::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  noteChange();
  components_.push_back(std::move(c));
  if (!scene_->building_ && activeInHierarchy() && !destroyed_) {
    raw->awoken_ = true;
    raw->awake();
    if (raw->enabled_ && !raw->onEnableCalled_ && activeInHierarchy()) {
      raw->onEnableCalled_ = true;
      raw->onEnable();
    }
  }
}

void Object::setParent(Object* p, bool keepWorld) {
  if (p == parent_ || p == this) return;
  noteChange();
  // The world pose is taken under the old parent. Scale is not carried over, so the world size may
  // change even with keepWorld.
  Vec3 wp = position();
  Quat wr = rotation();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = p;
  if (p) p->children_.push_back(this);
  noteChange();
  if (keepWorld) {
    setPosition(wp);
    setRotation(wr);
  }
  // The local values may be unchanged, yet the world pose can move with the new parent.
  touchTransform();
}

// Direct children win over deeper ones: a direct match is returned even if an earlier child has a
// descendant of that name.
Object* Object::findChild(const std::string& childName) const {
  for (Object* c : children_)
    if (c->name == childName && !c->destroyed_) return c;
  for (Object* c : children_)
    if (Object* f = c->findChild(childName)) return f;
  return nullptr;
}

void Object::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  touchTransform();
}
void Object::setLocalRotation(Quat q) {
  localRotation_ = q.normalized();
  touchTransform();
}
void Object::setLocalScale(Vec3 s) {
  localScale_ = s;
  touchTransform();
}

Mat4 Object::worldMatrix() const {
  Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
  return parent_ ? parent_->worldMatrix() * local : local;
}

Vec3 Object::position() const {
  return parent_ ? parent_->worldMatrix().transformPoint(localPosition_) : localPosition_;
}

Quat Object::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

Vec3 Object::lossyScale() const {
  return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Object::setPosition(Vec3 world) {
  setLocalPosition(parent_ ? parent_->worldMatrix().inverse().transformPoint(world) : world);
}

void Object::setRotation(Quat world) {
  setLocalRotation(parent_ ? parent_->rotation().inverse() * world : world);
}

void Object::lookAt(Vec3 target, Vec3 upDir) {
  Vec3 d = target - position();
  // A target closer than a millionth of a unit gives no usable direction, so the rotation stays.
  if (d.sqrLength() < 1e-12f) return;
  setRotation(Quat::lookRotation(d, upDir));
}

}  // namespace zd
