#pragma once
// The diagnostic log: plain text lines the player never sees. Tests capture them.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zd {

class Log {
 public:
  static void write(std::string_view line);
  // False when no line would go anywhere: callers may skip building one.
  static bool enabled() { return capturing_ || file_ != nullptr || hook_ != nullptr; }
  // Where lines go besides the capture buffer; nullptr stops writing.
  static void setFile(std::FILE* f) {
    file_ = f;
    fileError_ = 0;
  }
  // The errno of the first line the file did not take (a full disk), else 0. Lines after it are
  // not written: the file is cut either way.
  static int fileError() { return fileError_; }
  static void startCapture() { capturing_ = true; captured_.clear(); }
  static void stopCapture() { capturing_ = false; }
  static const std::vector<std::string>& captured() { return captured_; }
  static bool contains(std::string_view line);
  static void setHook(std::function<void(std::string_view)> hook) { hook_ = std::move(hook); }

 private:
  static inline std::FILE* file_ = nullptr;
  static inline int fileError_ = 0;
  static inline bool capturing_ = false;
  static inline std::vector<std::string> captured_;
  static inline std::function<void(std::string_view)> hook_;
};

inline void debugLog(std::string_view line) { Log::write(line); }

}  // namespace zd
