/*
 * Runs the store subcommands on the saved progress. The arguments are checked in full before the
 * store is touched, so a usage error returns 2 without opening it. dump and get then read the
 * values without opening the store for writing, while set and delete open it, change one key and
 * commit. A store that cannot be read, opened or committed gives 1.
 */
#include "app/store_command.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <ostream>

#include "platform/core/printable.h"
#include "platform/store/sqlite_store.h"

namespace zd::app {

namespace {

constexpr const char* kUsage = "usage: zandrivo store dump | get KEY | set KEY VALUE | delete KEY";

// Quoted for an error line: whatever the user typed stays on that one line.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    // c is unsigned so that bytes from 0x80 up, as in UTF-8 text, pass through; as negative chars
    // they would compare below 0x20 and be escaped. A newline becomes \x0a.
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Keys of the game are plain words; '=' would make dump ambiguous, control characters would
// break its lines.
bool validKey(std::string_view key) {
  if (key.empty()) return false;
  for (unsigned char c : key)
    if (c < 0x20 || c == 0x7f || c == '=') return false;
  return true;
}

std::size_t argumentsOf(std::string_view sub) {
  if (sub == "dump") return 0;
  if (sub == "get" || sub == "delete") return 1;
  if (sub == "set") return 2;
  // Marks an unknown name; the caller must test for it before comparing counts, or it would read
  // as a missing argument.
  return SIZE_MAX;
}

}  // namespace

std::optional<std::int32_t> parseStoreValue(std::string_view text) {
  // The sign comes off only for the digit check. from_chars gets the whole text, so -2147483648
  // parses although 2147483648 does not fit. A lone "-" leaves no digits and is refused.
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int runStoreCommand(const std::vector<std::string>& args, const std::string& dataDir) {
  return runStoreCommand(args, dataDir, std::cout, std::cerr);
}

int runStoreCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err) {
  auto usage = [&](const std::string& what) {
    err << "zandrivo store: " << what << "; " << kUsage << "\n";
    return 2;
  };
  if (args.empty()) return usage("missing subcommand");
  const std::string& sub = args[0];
  const std::size_t wanted = argumentsOf(sub);
  if (wanted == SIZE_MAX) return usage("unknown subcommand " + quoted(sub));
  // args[0] is the subcommand itself: "set a" has size 2, and 1 < 2 means an argument is missing.
  // Past both checks, args[1] and args[2] exist wherever they are used below.
  if (args.size() - 1 < wanted) return usage("missing argument for " + sub);
  if (args.size() - 1 > wanted) return usage("too many arguments for " + sub);
  if (wanted >= 1 && !validKey(args[1])) return usage("bad key " + quoted(args[1]));
  std::int32_t value = 0;
  if (sub == "set") {
    const auto parsed = parseStoreValue(args[2]);
    if (!parsed) {
      err << "zandrivo store: " << quoted(args[2])
          << " is not a 32-bit decimal integer (-2147483648 to 2147483647)\n";
      return 2;
    }
    value = *parsed;
  }

  if (sub == "dump" || sub == "get") {
    std::string why;
    const auto values = SqliteStore::readOnly(dataDir, &why);
    if (!values) {
      err << "zandrivo store: cannot read progress in " << dataDir << ": " << why << "\n";
      return 1;
    }
    if (sub == "dump") {
      for (const auto& [key, v] : *values) out << printable(key) << '=' << v << '\n';
    } else {
      const auto it = values->find(args[1]);
      // A key that is not there prints 0 and still succeeds, so the output does not tell it from a
      // stored 0.
      out << (it == values->end() ? 0 : it->second) << '\n';
    }
    return 0;
  }

  SqliteStoreOptions options;
  options.warn = [&](const std::string& line) { err << line << '\n'; };
  options.busyTimeoutMs = 2000;  // a running game holds the lock for a moment each save
  std::string why;
  bool inUse = false;
  auto store = SqliteStore::open(dataDir, options, &why, &inUse);
  if (!store) {
    // A running game holds the progress: the same line the game itself would print.
    if (inUse)
      err << why << "\n";
    else
      err << "zandrivo store: cannot save progress in " << dataDir << ": " << why << "\n";
    return 1;
  }
  if (sub == "set")
    store->setInt(args[1], value);
  else
    store->deleteKey(args[1]);
  // The exit status is 0 only once the commit has succeeded; until then the change must not be
  // taken as saved.
  if (!store->commit(&why)) {
    err << "zandrivo store: cannot save progress in " << dataDir << ": " << why << "\n";
    return 1;
  }
  return 0;
}

}  // namespace zd::app
