#pragma once
// Recording the input of a run, and feeding it back frame for frame.
#include <cstdio>
#include <memory>
#include <string>

#include "app/output_file.h"
#include "platform/input/replay.h"
#include "platform/scene/runtime.h"

namespace zd::app {

// Add right after the input sources, before the UI module: it keeps what the player did this
// frame (before the UI claims the pointer) and writes the frame once its time is known.
class Recorder : public FrameModule {
 public:
  // False with a line on stderr when the file cannot be written.
  bool open(const std::string& path, const Replay& header);
  ~Recorder() override;
  void sampleInput() override;
  void endFrame() override;
  // Writes "end" and closes. False, with one line on stderr, when any of the recording did not
  // reach the file (a full disk): a cut recording would not replay.
  bool finish();

 private:
  OutputFile file_;
  ReplayFrame frame_;
  int width_ = 0, height_ = 0;
  bool sampled_ = false;
};

// Stands in for the input sources: each frame sets the recorded input and presses the
// recorded buttons.
class ReplayPlayer : public FrameModule {
 public:
  explicit ReplayPlayer(const Replay& r) : replay_(r) {}
  bool done() const { return next_ >= replay_.frames.size(); }
  float nextDt() const { return done() ? 0 : replay_.frames[next_].dt; }
  void sampleInput() override;

 private:
  const Replay& replay_;
  std::size_t next_ = 0;
};

// Reads and parses FILE; on failure prints "zandrivo: replay FILE:LINE: reason".
std::unique_ptr<Replay> loadReplay(const std::string& path);

}  // namespace zd::app
