#pragma once
// Blocks kept by size and handed out again, for libraries that free small blocks and ask for
// the same sizes moments later while the game plays (Bullet's broadphase nodes, SQLite's
// cursors): once warm, they take nothing from the heap. Blocks up to 1 KiB are kept in 16-byte
// classes; larger ones go straight back. Under AddressSanitizer every block goes straight back,
// so the sanitizer still sees a library's use of freed memory; under valgrind a kept block reads
// as freed. Safe from several threads. Constant-initialised, so usable before main.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace zd {

class BlockPool {
 public:
  constexpr BlockPool() = default;
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // 16-byte aligned, holding at least n bytes; nullptr when the heap has nothing left.
  void* allocate(std::size_t n);
  void release(void* p);
  // A block holding n bytes with p's contents (p itself when its class holds n already);
  // nullptr on failure, and p is then untouched.
  void* reallocate(void* p, std::size_t n);
  // How much the block can hold.
  static std::size_t capacity(const void* p);
  // How much a block asked for with n bytes will hold.
  static std::size_t roundUp(std::size_t n);
  // Keeps at least `count` blocks at hand for asks of n bytes.
  void stock(std::size_t n, int count);

  long kept() const;       // blocks kept for reuse now
  long taken() const;      // blocks taken from the heap so far, kept ones or not
  static bool recycles();  // false where every block goes straight back

 private:
  static constexpr std::size_t kClasses = 64;
  struct FreeBlock {
    FreeBlock* next;
  };
  void* fresh(std::uint32_t sizeClass, std::size_t bytes);
  void keep(void* p, std::uint32_t sizeClass);  // with mutex_ held

  mutable std::mutex mutex_;
  FreeBlock* free_[kClasses + 1] = {};
  long freeCount_[kClasses + 1] = {};
  long kept_ = 0;
  std::atomic<long> taken_{0};
};

}  // namespace zd
