// Loaded into the game with LD_PRELOAD by the kill tests: kills the process at an exact step of
// its file work, which a kill at a random moment would hit only by luck.
//   ZD_KILL_ON=aside    count link, unlink and rename of a progress.db file (a damaged store
//                       moved aside, SQLite removing its log)
//   ZD_KILL_ON=dbwrite  count writes into progress.db itself; with the log, only a checkpoint
//                       (or making the file) writes there
//   ZD_KILL_AT=N        SIGKILL just before the N-th counted call
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long counted;

static int mode(void) {
  const char* on = getenv("ZD_KILL_ON");
  if (!on) return 0;
  if (strcmp(on, "aside") == 0) return 1;
  if (strcmp(on, "dbwrite") == 0) return 2;
  return 0;
}

static void step(int kind) {
  if (mode() != kind) return;
  const char* at = getenv("ZD_KILL_AT");
  if (at && __atomic_add_fetch(&counted, 1, __ATOMIC_SEQ_CST) == atol(at)) raise(SIGKILL);
}

static int ours(const char* path) { return path && strstr(path, "progress.db") != NULL; }

// The file an open descriptor names is the main store file (not its log or index).
static int mainFile(int fd) {
  char link[64], target[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return 0;
  target[n] = '\0';
  const size_t len = strlen(target);
  return len >= 12 && strcmp(target + len - 12, "/progress.db") == 0;
}

// The real function, past this library (memcpy: ISO C has no cast from object to function pointer).
#define NEXT(name, var)                 \
  __typeof__(&name) var;                \
  {                                     \
    void* found = dlsym(RTLD_NEXT, #name); \
    memcpy(&var, &found, sizeof var);   \
  }

int link(const char* from, const char* to) {
  NEXT(link, real);
  if (ours(from)) step(1);
  return real(from, to);
}

int unlink(const char* path) {
  NEXT(unlink, real);
  if (ours(path)) step(1);
  return real(path);
}

int rename(const char* from, const char* to) {
  NEXT(rename, real);
  if (ours(from)) step(1);
  return real(from, to);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
  NEXT(pwrite, real);
  if (mode() == 2 && mainFile(fd)) step(2);
  return real(fd, buf, n, at);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
  NEXT(pwrite64, real);
  if (mode() == 2 && mainFile(fd)) step(2);
  return real(fd, buf, n, at);
}
