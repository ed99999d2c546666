#pragma once
// The diagnostic log: plain text lines the player never sees. Tests capture them.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

// Where the lines go, kept in the engine context.
struct LogState {
  std::FILE* file = nullptr;
  int fileError = 0;
  bool capturing = false;
  std::vector<std::string> captured;
  std::function<void(std::string_view)> hook;
};

LogState& logState();  // the engine context's

class Log {
 public:
  static void write(std::string_view line);
  // False when no line would go anywhere: callers may skip building one.
  static bool enabled() {
    return state_.capturing || state_.file != nullptr || state_.hook != nullptr;
  }
  // Where lines go besides the capture buffer; nullptr stops writing.
  static void setFile(std::FILE* f) {
    state_.file = f;
    state_.fileError = 0;
  }
  // The errno of the first line the file did not take (a full disk), else 0. Lines after it are
  // not written: the file is cut either way.
  static int fileError() { return state_.fileError; }
  static void startCapture() {
    state_.capturing = true;
    state_.captured.clear();
  }
  static void stopCapture() { state_.capturing = false; }
  static const std::vector<std::string>& captured() { return state_.captured; }
  static bool contains(std::string_view line);
  static void setHook(std::function<void(std::string_view)> hook) { state_.hook = std::move(hook); }

 private:
  static inline LogState& state_ = logState();
};

inline void debugLog(std::string_view line) { Log::write(line); }

}  // namespace zd
