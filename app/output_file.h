#pragma once
// A file the user asked for on the command line (a recording, a store dump). Every write is checked
// and the first failure is kept with its reason, so a full disk or a cut file is reported instead
// of passing for success.
#include <cstdio>
#include <string>
#include <string_view>

namespace zd::app {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // False when it cannot be opened; error() says why. "-" is standard output when dashIsStdout.
  bool open(const std::string& path, bool dashIsStdout = true);
  bool isOpen() const { return file_ != nullptr; }
  void write(std::string_view text);
  // Flushes and closes (standard output is flushed, not closed). False when this or any earlier
  // write failed.
  bool close();
  bool failed() const { return errno_ != 0; }
  std::string error() const;  // the reason of the first failure
  const std::string& path() const { return path_; }

 private:
  void fail();
  std::FILE* file_ = nullptr;
  std::string path_;
  int errno_ = 0;
};

}  // namespace zd::app
