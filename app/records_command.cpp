/*
 * Prints the records held in the saved progress. The arguments are parsed first, then the values
 * are read without opening the store for writing and put into a MemoryStore, because readRecord
 * works on a store. Failures go to err and records to out.
 */
#include "app/records_command.h"

#include <ostream>

#include "app/data_dir.h"
#include "game/progress/keys.h"
#include "game/progress/records.h"
#include "platform/core/printable.h"
#include "platform/store/sqlite_store.h"

namespace zd::app {

namespace {

constexpr const char* kUsage = "usage: zandrivo records [--data-dir DIR]";

}  // namespace

int runRecordsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string dir;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--data-dir") {
      if (i + 1 >= args.size()) {
        err << "zandrivo records: --data-dir needs a directory; " << kUsage << "\n";
        return 2;
      }
      // Steps over the directory so the loop does not take it for an option; the last one given
      // wins.
      dir = args[++i];
    } else if (a.rfind("--data-dir=", 0) == 0) {
      // 11 is the length of "--data-dir=".
      dir = a.substr(11);
    } else if (a == "--help" || a == "-h") {
      out << kUsage << "\n";
      return 0;
    } else {
      err << "zandrivo records: unexpected argument \"" << printable(a) << "\"; " << kUsage
          << "\n";
      return 2;
    }
  }
  const std::string dataDir = resolveDataDir(dir);
  std::string why;
  const auto values = SqliteStore::readOnly(dataDir, &why);
  if (!values) {
    err << "zandrivo records: cannot read progress in " << dataDir << ": " << why << "\n";
    return 1;
  }
  MemoryStore store;
  for (const auto& [key, v] : *values) store.setInt(key, v);
  // Levels count from 0 here, so level 0 prints as level=1; a level without a record prints
  // nothing.
  for (int level = 0; level <= progress::kLastReachableLevel; ++level)
    if (const auto r = progress::readRecord(store, level))
      out << "level=" << level + 1 << " stars=" << r->stars << " best=" << progress::bestText(*r)
          << "\n";
  return 0;
}

}  // namespace zd::app
