#pragma once
// Where the game keeps its files.
//   data (progress.db):  --data-dir DIR, else $XDG_DATA_HOME/zandrivo, else ~/.local/share/zandrivo
//   config (ads.ini, settings): $XDG_CONFIG_HOME/zandrivo, else ~/.config/zandrivo
// An XDG variable that is empty or not an absolute path is ignored, as the XDG rules ask. Without
// HOME the home directory comes from the password database; with neither the result is empty.
#include <functional>
#include <string>

namespace zd::app {

// Looks up an environment variable; nullptr when unset. Tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;
const char* systemEnv(const char* name);

// The paths only; nothing is created.
std::string resolveDataDir(const std::string& cliDataDir = "", const EnvLookup& env = systemEnv);
std::string resolveConfigDir(const EnvLookup& env = systemEnv);

// Creates `dir` with its parents when missing. False with the reason in *error otherwise.
bool ensureDirectory(const std::string& dir, std::string* error = nullptr);

// resolveDataDir, created when missing. A directory that cannot be made is still returned: the
// store says once that progress cannot be saved there and the game plays on.
std::string dataDir(const std::string& cliDataDir = "");
// resolveConfigDir; not created (readers need nothing made; a writer calls ensureDirectory).
std::string configDir();

}  // namespace zd::app
