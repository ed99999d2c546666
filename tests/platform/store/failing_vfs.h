#pragma once
// An SQLite VFS over the system one that fails on demand. Tests run as root, where chmod does
// not stop a write, so a full disk and a read-only directory are made here instead.
#include <atomic>

namespace zd::test {

struct FailingVfs {
  // Registers the VFS on first use; pass the name to SqliteStoreOptions::vfs.
  static const char* name();
  // Every write, truncate and sync fails as on a full disk.
  static inline bool failWrites = false;
  // The write-ahead log cannot be opened, as in a directory we may only read.
  static inline bool failLogOpen = false;
  // Every sync first waits this long, as on a disk a busy machine shares: the background
  // checkpoint falls behind the writes.
  static inline std::atomic<int> slowSyncMs{0};
  static void clear() {
    failWrites = failLogOpen = false;
    slowSyncMs = 0;
  }
};

}  // namespace zd::test
