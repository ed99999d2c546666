#include "app/output_file.h"

#include <cerrno>
#include <cstring>

namespace zd::app {

OutputFile::~OutputFile() { close(); }

bool OutputFile::open(const std::string& path, bool dashIsStdout) {
  close();
  path_ = path;
  errno_ = 0;
  errno = 0;
  file_ = dashIsStdout && path == "-" ? stdout : std::fopen(path.c_str(), "w");
  if (!file_) fail();
  return file_ != nullptr;
}

void OutputFile::fail() {
  // A failing stdio call sets errno; keep a reason even when one did not.
  if (errno_ == 0) errno_ = errno != 0 ? errno : EIO;
}

void OutputFile::write(std::string_view text) {
  if (!file_ || errno_ != 0) return;  // after a failure the rest would be cut anyway
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) fail();
}

bool OutputFile::close() {
  if (file_) {
    errno = 0;
    if (file_ == stdout) {
      if (std::fflush(file_) != 0 || std::ferror(file_)) fail();
    } else if (std::fclose(file_) != 0) {
      fail();
    }
    file_ = nullptr;
  }
  return errno_ == 0;
}

std::string OutputFile::error() const { return errno_ ? std::strerror(errno_) : ""; }

}  // namespace zd::app
