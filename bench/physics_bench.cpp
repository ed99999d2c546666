// One physics step of a busy court: 20 balls bouncing between walls, through two triggers.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/time.h"
#include "platform/physics/bullet_world.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/scene/scene.h"

namespace {

using namespace zd;

// No Rigidbody is added here, so kick() and the awake count see only the balls.
void box(Scene& s, Vec3 pos, Vec3 size, bool trigger = false) {
  Object& o = s.createObject("box");
  o.setPosition(pos);
  auto* c = o.addComponent<Collider>();
  c->size = size;
  c->isTrigger = trigger;
  c->material.bounciness = 0.9f;
}

// Sets velocities from the body's index, so every run starts alike: x cycles through -2..2 and z
// through -3..3. Body 6 gets x = 1 - 2 = -1 and z = 6 - 3 = 3.
void kick(Scene& s) {
  int i = 0;
  for (Rigidbody* rb : s.findComponents<Rigidbody>()) {
    rb->setVelocity({static_cast<float>(i % 5) - 2.0f, 4, static_cast<float>(i % 7) - 3.0f});
    ++i;
  }
}

void BM_PhysicsStep20Bodies(benchmark::State& state) {
  Runtime rt;
  auto owned = std::make_unique<BulletWorld>();
  // The runtime takes ownership below; this pointer lets the loop step the world directly, without
  // timing a whole frame.
  BulletWorld* world = owned.get();
  rt.setPhysics(std::move(owned));
  rt.scenes().registerScene("Bench", [](Scene& s) {
    box(s, {0, -0.5f, 0}, {20, 1, 20});
    box(s, {0, 2, 10}, {20, 4, 0.2f});
    box(s, {0, 2, -10}, {20, 4, 0.2f});
    box(s, {10, 2, 0}, {0.2f, 4, 20});
    box(s, {-10, 2, 0}, {0.2f, 4, 20});
    box(s, {0, 0.5f, 0}, {20, 1, 0.1f});  // the net
    box(s, {0, 1, 5}, {20, 2, 0.1f}, true);
    box(s, {0, 1, -5}, {20, 2, 0.1f}, true);
    for (int i = 0; i < 20; ++i) {
      Object& o = s.createObject("ball");
      // Four rows of five, 3 apart, at staggered heights: ball 7 starts at x = 2 * 3 - 6 = 0, y =
      // 1.3, z = 3 - 4.5 = -1.5.
      o.setPosition({static_cast<float>(i % 5) * 3 - 6, 1 + 0.3f * static_cast<float>(i % 3),
                     static_cast<float>(i / 5) * 3 - 4.5f});
      auto* c = o.addComponent<Collider>();
      c->shape = ColliderShape::Sphere;
      c->radius = 0.11f;
      c->material.bounciness = 0.8f;
      auto* rb = o.addComponent<Rigidbody>();
      rb->mass = 0.45f;
      rb->continuous = true;
    }
  });
  rt.scenes().loadScene("Bench");
  // Runs before the active scene is dereferenced and outside the timed loop, with no game time
  // passing.
  rt.frame(0);
  Scene& scene = *rt.scenes().activeScene();
  kick(scene);
  long n = 0;
  for (auto _ : state) {
    world->step(0.008f);
    world->deliverEvents();
    // Every 250 steps is 2 s of simulated time.
    if (++n % 250 == 0) kick(scene);  // keep every body awake and moving
  }
  // Below 20, some balls were asleep after the last step.
  int awake = 0;
  for (Rigidbody* rb : scene.findComponents<Rigidbody>()) awake += rb->isSleeping() ? 0 : 1;
  state.counters["awake"] = awake;
  rt.shutdown();
}
BENCHMARK(BM_PhysicsStep20Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
