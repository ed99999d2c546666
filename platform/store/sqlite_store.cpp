#include "platform/store/sqlite_store.h"

#include "platform/store/sqlite_memory.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace zd {

namespace fs = std::filesystem;

namespace {

// Before main, so SQLite's first call in any program with a store already finds it.
[[maybe_unused]] const bool kMemoryInstalled = sqliteMemory::install();

// Marks our files, so a database of another program that happens to be called progress.db is
// never taken for ours.
constexpr std::int32_t kApplicationId = 0x5A445256;
constexpr int kSchemaVersion = 1;
// Opening may wait for a checkpoint or the store command; a frame may not wait that long.
constexpr int kOpenBusyTimeoutMs = 1000;
// Log size (pages) that asks for a checkpoint; SQLite's own default.
constexpr int kCheckpointPages = 1000;
// Log size at which the saving frame checkpoints itself (about 16 MB).
constexpr int kLogLimitPages = 4 * kCheckpointPages;
#ifdef __EMSCRIPTEN__
constexpr bool kWebBuild = true;
#else
constexpr bool kWebBuild = false;
#endif
// In the browser every sync copies the changed files whole into IndexedDB: keep the log short.
constexpr int kWebCheckpointPages = 32;

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS progress("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value INTEGER NOT NULL"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1514426966;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1514426966);
static_assert(kSchemaVersion == 1);

std::string errorText(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : nullptr;
  return msg ? msg : sqlite3_errstr(rc);
}

bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one statement; the first column of each row goes to *rows.
int query(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st, 0);
    if (rows) rows->emplace_back(text ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

enum class Verdict { kOk, kDamaged, kForeign, kFailed };

struct Opened {
  sqlite3* db = nullptr;
  Verdict verdict = Verdict::kFailed;
  std::string reason;
  bool fresh = false;  // no schema yet: a new or empty file
};

void closeDb(sqlite3*& db) {
  if (db) sqlite3_close_v2(db);
  db = nullptr;
}

// Runs one statement; every row, as text, goes to *rows.
int queryRows(sqlite3* db, const char* sql, std::vector<std::vector<std::string>>* rows) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    auto& row = rows->emplace_back();
    for (int c = 0; c < sqlite3_column_count(st); ++c) {
      const unsigned char* text = sqlite3_column_text(st, c);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// SQLite's affinity rules for a declared column type.
bool integerAffinity(const std::string& type) {
  return upper(type).find("INT") != std::string::npos;
}
bool textAffinity(const std::string& type) {
  const std::string t = upper(type);
  return !integerAffinity(t) &&
         (t.find("CHAR") != std::string::npos || t.find("CLOB") != std::string::npos ||
          t.find("TEXT") != std::string::npos);
}

// What is wrong with the progress table for our reads and saves; empty when it is ours. A text
// value column turns every saved number into text, which reads back as nothing; without a key
// that is the primary key (or in a view) no save can succeed.
std::string foreignSchema(const std::string& type,
                          const std::vector<std::vector<std::string>>& columns) {
  if (type != "table") return "progress is a " + type + ", not a table";
  std::vector<std::string> names;
  for (const auto& c : columns) names.push_back(c[0]);
  if (names != std::vector<std::string>{"key", "value"})
    return "the progress table has unknown columns";
  const auto& key = columns[0];
  const auto& value = columns[1];
  if (!textAffinity(key[1])) return "the key column is not text";
  if (!integerAffinity(value[1])) return "the value column is not an integer column";
  if (key[2] != "1" || value[2] != "0") return "the key is not the primary key";
  return "";
}

// Is this a sound store of ours? Reads the whole file once (quick_check), then the schema.
void validate(Opened& o) {
  auto fail = [&](int rc) {
    o.verdict = isDamage(rc) ? Verdict::kDamaged : Verdict::kFailed;
    o.reason = errorText(o.db, rc);
  };
  std::vector<std::string> rows;
  if (int rc = query(o.db, "PRAGMA quick_check", &rows); rc != SQLITE_OK) return fail(rc);
  if (rows.empty() || rows.front() != "ok") {
    o.verdict = Verdict::kDamaged;
    o.reason = "quick_check: " + (rows.empty() ? std::string("no answer") : rows.front());
    return;
  }
  rows.clear();
  if (int rc = query(o.db, "PRAGMA application_id", &rows); rc != SQLITE_OK) return fail(rc);
  const long long appId = rows.empty() ? 0 : std::stoll(rows.front());
  if (appId != 0 && appId != kApplicationId) {
    o.verdict = Verdict::kForeign;
    o.reason = "a database of another program";
    return;
  }
  std::vector<std::vector<std::string>> object;
  if (int rc = queryRows(o.db, "SELECT type FROM sqlite_master WHERE name = 'progress'", &object);
      rc != SQLITE_OK)
    return fail(rc);
  if (object.empty()) {
    std::vector<std::string> objects;
    if (int rc = query(o.db, "SELECT name FROM sqlite_master", &objects); rc != SQLITE_OK)
      return fail(rc);
    if (!objects.empty()) {
      o.verdict = Verdict::kForeign;
      o.reason = "a database of another program (no progress table)";
      return;
    }
    o.fresh = true;
    o.verdict = Verdict::kOk;
    return;
  }
  std::vector<std::vector<std::string>> columns;
  if (int rc = queryRows(
          o.db, "SELECT name, type, pk FROM pragma_table_info('progress') ORDER BY cid", &columns);
      rc != SQLITE_OK)
    return fail(rc);
  if (std::string why = foreignSchema(object.front().front(), columns); !why.empty()) {
    o.verdict = Verdict::kForeign;
    o.reason = why;
    return;
  }
  o.verdict = Verdict::kOk;
}

Opened openChecked(const std::string& name, int flags, const char* vfs) {
  Opened o;
  int rc = sqlite3_open_v2(name.c_str(), &o.db, flags, vfs);
  if (rc != SQLITE_OK) {
    o.verdict = isDamage(rc) ? Verdict::kDamaged : Verdict::kFailed;
    o.reason = errorText(o.db, rc);
    closeDb(o.db);
    return o;
  }
  sqlite3_extended_result_codes(o.db, 1);
  sqlite3_busy_timeout(o.db, kOpenBusyTimeoutMs);
  // The browser's file system has no shared memory for the log's index and the page is the
  // only user of the file: one exclusive connection keeps that index in its own memory.
  if (kWebBuild) query(o.db, "PRAGMA locking_mode = EXCLUSIVE", nullptr);
  // Closing would otherwise checkpoint a log into a file we are about to move aside as damaged,
  // and delete the log.
  sqlite3_db_config(o.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  validate(o);
  if (o.verdict != Verdict::kOk) {
    closeDb(o.db);
    return o;
  }
  sqlite3_db_config(o.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return o;
}

// A file name as an SQLite URI, for the read-only fallbacks.
std::string fileUri(const std::string& path, const char* query) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      uri += buf;
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

// Calls put(key, value) for every well-formed row. Rows a foreign writer broke are skipped, not
// taken for damage: a CHECK constraint here would make quick_check condemn the whole file.
template <typename Put>
int loadRows(sqlite3* db, Put put, int* skipped) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM progress", -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    const int keyLen = sqlite3_column_bytes(st, 0);
    const sqlite3_int64 v = sqlite3_column_int64(st, 1);
    if (!key || sqlite3_column_type(st, 1) != SQLITE_INTEGER || v < INT32_MIN || v > INT32_MAX) {
      ++*skipped;
      continue;
    }
    put(std::string(key, static_cast<std::size_t>(keyLen)), static_cast<std::int32_t>(v));
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

bool taken(const std::string& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// The store's files, in the order a move-aside takes them: the main file first, so a kill
// half-way never leaves the main file without the log that belongs to it.
constexpr const char* kSuffixes[] = {"", "-wal", "-shm"};

// SQLite would wait forever to read a FIFO, and a device is no place for progress.
bool regularOrMissing(const std::string& path, std::string* why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;  // unreadable: SQLite says why
  if (S_ISREG(st.st_mode)) return true;
  *why = path + " is not a regular file";
  return false;
}

bool storeFilesRegular(const std::string& path, std::string* why) {
  for (const char* suffix : kSuffixes)
    if (!regularOrMissing(path + suffix, why)) return false;
  return true;
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::string freeAsideName(const std::string& path) {
  const std::string base = path + ".corrupt-" + timestamp();
  std::string to = base;
  for (int n = 1; taken(to) || taken(to + "-wal") || taken(to + "-shm"); ++n)
    to = base + "-" + std::to_string(n);
  return to;
}

// The second half of a move-aside: every file of the store has a link under its new name;
// drop the old names, main file first. Nothing is lost at any point: each file keeps a name.
bool dropOldNames(const std::string& path, const std::string& to, std::string* error) {
  for (const char* suffix : kSuffixes) {
    if (!taken(path + suffix)) continue;
    if (!taken(to + suffix) && ::link((path + suffix).c_str(), (to + suffix).c_str()) != 0) {
      *error = std::strerror(errno);
      return false;
    }
  }
  for (const char* suffix : kSuffixes) {
    if (taken(path + suffix) && sameFile(path + suffix, to + suffix) &&
        ::unlink((path + suffix).c_str()) != 0) {
      *error = std::strerror(errno);
      return false;
    }
  }
  return true;
}

// Moves the file (and its -wal/-shm, which belong to it) to a name not in use. Never deletes.
// Each file is first linked under its new name, so a kill half-way leaves every file with a name
// the next start recognises (finishMoveAside); where links are not to be had, plain renames.
bool moveAside(const std::string& path, std::string* target, std::string* error) {
  const std::string to = freeAsideName(path);
  if (::link(path.c_str(), to.c_str()) != 0) {
    const int e = errno;
    if (e != EPERM && e != EXDEV && e != EOPNOTSUPP && e != EMLINK && e != ENOSYS) {
      *error = std::strerror(e);
      return false;
    }
    for (const char* suffix : kSuffixes) {
      std::error_code ec;
      if (taken(path + suffix)) fs::rename(path + suffix, to + suffix, ec);
      if (ec && *suffix == '\0') {
        *error = ec.message();
        return false;
      }
    }
    *target = to;
    return true;
  }
  if (!dropOldNames(path, to, error)) return false;
  *target = to;
  return true;
}

// A move-aside cut short by a kill leaves a file of the store linked under an aside name too.
// Finishes it and names the target in *finished; false with the reason when that fails.
bool finishMoveAside(const std::string& path, std::string* finished, std::string* error) {
  const fs::path dir = fs::path(path).parent_path();
  const std::string prefix = fs::path(path).filename().string() + ".corrupt-";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    for (const char* suffix : kSuffixes) {
      const std::string s = suffix;
      if (name.size() < s.size() || name.compare(name.size() - s.size(), s.size(), s) != 0)
        continue;
      if (!sameFile(path + suffix, entry.path().string())) continue;
      *finished = (dir / name.substr(0, name.size() - s.size())).string();
      return dropOldNames(path, *finished, error);
    }
  }
  return true;
}

// A log without its main file still holds progress (a file copied without it, a move cut
// short where links are not to be had). SQLite would drop it beside a new file: keep it aside.
bool keepLoneLog(const std::string& path, const StoreWarn& warn, std::string* error) {
  if (taken(path) || !taken(path + "-wal")) return true;
  const std::string to = freeAsideName(path);
  for (const char* suffix : {"-wal", "-shm"}) {
    std::error_code ec;
    if (taken(path + suffix)) fs::rename(path + suffix, to + suffix, ec);
    if (ec) {
      *error = path + suffix + " has no " + path +
               " beside it and could not be moved aside: " + ec.message();
      return false;
    }
  }
  warn("zandrivo: " + path + "-wal had no " + path + " beside it; kept it as " + to +
       "-wal and starting with empty progress");
  return true;
}

// Another game holding the progress: its pid, which it writes into the lock file once it holds
// the lock (0 when it had not yet).
long holderOf(int fd) {
  for (int tries = 0; tries < 50; ++tries) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n > 0) return std::strtol(buf, nullptr, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return 0;
}

std::string inUseLine(const std::string& dir, long pid) {
  return "zandrivo: the progress in " + dir + " is in use by another running game (pid " +
         (pid > 0 ? std::to_string(pid) : std::string("unknown")) + ")";
}

bool stepDone(sqlite3_stmt* st, int* rcOut) {
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  *rcOut = rc;
  return rc == SQLITE_DONE;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// The browser gives a page no threads: the checkpoint waits for the gap after the frame
// (SqliteStore::betweenFrames), on the one connection there is.
class SqliteStore::Checkpointer {
 public:
  Checkpointer(std::string, const char*) {}
  void start() {}
  void request() { wanted_ = true; }
  bool take() { return std::exchange(wanted_, false); }
  template <class F>
  void whileIdle(F&& f) {
    f();
  }

 private:
  bool wanted_ = false;
};
#else
// SQLite's automatic checkpoint runs inside the commit that fills the log and syncs twice, which
// cost a frame 15 ms here once every thousand saves. A second connection on its own thread does
// it instead; a PASSIVE checkpoint never blocks the game's writes.
class SqliteStore::Checkpointer {
 public:
  Checkpointer(std::string path, const char* vfs) : path_(std::move(path)), vfs_(vfs) {}
  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  // The thread waits for requests from here on.
  void start() {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  void request() {
    {
      std::lock_guard lock(mutex_);
      wanted_ = true;
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
  }
  // Runs f while no checkpoint of the thread's is under way (it holds SQLite's checkpoint lock,
  // so one of ours would do nothing).
  template <class F>
  void whileIdle(F&& f) {
    std::lock_guard busy(working_);
    f();
  }

 private:
  void run() {
    sqlite3* db = nullptr;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return wanted_ || stopping_; });
      if (stopping_) break;
      wanted_ = false;
      lock.unlock();
      // A connection learns that the file is in WAL mode at its first read; until then a
      // checkpoint does nothing.
      if (!db && (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                  vfs_) != SQLITE_OK ||
                  query(db, "SELECT count(*) FROM sqlite_master", nullptr) != SQLITE_OK))
        closeDb(db);
      bool whole = true;
      if (db) {
        int logged = 0, copied = 0;
        std::unique_lock busy(working_);
        const int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
        busy.unlock();
        // A reader in another process (the store command) can hold back the last frames.
        whole = rc != SQLITE_OK || copied >= logged;
      }
      lock.lock();
      if (!whole && !wanted_)
        wanted_ =
            !wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return stopping_; });
    }
    lock.unlock();
    closeDb(db);
  }

  const std::string path_;
  const char* vfs_;
  std::mutex mutex_;
  std::mutex working_;  // held through each checkpoint
  std::condition_variable wake_;
  bool wanted_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
#endif

int SqliteStore::onWalCommit(void* self, sqlite3* db, const char*, int pages) {
  auto* store = static_cast<SqliteStore*>(self);
  if (pages >= kLogLimitPages) {
    // Saves in every frame never let the thread's checkpoint finish, and the log only rewinds
    // after a finished one: finish one here, between this save and the next, so the next save
    // rewinds the log. On a slow disk the thread may be inside a checkpoint that cannot catch
    // up; wait for it to end rather than skip ours, or the log grows without bound.
    auto copyAll = [db] {
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    };
    if (store->checkpointer_)
      store->checkpointer_->whileIdle(copyAll);
    else
      copyAll();
  } else if (pages >= kCheckpointPages || (kWebBuild && pages >= kWebCheckpointPages)) {
    try {
      if (!store->checkpointer_)
        store->checkpointer_ = std::make_unique<Checkpointer>(store->path_, store->vfs_);
      store->checkpointer_->request();
    } catch (...) {
      // No thread to be had: the limit above still bounds the log. Nothing may unwind into SQLite.
    }
  }
  return SQLITE_OK;
}

void warnOnStderr(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& dir,
                                               const SqliteStoreOptions& options,
                                               std::string* error, bool* inUse) {
  auto fail = [&](std::string why) -> std::unique_ptr<SqliteStore> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (dir.empty()) return fail("no data directory");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return fail(ec.message());

  std::unique_ptr<SqliteStore> s(new SqliteStore);
  s->dir_ = dir;
  s->path_ = (fs::path(dir) / kFileName).string();
  s->warn_ = options.warn ? options.warn : StoreWarn(warnOnStderr);
  s->vfs_ = options.vfs;

  // Held for the store's whole life: two games saving into one file would undo each other's
  // progress. The lock goes before anything else is touched.
  const std::string lockPath = (fs::path(dir) / kLockName).string();
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  const bool lockWritable = fd >= 0;
  // A place we may only read: whoever holds an existing lock still counts.
  if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int e = errno;
      if (e == EWOULDBLOCK) {
        const long holder = holderOf(fd);
        ::close(fd);
        if (inUse) *inUse = true;
        return fail(inUseLine(dir, holder));
      }
      ::close(fd);  // no locks on this file system: play on unguarded
      fd = -1;
    } else if (lockWritable) {
      const std::string pid = std::to_string(::getpid()) + "\n";
      if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
        // Only the message of a second game loses its pid.
      }
    }
  }
  s->lockFd_ = fd;

  std::string why;
  if (!storeFilesRegular(s->path_, &why)) return fail(why);
  std::string finished;
  if (!finishMoveAside(s->path_, &finished, &why))
    return fail(s->path_ + " was being moved aside and could not be finished: " + why);
  if (!finished.empty())
    s->warn_("zandrivo: progress store " + s->path_ + " was being moved aside as damaged; " +
             "finished moving it to " + finished + " and starting with empty progress");
  if (!keepLoneLog(s->path_, s->warn_, &why)) return fail(why);

  Opened o;
  for (int attempt = 0; attempt < 2; ++attempt) {
    o = openChecked(s->path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                    options.vfs);
    if (o.verdict == Verdict::kOk) break;
    if (o.verdict == Verdict::kFailed || attempt == 1) return fail(o.reason);
    // A store of another program or schema reads as nothing and takes no saves: to us it is as
    // good as damaged (the same line, which names the reason).
    std::string target;
    if (!moveAside(s->path_, &target, &why))
      return fail(s->path_ + " is damaged (" + o.reason + ") and could not be moved aside: " + why);
    s->warn_("zandrivo: progress store " + s->path_ + " is damaged (" + o.reason +
             "); moved it to " + target + " and starting with empty progress");
  }
  s->db_ = o.db;

  if (!s->prepare(options, o.fresh, &why)) return fail(why);
  return s;
}

bool SqliteStore::prepare(const SqliteStoreOptions& options, bool fresh, std::string* error) {
  auto fail = [&](int rc) {
    *error = errorText(db_, rc);
    return false;
  };
  // An existing file we may read but not write opens "successfully"; catch it here, not at the
  // first save.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    *error = path_ + " is read-only";
    return false;
  }
  // WAL: a commit is appended to the log and becomes visible whole or not at all, so a process
  // killed at any moment loses at most the frame it was saving and never damages the file.
  if (int rc = query(db_, "PRAGMA journal_mode = WAL", nullptr); rc != SQLITE_OK) return fail(rc);
  // NORMAL: in WAL mode no commit is lost when the process dies, only at a power cut or OS crash
  // (and the file stays sound even then). FULL adds an fsync to every frame that saved something,
  // which costs milliseconds on an ordinary disk and would break the frame budget.
  const char* sync = options.syncFull ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL";
  if (int rc = query(db_, sync, nullptr); rc != SQLITE_OK) return fail(rc);
  if (fresh) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
      *error = msg ? msg : sqlite3_errstr(rc);
      sqlite3_free(msg);
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }

  struct {
    sqlite3_stmt** st;
    const char* sql;
  } statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_,
       "INSERT INTO progress(key, value) VALUES(?1, ?2) "
       "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
      {&erase_, "DELETE FROM progress WHERE key = ?1"},
  };
  for (auto& s : statements) {
    int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }

  int skipped = 0;
  int rc = loadRows(
      db_, [&](std::string key, std::int32_t v) { loaded(std::move(key), v); }, &skipped);
  if (rc != SQLITE_OK) return fail(rc);
  if (skipped > 0)
    warn_("zandrivo: ignored " + std::to_string(skipped) + " unreadable entries in " + path_);
  sqlite3_busy_timeout(db_, options.busyTimeoutMs);
  // Replaces SQLite's automatic checkpoint (see Checkpointer).
  sqlite3_wal_hook(db_, &SqliteStore::onWalCommit, this);
  return true;
}

