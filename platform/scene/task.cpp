#include "platform/scene/task.h"

#include <array>
#include <new>

namespace zd {

namespace {

// Frames are sorted into buckets of 64-byte steps up to 4 KiB; bigger ones go to the heap.
constexpr std::size_t kStep = 64;
constexpr std::size_t kBuckets = 64;

struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kBuckets>& freeLists() {
  static std::array<FreeBlock*, kBuckets> lists{};
  return lists;
}

// Under AddressSanitizer every frame goes to the heap, so a frame used after its task ended
// is reported instead of hidden by the free list.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

std::size_t bucketOf(std::size_t size) {
  return kPooled ? (size + kStep - 1) / kStep - 1 : kBuckets;
}

// A block no free list holds is cut from a chunk made ahead, so the first tasks of a match
// cost no heap call either. The pages of a chunk are touched only as blocks are cut.
constexpr std::size_t kChunk = 256 * 1024;
constexpr std::size_t kChunkHeader = 64;  // links the chunks, so they stay reachable

struct Chunks {
  char* last = nullptr;  // its first bytes hold the chunk before it
  char* next = nullptr;
  char* end = nullptr;
};

Chunks& chunks() {
  static Chunks c;
  return c;
}

void* cut(std::size_t bytes) {
  Chunks& c = chunks();
  if (static_cast<std::size_t>(c.end - c.next) < bytes) {
    char* fresh = static_cast<char*>(::operator new(kChunk));
    *reinterpret_cast<char**>(fresh) = c.last;
    c.last = fresh;
    c.next = fresh + kChunkHeader;
    c.end = fresh + kChunk;
  }
  void* p = c.next;
  c.next += bytes;
  return p;
}

}  // namespace

void* Task::promise_type::operator new(std::size_t size) {
  std::size_t b = bucketOf(size);
  if (b >= kBuckets) return ::operator new(size);
  FreeBlock*& head = freeLists()[b];
  if (head) {
    FreeBlock* block = head;
    head = block->next;
    return block;
  }
  return cut((b + 1) * kStep);
}

void Task::promise_type::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  std::size_t b = bucketOf(size);
  if (b >= kBuckets) {
    ::operator delete(p);
    return;
  }
  auto* block = static_cast<FreeBlock*>(p);
  block->next = freeLists()[b];
  freeLists()[b] = block;
}

}  // namespace zd
