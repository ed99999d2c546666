#pragma once
// The progress store on disk: DIR/progress.db, a SQLite file with one table of integers.
// Every key is loaded into memory when the store opens, so reads never touch SQLite; flush()
// writes the keys changed since the last flush in one transaction.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zd {

// Where the one-line messages for the player go (stderr unless a caller says otherwise).
using StoreWarn = std::function<void(const std::string& line)>;
void warnOnStderr(const std::string& line);

struct SqliteStoreOptions {
  StoreWarn warn = warnOnStderr;
  // SQLite VFS to open the file with; nullptr is the system's default. Tests use a failing one.
  const char* vfs = nullptr;
  // Waits this long for a lock held by another process (the store command, a second game).
  int busyTimeoutMs = 20;
  // fsync on every commit. Off by default: see the comment at the pragma in sqlite_store.cpp.
  bool syncFull = false;
};

class SqliteStore : public Store {
 public:
  static constexpr const char* kFileName = "progress.db";

  static constexpr const char* kLockName = "progress.lock";

  // Opens or creates DIR/progress.db (creating DIR with its parents) and holds DIR/progress.lock
  // while it is open, so no second game or store command writes the same progress. A file that
  // is not a readable store of ours is moved aside to progress.db.corrupt-YYYYMMDD-HHMMSS with
  // one warning line, and the store starts empty. Returns nullptr with the reason in *error when
  // the directory or file cannot be written at all; when another process holds the lock, *error
  // is the one line to show and *inUse is set.
  static std::unique_ptr<SqliteStore> open(const std::string& dir,
                                           const SqliteStoreOptions& options = {},
                                           std::string* error = nullptr, bool* inUse = nullptr);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // Called every frame. Nothing dirty: returns at once. A failed save keeps the changes for
  // the next try (when new writes come, and at close), says so once, and never throws.
  void flush() override;
  // One transaction for the dirty keys; false with the reason on failure (the changes stay
  // dirty). Prints nothing: the store command reports its own errors.
  bool commit(std::string* error = nullptr);

  // Work that may not run inside a frame and has no thread of its own (the browser build): the
  // log's checkpoint. The host calls it after each frame; elsewhere it does nothing.
  void betweenFrames();

  const std::string& path() const { return path_; }
  const std::string& dir() const { return dir_; }
  // False while the last save failed.
  bool saving() const { return !failing_; }
  // Transactions committed so far (a frame with writes costs exactly one).
  std::uint64_t transactions() const { return transactions_; }

  // Asks the checkpoint thread, after the next flush, to copy the log into the main file.
  void requestCheckpoint() override { checkpointWanted_ = true; }
  // Starts the checkpoint thread ahead of the first request.
  void prepareCheckpoint() override;

  // Reads DIR/progress.db without writing anything there (no file is created or moved; a log
  // that cannot be read in place is read from a private copy). A missing file gives an empty
  // map; a damaged, foreign or unreadable one gives nullopt and the reason. Works while a game
  // holds the store.
  static std::optional<std::map<std::string, int>> readOnly(const std::string& dir,
                                                            std::string* error = nullptr,
                                                            const char* vfs = nullptr);

 private:
  SqliteStore() = default;
  class Checkpointer;
  bool prepare(const SqliteStoreOptions& options, bool fresh, std::string* error);
  void close();
  void save();
  static int onWalCommit(void* self, sqlite3* db, const char* name, int pages);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  std::string dir_;
  std::string path_;
  StoreWarn warn_;
  bool failing_ = false;
  // changes_ at the last failed attempt: retry only once something new was written.
  std::uint64_t failedAt_ = 0;
  std::uint64_t transactions_ = 0;
  // Copies the log back into the file off the frame; started on the first full log.
  std::unique_ptr<Checkpointer> checkpointer_;
  const char* vfs_ = nullptr;
  bool checkpointWanted_ = false;
  // The lock on DIR/progress.lock; -1 where none could be made (a read-only place).
  int lockFd_ = -1;
};

// The best store for DIR: the SQLite store, or (after one warning line that progress cannot be
// saved) a memory store holding whatever could still be read from DIR. When another running
// game holds DIR, says so in one line and, if `inUse` is given, sets it and returns nullptr.
std::unique_ptr<Store> openStore(const std::string& dir, const SqliteStoreOptions& options = {},
                                 bool* inUse = nullptr);

}  // namespace zd