SqliteStore::~SqliteStore() {
  if (db_ && hasChanges()) {
    // Last chance for changes a failed save kept, whether or not anything new came since.
    const bool wasFailing = failing_;
    std::string why;
    if (!commit(&why) && !wasFailing)
      warn_("zandrivo: cannot save progress in " + dir_ + ": " + why +
            "; playing on without saving");
  }
  close();
}

void SqliteStore::close() {
  // Its connection goes first, so closing ours (the last) checkpoints and removes the log.
  checkpointer_.reset();
  for (sqlite3_stmt** st : {&begin_, &commit_, &rollback_, &upsert_, &erase_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  // Closing checkpoints only when no other process has the file open (a store command
  // reading); the main file must hold everything at exit all the same.
  if (db_ && !failing_)
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  closeDb(db_);
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

bool SqliteStore::commit(std::string* error) {
  if (!hasChanges()) return true;
  int rc = SQLITE_MISUSE;
  auto fail = [&] {
    if (error) *error = errorText(db_, rc);
    if (db_ && !sqlite3_get_autocommit(db_)) {
      int ignored;
      stepDone(rollback_, &ignored);
    }
    failing_ = true;
    failedAt_ = changes_;
    return false;
  };
  if (!db_ || !stepDone(begin_, &rc)) return fail();
  for (const Item* item : changes()) {
    const auto& [key, entry] = *item;
    sqlite3_stmt* st = entry.present ? upsert_ : erase_;
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (entry.present) sqlite3_bind_int(st, 2, entry.value);
    if (!stepDone(st, &rc)) return fail();
  }
  if (!stepDone(commit_, &rc)) return fail();
  clearChanges();
  failing_ = false;
  ++transactions_;
  return true;
}

void SqliteStore::betweenFrames() {
#ifdef __EMSCRIPTEN__
  if (db_ && checkpointer_ && checkpointer_->take())
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
#endif
}

void SqliteStore::prepareCheckpoint() {
  if (!db_) return;
  try {
    if (!checkpointer_) checkpointer_ = std::make_unique<Checkpointer>(path_, vfs_);
    checkpointer_->start();
  } catch (...) {
    // No thread to be had now: the request tries again, and the log limit still checkpoints.
  }
}

void SqliteStore::flush() {
  if (hasChanges()) save();
  if (checkpointWanted_ && !hasChanges()) {
    // After the frame's writes, so the checkpoint takes them along.
    checkpointWanted_ = false;
    try {
      if (!checkpointer_) checkpointer_ = std::make_unique<Checkpointer>(path_, vfs_);
      checkpointer_->request();
    } catch (...) {
      // No thread to be had: the exit and the log limit still checkpoint.
    }
  }
}

void SqliteStore::save() {
  // After a failed save, wait for new writes rather than hammering a full disk every frame.
  if (failing_ && changes_ == failedAt_) return;
  const bool wasFailing = failing_;
  try {
    std::string why;
    if (commit(&why)) {
      if (wasFailing) warn_("zandrivo: saving progress in " + dir_ + " again");
    } else if (!wasFailing) {
      warn_("zandrivo: cannot save progress in " + dir_ + ": " + why +
            "; playing on without saving");
    }
  } catch (...) {
    // Out of memory while building a message: play on, the changes stay dirty.
  }
}

namespace {

// A directory of our own for a copy of the store, removed with it.
struct PrivateCopy {
  std::string dir;
  ~PrivateCopy() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  // Copies the main file and its log; the copy's path, or empty when that fails.
  std::string of(const std::string& path) {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "zandrivo-read-XXXXXX").string();
    if (ec || !::mkdtemp(pattern.data())) return "";
    dir = pattern;
    const std::string copy = (fs::path(dir) / SqliteStore::kFileName).string();
    for (const char* suffix : {"", "-wal"}) {
      fs::copy_file(path + suffix, copy + suffix, ec);
      if (ec) return "";
    }
    return copy;
  }
};

}  // namespace

std::optional<std::map<std::string, int>> SqliteStore::readOnly(const std::string& dir,
                                                                std::string* error,
                                                                const char* vfs) {
  auto fail = [&](std::string why) -> std::optional<std::map<std::string, int>> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const std::string path = (fs::path(dir) / kFileName).string();
  std::error_code ec;
  if (dir.empty() || !taken(path)) return std::map<std::string, int>{};
  std::string why;
  if (!storeFilesRegular(path, &why)) return fail(why);

  constexpr int kRead = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
  Opened o = openChecked(path, kRead, vfs);
  PrivateCopy copy;
  if (o.verdict == Verdict::kFailed && fs::file_size(path + "-wal", ec) > 0 && !ec) {
    // A read-only directory cannot hold the log's index, and SQLite reads no log without one:
    // read a copy of both where it can.
    if (std::string copied = copy.of(path); !copied.empty()) o = openChecked(copied, kRead, vfs);
  }
  if (o.verdict == Verdict::kFailed) {
    // No log to read (or no room for a copy): the main file as it stands.
    o = openChecked(fileUri(path, "immutable=1"), kRead | SQLITE_OPEN_URI, vfs);
  }
  if (o.verdict == Verdict::kDamaged || o.verdict == Verdict::kForeign)
    return fail(path + " is damaged (" + o.reason + ")");
  if (o.verdict != Verdict::kOk) return fail(o.reason);

  std::map<std::string, int> values;
  int skipped = 0;
  int rc = SQLITE_OK;
  if (!o.fresh)
    rc = loadRows(
        o.db, [&](std::string key, std::int32_t v) { values.emplace(std::move(key), v); },
        &skipped);
  why = rc == SQLITE_OK ? "" : errorText(o.db, rc);
  closeDb(o.db);
  if (rc != SQLITE_OK) return fail(why);
  return values;
}

std::unique_ptr<Store> openStore(const std::string& dir, const SqliteStoreOptions& options,
                                 bool* inUse) {
  std::string why;
  bool held = false;
  if (auto store = SqliteStore::open(dir, options, &why, &held)) return store;
  const StoreWarn& warn = options.warn ? options.warn : StoreWarn(warnOnStderr);
  if (held) {
    warn(why);
    if (inUse) {
      *inUse = true;
      return nullptr;
    }
  } else {
    warn("zandrivo: cannot save progress in " + (dir.empty() ? std::string("(none)") : dir) + ": " +
         why + "; playing on without saving");
  }
  // A read-only directory still holds the player's progress: play on with it.
  auto memory = std::make_unique<MemoryStore>();
  if (auto values = SqliteStore::readOnly(dir, nullptr, options.vfs)) {
    for (const auto& [key, value] : *values) memory->setInt(key, value);
    memory->flush();
  }
  return memory;
}

}  // namespace zd
