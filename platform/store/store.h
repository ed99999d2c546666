#pragma once
// The persistent store of 32-bit integers under text keys. A missing key reads 0.
// Reads are in-memory lookups; writes are kept until flush() puts a frame's writes on disk.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zd {

class Store {
 public:
  Store() { dirty_.reserve(64); }
  virtual ~Store() = default;
  int getInt(std::string_view key) const;
  void setInt(std::string_view key, std::int32_t value);
  bool hasKey(std::string_view key) const;
  void deleteKey(std::string_view key);
  // Room for a key that a later frame may write, so that write needs no heap (a match's end
  // writes keys its first win creates). The key still reads as missing until it is set.
  void reserveKey(std::string_view key);
  // All keys, sorted.
  std::map<std::string, int> all() const;
  // Writes the changes since the last flush in one go. The runtime calls it every frame.
  virtual void flush() {}
  // A match ended: after the next flush, the saved progress should reach the main file soon,
  // off the frame. Nothing to do for a store without a log.
  virtual void requestCheckpoint() {}
  // A checkpoint will be asked for later (a match has started): make ready what it needs now,
  // so asking for it needs no heap.
  virtual void prepareCheckpoint() {}

 protected:
  // A deleted or reserved key keeps its entry (not present), so writing it again is free.
  struct Entry {
    std::int32_t value = 0;
    bool present = false;
    bool dirty = false;  // listed in dirty_
  };
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Entries = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;
  using Item = Entries::value_type;

  // A key read from disk.
  void loaded(std::string key, std::int32_t value);
  bool hasChanges() const { return !dirty_.empty(); }
  // The keys changed since the last flush, each once, with what it holds now (a key that is
  // not present was deleted).
  const std::vector<Item*>& changes() const { return dirty_; }
  // The changes reached disk.
  void clearChanges();

  // Counts every real change, so a store can tell new writes from ones it already tried.
  std::uint64_t changes_ = 0;

 private:
  void changed(Item& item);

  Entries entries_;
  // Entries' nodes stay put when the table grows, so pointers to them last.
  std::vector<Item*> dirty_;
};

// Keeps everything in memory; for tests and for playing on when the disk is unusable.
class MemoryStore : public Store {
 public:
  void flush() override { clearChanges(); }
};

}  // namespace zd
