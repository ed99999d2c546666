/*
 * Passes each line to the capture buffer, the file and the hook, each independent of the others.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cerrno>

namespace zd {

void Log::write(std::string_view line) {
  LogState& s = state_;
  if (s.capturing) s.captured.emplace_back(line);
  if (s.file && s.fileError == 0) {
    // Cleared so that a failure that sets no errno reports EIO, not a stale code.
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() ||
        std::fputc('\n', s.file) == EOF || std::fflush(s.file) != 0)
      s.fileError = errno != 0 ? errno : EIO;
  }
  if (s.hook) s.hook(line);
}

bool Log::contains(std::string_view line) {
  const auto& c = state_.captured;
  return std::find(c.begin(), c.end(), line) != c.end();
}

}  // namespace zd
