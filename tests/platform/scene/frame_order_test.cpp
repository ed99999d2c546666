// The frame runs its hooks and tasks in one fixed order; these tests pin it down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/runtime_fixture.h"

namespace zd {
namespace {

// Shared log that the probes append to in call order. SetUp empties it and take() drains it, so an
// expectation covers only what happened since the last take.
std::vector<std::string> events;

// Logs each hook under its id. The builder sets the fields after addComponent, which is early
// enough because awake and start run only once the builder has returned.
struct Probe : Component {
  std::string id;
  Object* switchOnAtStart = nullptr;
  bool taskOnStart = false;
  double taskWait = 0.05;
  explicit Probe(std::string i) : id(std::move(i)) {}
  void awake() override { events.push_back(id + ".awake"); }
  void start() override {
    events.push_back(id + ".start");
    // Runs after this probe's own start is logged, so the other object's awake and start must show
    // up behind it.
    if (switchOnAtStart) switchOnAtStart->setActive(true);
    // startTask runs the body up to its first unfinished wait before it returns, which puts
    // task.begin right behind start.
    if (taskOnStart) startTask(run());
  }
  void update() override { events.push_back(id + ".update"); }
  void fixedUpdate() override { events.push_back(id + ".fixed"); }
  void lateUpdate() override { events.push_back(id + ".late"); }
  // Each co_await resumes at a different point of the frame, and the line logged after it shows
  // where: wait and nextFrame between update and lateUpdate, endOfFrame after lateUpdate.
  Task run() {
    events.push_back(id + ".task.begin");
    co_await wait(taskWait);
    events.push_back(id + ".task.waited");
    co_await nextFrame();
    events.push_back(id + ".task.nextframe");
    co_await endOfFrame();
    events.push_back(id + ".task.endofframe");
  }
};

class FrameOrder : public test::RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    events.clear();
    // Longer than a 1/60 frame, so fixed steps and frames do not line up: the opening frame has no
    // step, and the second has one with 0.0133 left over.
    Time::fixedDeltaTime = 0.02f;
  }
  // Hands over the log and leaves an empty one, so two calls in a row never return the same event
  // twice.
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

TEST_F(FrameOrder, HooksRunInFrameOrder) {
  // openScene also plays the scene's first frame, which is why update and late are already in the
  // log.
  openScene("S", [](Scene& s) {
    s.createObject("a").addComponent<Probe>("a");
    s.createObject("b").addComponent<Probe>("b");
  });
  // Frame 1: build (awake in creation order), start, one fixed step at 1/60 > 0.02? no: 0.0167
  EXPECT_EQ(take(), (std::vector<std::string>{"a.awake", "b.awake", "a.start", "b.start",
                                              "a.update", "b.update", "a.late", "b.late"}));
  frames(1);  // accumulator 0.033 -> one fixed step
  // One hook finishes for both objects before the next hook begins; the order is by hook first and
  // by creation second.
  EXPECT_EQ(take(), (std::vector<std::string>{"a.fixed", "b.fixed", "a.update", "b.update",
                                              "a.late", "b.late"}));
}

TEST_F(FrameOrder, TimeScaleZeroStopsFixedStepsAndWaits) {
  openScene("S", [](Scene& s) {
    auto* p = s.createObject("a").addComponent<Probe>("a");
    p->taskOnStart = true;
  });
  take();
  Time::timeScale = 0;
  // 30 frames are 0.5 s of unscaled time, ten times the 0.05 s wait, so a wait that ignored the
  // time scale would end here.
  frames(30);
  for (auto& e : take()) {
    EXPECT_NE(e, "a.fixed");
    EXPECT_NE(e, "a.task.waited");
  }
  Time::timeScale = 1;
  // Five frames add 0.083 s of game time, enough to finish the 0.05 s wait.
  frames(5);
  auto ev = take();
  EXPECT_NE(std::find(ev.begin(), ev.end(), "a.task.waited"), ev.end());
}

TEST_F(FrameOrder, TaskStepsAtTheirPointsOfTheFrame) {
  openScene("S", [](Scene& s) {
    auto* p = s.createObject("a").addComponent<Probe>("a");
    p->taskOnStart = true;
    p->taskWait = 0.03;  // two frames of 1/60
  });
  EXPECT_EQ(take(), (std::vector<std::string>{"a.awake", "a.start", "a.task.begin", "a.update",
                                              "a.late"}));
  // The wait began during start, at game time 0; frame 2 reaches 0.033.
  frames(1);
  auto ev = take();
  // An ended wait resumes after the update loop and before lateUpdate.
  EXPECT_EQ(ev, (std::vector<std::string>{"a.fixed", "a.update", "a.task.waited", "a.late"}));
  frames(1);
  ev = take();
  // nextFrame was awaited in frame 2, so it resumes in frame 3 at the same point after update. The
  // endOfFrame awaited there still belongs to frame 3 and follows its lateUpdate. The fixed step
  // comes from 0.0133 + 0.0167 = 0.03.
  EXPECT_EQ(ev, (std::vector<std::string>{"a.fixed", "a.update", "a.task.nextframe", "a.late",
                                          "a.task.endofframe"}));
}

TEST_F(FrameOrder, ObjectSwitchedOnDuringStartStartsSameFrame) {
  openScene("S", [](Scene& s) {
    Object& late = s.createObject("late");
    late.addComponent<Probe>("late");
    // Switched off while the scene is still being built, so it misses the awake pass as well as
    // the start pass.
    late.setActive(false);
    auto* p = s.createObject("a").addComponent<Probe>("a");
    p->switchOnAtStart = &late;
  });
  // The object catches up on awake and start before the first update. From then on it holds its
  // place by creation order, ahead of the object that switched it on.
  EXPECT_EQ(take(), (std::vector<std::string>{"a.awake", "a.start", "late.awake", "late.start",
                                              "late.update", "a.update", "late.late", "a.late"}));
}

TEST_F(FrameOrder, SceneChangeEndsTasksOfOldScene) {
  openScene("S", [](Scene& s) {
    auto* p = s.createObject("a").addComponent<Probe>("a");
    p->taskOnStart = true;
    // Ten seconds are 600 frames, so within this test only the scene change can end the task.
    p->taskWait = 10;
  });
  take();
  rt.scenes().registerScene("T", [](Scene& s) { s.createObject("b").addComponent<Probe>("b"); });
  EXPECT_EQ(rt.scheduler().pending(), 1u);
  rt.scenes().loadScene("T");
  frames(1);  // the change happens at the start of the next frame
  EXPECT_EQ(rt.scheduler().pending(), 0u);
  auto ev = take();
  // The log was emptied before the change, so b.awake in front means the old scene ran no hook in
  // this frame.
  EXPECT_EQ(ev.front(), "b.awake");
  EXPECT_EQ(rt.scenes().activeScene()->name(), "T");
}

TEST_F(FrameOrder, SwitchingOffStopsTasksEvenFromInside) {
  struct SelfStopper : Component {
    int after = 0;
    void start() override { startTask(run()); }
    Task run() {
      co_await wait(0.01);
      object().setActive(false);
      ++after;  // the task goes on to its next wait, then ends
      co_await wait(0.01);
      ++after;
    }
  };
  SelfStopper* s = nullptr;
  openScene("S", [&](Scene& sc) { s = sc.createObject("x").addComponent<SelfStopper>(); });
  // Ten frames are 0.167 s, far past both 0.01 s waits; a task that survived the switch-off would
  // have raised the count to 2. The object is only inactive, not destroyed, so the pointer can
  // still be read.
  frames(10);
  EXPECT_EQ(s->after, 1);
  EXPECT_EQ(rt.scheduler().pending(), 0u);
}

TEST_F(FrameOrder, ChildTaskRunsToItsEndBeforeParentGoesOn) {
  struct Nest : Component {
    std::vector<int> trace;
    void start() override { startTask(parent()); }
    Task child() {
      trace.push_back(1);
      co_await wait(0.02);
      trace.push_back(2);
    }
    Task parent() {
      // The child is a local of the parent's coroutine frame, so it lives for as long as the
      // parent waits on it.
      Task c = child();
      co_await c;
      trace.push_back(3);
    }
  };
  Nest* n = nullptr;
  openScene("S", [&](Scene& sc) { n = sc.createObject("x").addComponent<Nest>(); });
  // The opening frame ends at 0.0167, short of the 0.02 wait; the next one reaches 0.033 and lets
  // the child end.
  EXPECT_EQ(n->trace, (std::vector<int>{1}));
  frames(3);
  EXPECT_EQ(n->trace, (std::vector<int>{1, 2, 3}));
}

// Tasks of one component end in any order: the others keep running, a task started later
// still runs, and stopping ends whatever is left.
TEST_F(FrameOrder, TasksOfOneComponentEndInAnyOrder) {
  struct Many : Component {
    std::vector<int> ended, freed;
    struct Freed {  // ends with the task's body, or with its frame when it is stopped
      std::vector<int>& out;
      int id;
      ~Freed() { out.push_back(id); }
    };
    Task after(int id, double seconds) {
      // Lives in the coroutine frame from before the wait, so its destructor logs the id whether
      // the body finishes or the frame is destroyed while suspended. It refers to the component's
      // vector, so the component must outlive its tasks.
      Freed f{freed, id};
      co_await wait(seconds);
      ended.push_back(id);
    }
    // Has no wait to suspend on; co_return is what makes it a coroutine.
    Task now(int id) {
      Freed f{freed, id};
      ended.push_back(id);
      co_return;
    }
  };
  Many* m = nullptr;
  openScene("S", [&](Scene& sc) { m = sc.createObject("x").addComponent<Many>(); });
  m->startTask(m->after(0, 0.13));  // first in the list, ends third
  m->startTask(m->after(1, 0.01));  // in the middle, ends first
  m->startTask(m->after(2, 0.5));
  m->startTask(m->after(3, 0.02));  // last, ends second
  // 0.05 s, which is past the waits of 0.01 and 0.02 but short of 0.13.
  frames(3);
  EXPECT_EQ(m->ended, (std::vector<int>{1, 3}));
  m->startTask(m->after(4, 0.5));  // behind the two that ended
  // Ten frames in all, 0.167 s, so the 0.13 wait is over while both 0.5 waits go on.
  frames(7);
  EXPECT_EQ(m->ended, (std::vector<int>{1, 3, 0}));
  m->startTask(m->now(5));  // ends at once
  m->startTask(m->after(6, 0.01));
  frames(2);
  EXPECT_EQ(m->ended, (std::vector<int>{1, 3, 0, 5, 6}));
  EXPECT_TRUE(m->hasRunningTasks()) << "tasks 2 and 4 still wait";
  m->stopAllTasks();
  EXPECT_FALSE(m->hasRunningTasks());
  m->startTask(m->now(7));
  EXPECT_FALSE(m->hasRunningTasks()) << "an ended task is not running";
  // 0.667 s, longer than the 0.5 s waits, so a task that was not really stopped would log its end.
  frames(40);
  EXPECT_EQ(m->ended, (std::vector<int>{1, 3, 0, 5, 6, 7})) << "2 and 4 were stopped";
  // Sorted because the order in which stopped frames are freed is not pinned here. Each id must
  // occur exactly once: a missing one is a leaked frame, a double one a frame freed twice.
  std::sort(m->freed.begin(), m->freed.end());
  EXPECT_EQ(m->freed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "stopped frames are freed";
  EXPECT_EQ(rt.scheduler().pending(), 0u);
}

TEST_F(FrameOrder, BackgroundLoadReportsProgressThenReplaces) {
  openScene("S", [](Scene& s) { s.createObject("a"); });
  std::vector<SceneStep> steps(4, [](Scene& s) { s.createObject("part"); });
  rt.scenes().registerScene("Big", steps);
  auto op = rt.scenes().loadSceneAsync("Big");
  std::vector<float> seen;
  for (int i = 0; i < 5 && !op->isDone; ++i) {
    frames(1);
    seen.push_back(op->progress);
  }
  // The four steps share the first 0.9, 0.225 for each frame; the swap to the new scene takes a
  // fifth frame and brings 1.0.
  const std::vector<float> want{0.225f, 0.45f, 0.675f, 0.9f, 1.0f};
  ASSERT_EQ(seen.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-6) << i;
  EXPECT_TRUE(op->isDone);
  ASSERT_EQ(rt.scenes().openScenes().size(), 1u);
  EXPECT_EQ(rt.scenes().activeScene()->name(), "Big");
  EXPECT_EQ(rt.scenes().activeScene()->objects().size(), 4u);
}

TEST_F(FrameOrder, DestroyedDuringUpdateLeavesAfterTheLoop) {
  struct Killer : Component {
    Object* victim = nullptr;
    void update() override {
      // The killer was created first, so its update runs while the victim's turn in the same loop
      // is still to come.
      if (victim) scene().destroy(*victim);
      victim = nullptr;
    }
  };
  openScene("S", [](Scene& s) {
    auto* k = s.createObject("k").addComponent<Killer>();
    Object& v = s.createObject("v");
    v.addComponent<Probe>("v");
    k->victim = &v;
  });
  // v was destroyed in k's update before its own update ran: it gets no update
  auto ev = take();
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "v.update"), 0);
  EXPECT_EQ(rt.scenes().activeScene()->find("v"), nullptr);
}

