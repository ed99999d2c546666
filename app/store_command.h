#pragma once
// `zandrivo store dump | get KEY | set KEY VALUE | delete KEY`: looks at or edits the saved
// progress (DATA_DIR/progress.db) from the command line.
//
// The command line parser hands over the words after "store" and the data directory, and
// returns the result as the exit status:
//
//   // zandrivo [--data-dir DIR] store set SavedQuest 5
//   return zd::app::runStoreCommand({"set", "SavedQuest", "5"},
//                                   zd::app::resolveDataDir(dataDirOption));
//
// dump prints key=value lines sorted by key; get prints the value (0 when missing); set takes a
// 32-bit signed decimal integer only; delete removes the key. dump and get write nothing.
// Exit status: 0 done; 1 the store could not be read or saved; 2 a usage error (unknown
// subcommand, missing or extra argument, bad key, a value that is not such an integer), with the
// store unchanged.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zd::app {

int runStoreCommand(const std::vector<std::string>& args, const std::string& dataDir);
// The same, printing to the given streams.
int runStoreCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err);

// "-2147483648" to "2147483647": digits with an optional leading minus and nothing else.
std::optional<std::int32_t> parseStoreValue(std::string_view text);

}  // namespace zd::app
