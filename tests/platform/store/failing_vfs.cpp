/*
 * Wraps SQLite's default VFS so that tests can make writes, truncates, syncs or the opening of the
 * log fail while real files lie underneath. FailingVfs::name() copies the default VFS once, puts
 * forwarding callbacks into the copy and registers it under a name of its own. A file opened
 * through it gets the method table below, which consults the switches in FailingVfs and otherwise
 * passes the call to the real file. The switches are read at each call, so a change also affects
 * files that are already open. name() has to run before SQLite is asked for this VFS.
 */
#include "platform/store/failing_vfs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstddef>
#include <thread>

namespace zd::test {
namespace {

sqlite3_vfs* base = nullptr;

// SQLite sees only the head, so it must stay the first member for the casts to hold. The real
// file's own structure lies directly behind this one.
struct File {
  sqlite3_file head;
  sqlite3_file* real;
};
sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

// The entries are matched by position to sqlite3_io_methods. Version 3 tells SQLite that the
// shared-memory and fetch calls are present; the log's index needs the former.
const sqlite3_io_methods kMethods = {
    3,
    [](sqlite3_file* f) {
      int rc = real(f)->pMethods->xClose(real(f));
      return rc;
    },
    [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
      return real(f)->pMethods->xRead(real(f), p, n, o);
    },
    [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
      if (FailingVfs::failWrites) return SQLITE_FULL;
      return real(f)->pMethods->xWrite(real(f), p, n, o);
    },
    [](sqlite3_file* f, sqlite3_int64 size) {
      if (FailingVfs::failWrites) return SQLITE_IOERR_TRUNCATE;
      return real(f)->pMethods->xTruncate(real(f), size);
    },
    [](sqlite3_file* f, int flags) {
      if (FailingVfs::failWrites) return SQLITE_IOERR_FSYNC;
      // Read once into a local, so the test and the sleep use the same value even if another
      // thread changes it.
      if (const int ms = FailingVfs::slowSyncMs; ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      return real(f)->pMethods->xSync(real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) {
      return real(f)->pMethods->xFileSize(real(f), size);
    },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
    [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
    [](sqlite3_file* f, int op, void* arg) {
      return real(f)->pMethods->xFileControl(real(f), op, arg);
    },
    [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
    [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
      return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
      return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
    [](sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); },
    [](sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
      return real(f)->pMethods->xFetch(real(f), o, n, out);
    },
    [](sqlite3_file* f, sqlite3_int64 o, void* p) {
      return real(f)->pMethods->xUnfetch(real(f), o, p);
    },
};

int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<File*>(f);
  // SQLite calls xClose only on a file whose pMethods is set, so the early return below leaves
  // nothing to close.
  file->head.pMethods = nullptr;
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  if (FailingVfs::failLogOpen && (flags & SQLITE_OPEN_WAL)) return SQLITE_CANTOPEN;
  int rc = base->xOpen(base, name, file->real, flags, outFlags);
  // Depends on the real file's methods and not on rc: a failed open may still set them, and SQLite
  // then expects a close, which has to reach the real file.
  if (file->real->pMethods) file->head.pMethods = &kMethods;
  return rc;
}

// SQLite keeps the pointer it is given at registration, so this needs static lifetime.
sqlite3_vfs vfs;

}  // namespace

const char* FailingVfs::name() {
  if (!base) {
    base = sqlite3_vfs_find(nullptr);
    vfs = *base;
    // Version 2 ends at xCurrentTimeInt64; the system call hooks cleared below belong to version
    // 3.
    vfs.iVersion = 2;
    // SQLite allocates this many bytes for each file, which must hold the wrapper and the real
    // file behind it.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
    vfs.zName = "zd-failing";
    vfs.pNext = nullptr;
    vfs.pAppData = nullptr;
    vfs.xOpen = open;
    // The forwarders pass base and not their own argument, since the real VFS reads its private
    // data from the structure it is handed.
    vfs.xDelete = [](sqlite3_vfs*, const char* n, int sync) {
      return base->xDelete(base, n, sync);
    };
    vfs.xAccess = [](sqlite3_vfs*, const char* n, int flags, int* out) {
      return base->xAccess(base, n, flags, out);
    };
    vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
      return base->xFullPathname(base, n, size, out);
    };
    vfs.xDlOpen = [](sqlite3_vfs*, const char* n) { return base->xDlOpen(base, n); };
    vfs.xDlError = [](sqlite3_vfs*, int n, char* out) { base->xDlError(base, n, out); };
    vfs.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return base->xDlSym(base, h, s); };
    vfs.xDlClose = [](sqlite3_vfs*, void* h) { base->xDlClose(base, h); };
    vfs.xRandomness = [](sqlite3_vfs*, int n, char* out) {
      return base->xRandomness(base, n, out);
    };
    vfs.xSleep = [](sqlite3_vfs*, int us) { return base->xSleep(base, us); };
    vfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return base->xCurrentTime(base, out); };
    vfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
      return base->xGetLastError(base, n, out);
    };
    vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
      return base->xCurrentTimeInt64(base, out);
    };
    vfs.xSetSystemCall = nullptr;
    vfs.xGetSystemCall = nullptr;
    vfs.xNextSystemCall = nullptr;
    // The 0 keeps the system VFS as the default, so only stores that ask for this name get the
    // failures.
    sqlite3_vfs_register(&vfs, 0);
  }
  return vfs.zName;
}

}  // namespace zd::test
