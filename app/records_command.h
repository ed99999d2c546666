#pragma once
// `zandrivo records [--data-dir DIR]`: one line per level won, in level order,
// `level=N stars=S best=...` with N counted as the level select counts (from 1). Reads the store
// without writing. Exit status: 0 done (nothing printed when no level was won yet); 1 the store
// could not be read; 2 a usage error.
#include <iosfwd>
#include <string>
#include <vector>

namespace zd::app {

int runRecordsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zd::app
