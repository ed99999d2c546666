/*
 * Builds the data and config paths from the command line, the environment and the home directory,
 * with an empty string for "no place found", and creates a directory only when asked to.
 */
#include "app/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zd::app {

namespace fs = std::filesystem;

namespace {

// Null, empty and relative values all become "", which leaves underXdg one case to test.
std::string absoluteOrEmpty(const char* value) {
  if (!value || !*value || value[0] != '/') return {};
  return value;
}

std::string home(const EnvLookup& env) {
  if (const char* h = env("HOME"); h && *h) return h;
  // pw points to storage that a later call may overwrite; the returned string is a copy.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return {};
}

// A base of /d gives /d/zandrivo. For data, without a usable variable and with HOME=/home/u, it is
// /home/u/.local/share/zandrivo.
std::string underXdg(const EnvLookup& env, const char* variable, const char* fallback) {
  if (std::string base = absoluteOrEmpty(env(variable)); !base.empty())
    return (fs::path(base) / "zandrivo").string();
  const std::string h = home(env);
  if (h.empty()) return {};
  return (fs::path(h) / fallback / "zandrivo").string();
}

}  // namespace

const char* systemEnv(const char* name) { return std::getenv(name); }

std::string resolveDataDir(const std::string& cliDataDir, const EnvLookup& env) {
  if (!cliDataDir.empty()) return cliDataDir;
  return underXdg(env, "XDG_DATA_HOME", ".local/share");
}

std::string resolveConfigDir(const EnvLookup& env) {
  return underXdg(env, "XDG_CONFIG_HOME", ".config");
}

bool ensureDirectory(const std::string& dir, std::string* error) {
  if (dir.empty()) {
    if (error) *error = "no directory (HOME is not set)";
    return false;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  // ec is clear but the path is no directory: the message then says so.
  if (!ec && fs::is_directory(dir, ec)) return true;
  if (error) *error = ec ? ec.message() : "not a directory";
  return false;
}

std::string dataDir(const std::string& cliDataDir) {
  std::string dir = resolveDataDir(cliDataDir);
  ensureDirectory(dir);
  return dir;
}

std::string configDir() { return resolveConfigDir(); }

}  // namespace zd::app
