#include "platform/core/log.h"

#include <algorithm>

namespace zd {

void Log::write(std::string_view line) {
  if (!enabled()) return;
  if (capturing_) captured_.emplace_back(line);
  if (file_) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }
  if (hook_) hook_(line);
}

bool Log::contains(std::string_view line) {
  return std::find(captured_.begin(), captured_.end(), line) != captured_.end();
}

}  // namespace zd
