/*
 * Turns a shipped file's name into a full path by trying the root folders in order and returning
 * the first regular file.
 */
#include "platform/core/data_files.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zd {

namespace {

namespace fs = std::filesystem;

// Worked out on the first call and kept; empty when SDL gives no base path.
const std::string& installedRoot() {
  static const std::string root = [] {
    std::string out;
    if (char* base = SDL_GetBasePath()) {  // the executable's folder, with a trailing '/'
      out = (fs::path(base) / ".." / "share" / "zandrivo").lexically_normal().string();
      SDL_free(base);
    }
    return out;
  }();
  return root;
}

// The error_code overload makes a failed lookup false instead of an exception.
bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

}  // namespace

std::string dataFile(std::string_view name) {
  if (name.empty()) return {};
  const char* env = std::getenv("ZANDRIVO_DATA_DIR");
  const std::string roots[] = {env && *env ? env : "", installedRoot(),
#ifdef ZD_SOURCE_ROOT
                               ZD_SOURCE_ROOT
#else
                               ""
#endif
  };
  for (const std::string& root : roots) {
    // An empty root would make the name relative to the working directory.
    if (root.empty()) continue;
    const fs::path p = fs::path(root) / name;
    if (isFile(p)) return p.string();
  }
  return {};
}

}  // namespace zd
