#include "platform/core/log.h"

#include <algorithm>
#include <cerrno>

namespace zd {

void Log::write(std::string_view line) {
  if (!enabled()) return;
  if (capturing_) captured_.emplace_back(line);
  if (file_ && fileError_ == 0) {
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() ||
        std::fputc('\n', file_) == EOF || std::fflush(file_) != 0)
      fileError_ = errno != 0 ? errno : EIO;
  }
  if (hook_) hook_(line);
}

bool Log::contains(std::string_view line) {
  return std::find(captured_.begin(), captured_.end(), line) != captured_.end();
}

}  // namespace zd