TEST_F(FrameOrder, FrameCapLimitsFixedSteps) {
  Time::fixedDeltaTime = 0.008f;
  Time::maximumDeltaTime = 0.2f;
  openScene("S", [](Scene& s) { s.createObject("a").addComponent<Probe>("a"); });
  take();
  rt.frame(1.0f);  // a long hitch
  auto ev = take();
  // The 1 s hitch is cut to 0.2 s, and 0.2 / 0.008 = 25 steps; uncut it would be 125. The opening
  // frame ran two steps and left about 0.0007, which is too little for one more.
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "a.fixed"), 25);
}


// The frame visits only components that override a hook; an override reached through a base
// class or declared private still counts.
struct LateBase : Component {
  void lateUpdate() override { events.push_back(name() + ".late"); }
  virtual std::string name() const = 0;
};
struct LateOnly : LateBase {
  std::string name() const override { return "lateOnly"; }
};
// Access is checked against the static type, so a call made through Component reaches this
// override although it is private here.
class PrivateUpdate : public Component {
  void update() override { events.push_back("private.update"); }
};

TEST_F(FrameOrder, OverridesThroughBasesAndPrivateOnesRun) {
  openScene("S", [](Scene& s) {
    s.createObject("l").addComponent<LateOnly>();
    s.createObject("p").addComponent<PrivateUpdate>();
    s.createObject("n").addComponent<Component>();
  });
  take();
  frames(1);
  // The update loop ends before the late loop starts, so the object created second logs first. The
  // plain Component adds nothing.
  EXPECT_EQ(take(), (std::vector<std::string>{"private.update", "lateOnly.late"}));
}

