#pragma once
// Holds suspended tasks and resumes them at their points of the frame.
#include <cstdint>
#include <vector>

#include "platform/scene/coroutine.h"
#include "platform/scene/task.h"

namespace zd {

class Scheduler {
 public:
  // Room for the waits of a busy scene, so steady play never grows the list.
  Scheduler() {
    entries_.reserve(512);
    graveyard_.reserve(64);
    dying_.reserve(64);
  }
  void add(Task::Handle h, const WaitAwaiter& wait);
  // Step 6 of the frame: seconds, next-frame and until waits.
  void resumeFrameWaits();
  // Step 9: end-of-frame waits.
  void resumeEndOfFrame();
  // Drops the waits of a component about to be deleted.
  void forget(const Component* owner);
  // Frames of stopped tasks are destroyed at the next fixed point, never while they run.
  void bury(Task::Handle root);
  void destroyBuried();
  void clear();
  std::size_t pending() const;

 private:
  struct Entry {
    Task::Handle handle;
    Component* owner;
    std::uint32_t epoch;
    WaitKind kind;
    double resumeAt;
    long frame;
    const void* condition;
    bool (*check)(const void*);
    bool live = true;
    bool addedInEndPass = false;
  };
  void resume(bool endOfFrame);
  bool stillOwned(const Entry& e) const;
  std::vector<Entry> entries_;
  std::vector<Task::Handle> graveyard_, dying_;
  bool inEndPass_ = false;
};

}  // namespace zd
