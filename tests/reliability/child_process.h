#pragma once
// Runs the real zandrivo binary as a player would, with its output kept in files.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace zd::test {

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines of `text`, without their newlines.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    out.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}

// A fresh directory, removed with everything in it at the end.
class ScratchDir {
 public:
  explicit ScratchDir(const char* tag = "zd-rel") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(tag) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string str() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// One run of the binary; stdout and stderr go to files beside each other.
class Child {
 public:
  // Starts ZD_BINARY with `args`; output goes to `outPrefix`.out / .err. `env` entries
  // ("NAME=value") replace or add to the test's own environment.
  Child(const std::vector<std::string>& args, const std::string& outPrefix,
        const std::vector<std::string>& env = {})
      : out_(outPrefix + ".out"), err_(outPrefix + ".err") {
    std::vector<std::string> all{ZD_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> vars = env;
    for (char** e = environ; *e; ++e) {
      const std::string_view var(*e);
      bool replaced = false;
      for (const std::string& v : env)
        replaced = replaced || var.substr(0, var.find('=') + 1) == v.substr(0, v.find('=') + 1);
      if (!replaced) vars.emplace_back(var);
    }
    std::vector<char*> envp;
    for (std::string& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    const int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) throw std::runtime_error("cannot start " + all[0]);
  }
  ~Child() {
    if (!reaped_) {
      ::kill(pid_, SIGKILL);
      wait();
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // The wait status once the child has ended by itself; nothing while it runs.
  std::optional<int> poll() {
    if (reaped_) return status_;
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
      reaped_ = true;
      status_ = st;
      return st;
    }
    return std::nullopt;
  }
  int wait() {
    if (!reaped_) {
      while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
      }
      reaped_ = true;
    }
    return status_;
  }
  // Waits up to `limit`; kills the child when it runs longer. False when it had to be killed.
  bool waitFor(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!poll()) {
      if (std::chrono::steady_clock::now() > end) {
        ::kill(pid_, SIGKILL);
        wait();
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  void kill(int sig = SIGKILL) { ::kill(pid_, sig); }

  std::string out() const { return slurp(out_); }
  std::string err() const { return slurp(err_); }

 private:
  std::string out_, err_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

// Exit code of a child that ended by itself; -signal when a signal ended it.
inline int exitCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return -1000;
}

struct Run {
  int code = 0;  // exitCode(); -9 when the time ran out
  std::string out, err;
};

// Runs the binary to its end, at most `limit` long.
inline Run runBinary(const std::vector<std::string>& args, const std::string& outPrefix,
                     std::chrono::milliseconds limit = std::chrono::seconds(60),
                     const std::vector<std::string>& env = {}) {
  Child c(args, outPrefix, env);
  Run r;
  r.code = c.waitFor(limit) ? exitCode(c.wait()) : -9;
  r.out = c.out();
  r.err = c.err();
  return r;
}

}  // namespace zd::test
