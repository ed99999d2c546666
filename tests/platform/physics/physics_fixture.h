#pragma once
// A headless runtime with the Bullet world installed, stepped one physics step per frame,
// and small builders for the shapes the tests drop on each other.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/time.h"
#include "platform/physics/bullet_world.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "support/runtime_fixture.h"

namespace zd::test {

// Counts what the physics tells an object.
struct Recorder : Component {
  int enters = 0, stays = 0, contacts = 0;
  long firstEnterFrame = -1;
  std::vector<std::string> entered;  // names of the others, in order
  Contact lastContact;
  std::function<void(const Contact&)> onContact;
  void onTriggerEnter(Object& other) override {
    ++enters;
    if (firstEnterFrame < 0) firstEnterFrame = Time::frameCount;
    entered.push_back(other.name);
  }
  void onTriggerStay(Object&) override { ++stays; }
  void onContactBegan(const Contact& c) override {
    ++contacts;
    lastContact = c;
    if (onContact) onContact(c);
  }
};

inline Object& makeBox(Scene& s, const std::string& name, Vec3 pos, Vec3 size,
                       bool trigger = false) {
  Object& o = s.createObject(name);
  o.setPosition(pos);
  auto* c = o.addComponent<Collider>();
  c->shape = ColliderShape::Box;
  c->size = size;
  c->isTrigger = trigger;
  o.addComponent<Recorder>();
  return o;
}

// A floor whose top face is at y = 0.
inline Object& makeFloor(Scene& s, float bounciness = 0) {
  Object& o = makeBox(s, "floor", {0, -0.5f, 0}, {40, 1, 40});
  o.getComponent<Collider>()->material.bounciness = bounciness;
  return o;
}

inline Object& makeBall(Scene& s, const std::string& name, Vec3 pos, float radius = 0.11f,
                        float bounciness = 0, bool continuous = false) {
  Object& o = s.createObject(name);
  o.setPosition(pos);
  auto* c = o.addComponent<Collider>();
  c->shape = ColliderShape::Sphere;
  c->radius = radius;
  c->material.bounciness = bounciness;
  auto* rb = o.addComponent<Rigidbody>();
  rb->mass = 0.45f;
  rb->continuous = continuous;
  rb->angularDrag = 0;
  o.addComponent<Recorder>();
  return o;
}

inline Recorder& rec(Object& o) { return *o.getComponent<Recorder>(); }
inline Rigidbody& body(Object& o) { return *o.getComponent<Rigidbody>(); }

class PhysicsFixture : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    Time::fixedDeltaTime = 0.008f;
    auto w = std::make_unique<BulletWorld>();
    world = w.get();
    rt.setPhysics(std::move(w));
  }
  // Builds the scene with a frame of no time, so no step runs yet.
  void build(const SceneStep& step) {
    rt.scenes().registerScene("Physics", step);
    rt.scenes().loadScene("Physics");
    rt.frame(0);
  }
  // One frame of exactly one fixed step each.
  void steps(int n) {
    for (int i = 0; i < n; ++i) rt.frame(Time::fixedDeltaTime);
  }
  // Steps until done() or maxSteps ran; true if it held.
  bool stepUntil(const std::function<bool()>& done, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
      if (done()) return true;
      steps(1);
    }
    return done();
  }

  BulletWorld* world = nullptr;
};

}  // namespace zd::test
