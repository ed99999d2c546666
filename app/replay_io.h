#pragma once
// Recording the input of a run, and feeding it back frame for frame.
#include <cstdio>
#include <fstream>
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

// Stands in for the input sources: reads the replay a frame at a time as it plays (memory stays
// a few lines whatever its length), sets the recorded input and presses the recorded buttons.
class ReplayPlayer : public FrameModule {
 public:
  // Opens FILE and reads its header. False, with "zandrivo: replay FILE:LINE: reason" on
  // stderr, when it cannot be read or its header is damaged.
  bool open(const std::string& path);
  const Replay& header() const { return reader_->header(); }
  // The screen size of the first frame; 0 when the replay has no size line before it.
  int firstWidth() const { return reader_->width(); }
  int firstHeight() const { return reader_->height(); }
  // Reads the next frame, for sampleInput() to apply. False at the end of the replay, or at a
  // damaged line (failed()).
  bool advance();
  float dt() const { return frame_.dt; }
  bool failed() const { return reader_ && reader_->failed(); }
  // "zandrivo: replay FILE:LINE: reason" plus what follows it.
  void report(const std::string& after = "") const;
  void sampleInput() override;

 private:
  std::string path_;
  std::ifstream in_;
  std::unique_ptr<ReplayReader> reader_;
  ReplayFrame frame_;
  bool have_ = false;  // frame_ is read and not yet applied
};

}  // namespace zd::app
