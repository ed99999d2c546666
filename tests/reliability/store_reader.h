#pragma once
// Looks at progress.db as another program would: plain SQLite, none of the game's store code.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace zd::test {

using Values = std::map<std::string, int>;

// The rows of the progress table in the committed state; nothing when the file cannot be read
// or holds no such table yet.
inline std::optional<std::map<std::string, int>> readProgress(const std::string& dbPath) {
  sqlite3* db = nullptr;
  std::optional<std::map<std::string, int>> out;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 50);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM progress", -1, &st, nullptr) == SQLITE_OK) {
      std::map<std::string, int> rows;
      int rc = SQLITE_ROW;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
            sqlite3_column_int(st, 1);
      if (rc == SQLITE_DONE) out = std::move(rows);
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// SQLite's own verdict on the file ("ok" when sound), read the way the next start reads it.
inline std::string integrityCheck(const std::string& dbPath) {
  sqlite3* db = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* st = nullptr;
    verdict = "cannot check";
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
      verdict.clear();
      while (sqlite3_step(st) == SQLITE_ROW) {
        if (!verdict.empty()) verdict += "; ";
        verdict += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return verdict;
}

// Copies progress.db and its log from `fromDir` into `toDir` and returns the copy's path, so a
// store on a full or read-only disk can still be checked (SQLite needs to write beside a file
// to read its log).
inline std::string copyOfStore(const std::string& fromDir, const std::string& toDir) {
  namespace fs = std::filesystem;
  fs::create_directories(toDir);
  for (const char* name : {"progress.db", "progress.db-wal"}) {
    std::error_code ec;
    fs::remove(fs::path(toDir) / name, ec);
    if (fs::exists(fs::path(fromDir) / name))
      fs::copy_file(fs::path(fromDir) / name, fs::path(toDir) / name);
  }
  return (fs::path(toDir) / "progress.db").string();
}

}  // namespace zd::test
