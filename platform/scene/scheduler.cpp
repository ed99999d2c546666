#include "platform/scene/scheduler.h"

#include "platform/core/time.h"
#include "platform/scene/component.h"
#include "platform/scene/runtime.h"

namespace zd {

void WaitAwaiter::await_suspend(Task::Handle h) {
  Runtime::current()->scheduler().add(h, kind, seconds, std::move(until));
}

void Scheduler::add(Task::Handle h, WaitKind kind, double seconds, std::function<bool()> until) {
  Entry e{h,     h.promise().owner, h.promise().epoch, kind, Time::time + seconds, Time::frameCount,
          std::move(until), true,  inEndPass_};
  entries_.push_back(std::move(e));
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
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = entries_[i];
    if (!e.live) continue;
    if (!stillOwned(e)) {
      e.live = false;
      continue;
    }
    bool ready = false;
    if (endOfFrame) {
      ready = e.kind == WaitKind::EndOfFrame && !e.addedInEndPass;
    } else if (e.frame < Time::frameCount) {
      switch (e.kind) {
        case WaitKind::Seconds: ready = Time::time >= e.resumeAt - 1e-9; break;
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::Until: ready = !e.until || e.until(); break;
        case WaitKind::EndOfFrame: break;
      }
    }
    if (!ready) continue;
    e.live = false;
    Task::Handle h = e.handle;  // entries_ may grow while it runs
    h.resume();
  }
  std::erase_if(entries_, [](const Entry& e) { return !e.live; });
}

void Scheduler::forget(const Component* owner) {
  for (Entry& e : entries_)
    if (e.owner == owner) {
      e.live = false;
      e.owner = nullptr;
    }
}

void Scheduler::bury(Task::Handle root) { graveyard_.push_back(root); }

void Scheduler::destroyBuried() {
  while (!graveyard_.empty()) {
    auto dead = std::move(graveyard_);
    graveyard_.clear();
    for (Task::Handle h : dead) h.destroy();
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
