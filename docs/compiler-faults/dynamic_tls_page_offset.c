// LeakSanitizer's tracer dies of SIGSEGV at exit when a dlopen'ed library's thread-local block
// happens to start 16 bytes into a page. Nothing of the game is needed to see it:
//   gcc -shared -fPIC -DLIB docs/compiler-faults/dynamic_tls_page_offset.c -o /tmp/libt.so
//   gcc -fsanitize=address docs/compiler-faults/dynamic_tls_page_offset.c -o /tmp/t
//   /tmp/t /tmp/libt.so
// prints "Tracer caught signal 11: addr=0x18 ..." and "LeakSanitizer has encountered a fatal
// error", exit 1, with GCC 12.2's runtime and with clang 14's (clang -fsanitize=address). With a
// second argument (/tmp/t /tmp/libt.so any) the block lands elsewhere and it exits 0.
//
// Why: the runtime's __tls_get_addr interceptor records each dynamic TLS block so the leak check
// can scan it. A block that starts 16 bytes into a page is taken for glibc 2.19's layout, and the
// 16 bytes before it are read as a {size, start} header. Under ASan those bytes are the
// allocator's own chunk header, so "start" is the allocation's stack id (a small number, here
// 0x18) and the leak check scans memory from there. Which block lands where depends on how many
// allocations came before, so in the game it came and went with unrelated changes, with the
// length of the command line (ctest adds --gtest_also_run_disabled_tests) and with the
// environment; there a GL driver's block was hit and the address was 0x25c8.
//
// ASAN_OPTIONS=intercept_tls_get_addr=0 turns the guess off, and the leak check still sees what
// dynamic TLS holds (the runtime treats the dynamic linker's allocations as reachable): with it,
// the run above exits 0 and reports nothing, while a block dropped instead of stored in `held`
// is still reported as leaked. scripts/sanitize sets it.
#include <stdint.h>

#ifdef LIB
#include <stdlib.h>

__thread void* held[4];  // 32 bytes: one 48-byte chunk of ASan's allocator

void** touch(void) {
  held[0] = malloc(100);  // reachable only through the TLS block
  return held;
}
#else
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

static void* kept[4096];

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  void* lib = dlopen(argv[1], RTLD_NOW);
  if (!lib) return 2;
  void** (*touch)(void);
  *(void**)&touch = dlsym(lib, "touch");
  int n = 0;
  // Chunks of one size are handed out in address order: stop when the next one (the TLS block,
  // made at the first touch) starts 16 bytes into a page.
  while (argc == 2 && n < 4096) {
    kept[n] = malloc(32);
    if (((uintptr_t)kept[n++] + 48) % 4096 == 16) break;
  }
  void** block = touch();
  fprintf(stderr, "after %d allocations the TLS block is at %p, page offset %#lx\n", n,
          (void*)block, (unsigned long)((uintptr_t)block % 4096));
  return 0;
}
#endif
