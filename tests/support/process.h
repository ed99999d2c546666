#pragma once
// Running the real game binary from tests, and reading back what it wrote.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zd::test {

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct RunResult {
  int status;       // exit status, -1 when it did not exit normally
  std::string err;  // what it wrote to stderr
};

// Runs `zandrivo ARGS` (arguments are passed to the shell as written) with stdout discarded.
inline RunResult runZandrivo(const std::string& args, const std::filesystem::path& scratch) {
  std::filesystem::path err = scratch / "stderr.txt";
  std::string cmd = std::string(ZD_BINARY) + " " + args + " 2>" + err.string() + " >/dev/null";
  int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(err)};
}

}  // namespace zd::test
