/*
 * Writes timed lines to one file shared by the whole process, which begin opens; before that and
 * after end the other calls do nothing.
 */
#include "app/frame_log.h"

#include <time.h>

#include <cstdlib>

#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"

namespace zd::app {

namespace {
long long nowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}
}  // namespace

void FrameLog::begin() {
  // Taken before the file is opened, so that work is not left out of the start-up time.
  const long long t = nowNs();
  if (file_) return;
  const char* path = std::getenv("ZD_FRAME_LOG");
  if (!path || !*path) return;
  file_ = std::fopen(path, "w");
  if (!file_) {
    std::fprintf(stderr, "zandrivo: cannot write the frame log %s\n", path);
    return;
  }
  std::fprintf(file_, "main %lld\n", t);
  lastNs_ = t;
}

void FrameLog::mark(const char* what) {
  if (!file_) return;
  const long long t = nowNs();
  std::fprintf(file_, "%s %lld\n", what, t);
  lastNs_ = t;
}

void FrameLog::frame(long index, const SceneManager& scenes) {
  if (!file_) return;
  const long long t = nowNs();
  // Nanoseconds divided by 1e6 are milliseconds: 16700000 is written as 16.700. The first frame
  // counts from the last mark.
  std::fprintf(file_, "frame %ld %lld %.3f", index, t, static_cast<double>(t - lastNs_) / 1e6);
  for (const auto& s : scenes.openScenes()) std::fprintf(file_, " %s", s->name().c_str());
  std::fputc('\n', file_);
  lastNs_ = t;
}

void FrameLog::end() {
  if (!file_) return;
  std::fclose(file_);
  // Makes later calls return early instead of using a closed file.
  file_ = nullptr;
}

}  // namespace zd::app