// What a hook switches off, disables or reparents under an inactive object takes effect in the
// same loop; switched back on, it runs again.
TEST_F(FrameOrder, ChangesMadeByAHookApplyToTheRestOfTheLoop) {
  struct Switcher : Component {
    Object* parent = nullptr;
    Component* disable = nullptr;
    Object* moveUnder = nullptr;
    Object* hidden = nullptr;
    bool on = true;
    // This object is created first, so its changes come ahead of the others' turns in the same
    // update loop.
    void update() override {
      parent->setActive(on);
      disable->setEnabled(on);
      moveUnder->setParent(on ? nullptr : hidden);
    }
  };
  Switcher* sw = nullptr;
  openScene("S", [&](Scene& s) {
    sw = s.createObject("sw").addComponent<Switcher>();
    Object& parent = s.createObject("parent");
    s.createObject("child", &parent).addComponent<Probe>("child");
    sw->disable = s.createObject("d").addComponent<Probe>("d");
    Object& moved = s.createObject("moved");
    moved.addComponent<Probe>("moved");
    Object& hidden = s.createObject("hidden");
    // An object moved under this one becomes inactive through its parent, without a setActive call
    // of its own.
    hidden.setActive(false);
    sw->parent = &parent;
    sw->moveUnder = &moved;
    sw->hidden = &hidden;
  });
  take();
  sw->on = false;
  frames(1);
  auto ev = take();
  for (const char* id : {"child.update", "d.update", "moved.update", "child.late", "moved.late"})
    EXPECT_EQ(std::count(ev.begin(), ev.end(), id), 0) << id;
  sw->on = true;
  frames(1);
  ev = take();
  // Exactly one lateUpdate each: back in the frame's loops, and not entered twice. Whether update
  // already runs in the frame of the switch is left open.
  for (const char* id : {"child.late", "d.late", "moved.late"})
    EXPECT_EQ(std::count(ev.begin(), ev.end(), id), 1) << id;
}

}  // namespace
}  // namespace zd
