#pragma once
// The persistent store of 32-bit integers under text keys. A missing key reads 0.
// Reads are in-memory lookups; writes are kept until flush() puts a frame's writes on disk.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zd {

class Store {
 public:
  virtual ~Store() = default;
  int getInt(std::string_view key) const;
  void setInt(std::string_view key, std::int32_t value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  // All keys, sorted.
  std::map<std::string, int> all() const;
  // Writes the changes since the last flush in one go. The runtime calls it every frame.
  virtual void flush() {}
  // A match ended: after the next flush, the saved progress should reach the main file soon,
  // off the frame. Nothing to do for a store without a log.
  virtual void requestCheckpoint() {}

 protected:
  struct Change {
    bool deleted;
    std::int32_t value;
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::int32_t, Hash, std::equal_to<>> values_;
  // Keys changed since the last flush; the last change of a key wins.
  std::unordered_map<std::string, Change, Hash, std::equal_to<>> dirty_;
  // Counts every real change, so a store can tell new writes from ones it already tried.
  std::uint64_t changes_ = 0;
};

// Keeps everything in memory; for tests and for playing on when the disk is unusable.
class MemoryStore : public Store {
 public:
  void flush() override { dirty_.clear(); }
};

}  // namespace zd
