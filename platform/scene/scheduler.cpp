/*
 * Parks suspended tasks as entries and resumes them from two passes of the frame, both run by
 * resume(). Awaiting a WaitAwaiter adds an entry stamped with the task's owner and epoch, and
 * later passes test that stamp and the wait itself. Stopped task frames take another path: bury()
 * queues them and destroyBuried() frees them.
 */
#include "platform/scene/scheduler.h"

#include "platform/core/time.h"
#include "platform/scene/component.h"
#include "platform/scene/runtime.h"

namespace zd {

void WaitAwaiter::await_suspend(Task::Handle h) { Runtime::current()->scheduler().add(h, *this); }

void Scheduler::add(Task::Handle h, const WaitAwaiter& wait) {
  entries_.push_back(Entry{h, h.promise().owner, h.promise().epoch, wait.kind,
                           Time::time + wait.seconds, Time::frameCount, wait.condition, wait.check,
                           true, inEndPass_});
}

bool Scheduler::stillOwned(const Entry& e) const {
  return e.owner != nullptr && e.owner->taskEpoch_ == e.epoch;
}

void Scheduler::resumeFrameWaits() { resume(false); }

void Scheduler::resumeEndOfFrame() {
  inEndPass_ = true;
  resume(true);
  inEndPass_ = false;
}

void Scheduler::resume(bool endOfFrame) {
  // Waits added by resumed tasks land past n, so this pass does not visit them.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.live) continue;
    // Tested before e.check, because the condition lives in the task's frame, which may be gone
    // once the task was stopped.
    if (!stillOwned(e)) {
      e.live = false;
      continue;
    }
    bool ready = false;
    if (endOfFrame) {
      ready = e.kind == WaitKind::EndOfFrame && !e.addedInEndPass;
    } else if (e.frame < Time::frameCount) {
      switch (e.kind) {
        case WaitKind::Seconds:
          // The tolerance absorbs rounding: a wait due at 2.0 is ready at 1.9999999995.
          ready = Time::time >= e.resumeAt - 1e-9;
          break;
        case WaitKind::NextFrame:
          ready = true;
          break;
        case WaitKind::Until:
          ready = !e.check || e.check(e.condition);
          break;
        case WaitKind::EndOfFrame:
          break;
      }
    }
    if (!ready) continue;
    e.live = false;
    Task::Handle h = e.handle;  // entries_ may grow while it runs
    h.resume();
  }
  // Removing entries inside the loop would shift those that i and n refer to.
  std::erase_if(entries_, [](const Entry& e) { return !e.live; });
}

void Scheduler::forget(const Component* owner) {
  for (Entry& e : entries_)
    if (e.owner == owner) {
      e.live = false;
      // Cleared so stillOwned() cannot read a deleted component.
      e.owner = nullptr;
    }
}

void Scheduler::bury(Task::Handle root) { graveyard_.push_back(root); }

void Scheduler::destroyBuried() {
  // Destroying a frame may bury more; the two lists trade places and keep their room.
  while (!graveyard_.empty()) {
    std::swap(graveyard_, dying_);
    for (Task::Handle h : dying_) h.destroy();
    dying_.clear();
  }
}

void Scheduler::clear() {
  entries_.clear();
  destroyBuried();
}

std::size_t Scheduler::pending() const {
  std::size_t n = 0;
  for (const Entry& e : entries_)
    if (e.live && stillOwned(e)) ++n;
  return n;
}

}  // namespace zd
