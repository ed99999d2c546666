/*
 * Writes a run's input to a text file and plays such a file back through the same Input, Screen
 * and Ui state. Recorder needs sampleInput() and then endFrame() in each frame, and gathers button
 * presses through Ui::onPress. ReplayPlayer needs advance() before sampleInput(): the first reads
 * a frame, the second applies it.
 */
#include "app/replay_io.h"

#include <cstring>

#include "platform/core/printable.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"

namespace zd::app {

bool Recorder::open(const std::string& path, const Replay& header) {
  if (!file_.open(path, /*dashIsStdout=*/false)) {
    std::fprintf(stderr, "zandrivo: cannot write the replay %s: %s\n", printable(path).c_str(),
                 file_.error().c_str());
    return false;
  }
  file_.write(formatReplayHeader(header));
  // The hook holds this, so finish() clears it, and the destructor calls finish() so that it
  // cannot outlive the recorder.
  Ui::onPress = [this](const std::string& name) {
    // Names with blanks could not be read back; our buttons have none.
    if (name.find_first_of(" \t\r\n") == std::string::npos) frame_.presses.push_back(name);
  };
  return true;
}

Recorder::~Recorder() { finish(); }

void Recorder::sampleInput() {
  if (!file_.isOpen()) return;
  // Both start at 0, so the first real size is written before its frame line; after that only a
  // change is.
  if (Screen::width != width_ || Screen::height != height_) {
    width_ = Screen::width;
    height_ = Screen::height;
    file_.write("size " + std::to_string(width_) + " " + std::to_string(height_) + "\n");
  }
  // Presses made before this point of the frame (by the pilot) belong to this frame too.
  frame_.input = Input::state;
  frame_.input.pointerOverUi = false;
  sampled_ = true;
}

void Recorder::endFrame() {
  // Without a new sample, frame_.input would still be the previous frame's.
  if (!file_.isOpen() || !sampled_) return;
  frame_.dt = Time::unscaledDeltaTime;
  std::string line = formatFrameLine(frame_) + "\n";
  for (auto& p : frame_.presses) line += "press " + p + "\n";
  file_.write(line);
  frame_.presses.clear();
  sampled_ = false;
}

bool Recorder::finish() {
  // The destructor comes here again after an explicit finish(); the closed file keeps "end" from
  // being written twice.
  if (!file_.isOpen()) return !file_.failed();
  Ui::onPress = nullptr;
  file_.write("end\n");
  if (file_.close()) return true;
  std::fprintf(stderr, "zandrivo: cannot write the replay %s: %s; the recording is cut\n",
               printable(file_.path()).c_str(), file_.error().c_str());
  return false;
}

bool ReplayPlayer::open(const std::string& path) {
  path_ = path;
  in_.open(path, std::ios::binary);
  if (!in_) {
    std::fprintf(stderr, "zandrivo: replay %s: cannot be read\n", printable(path).c_str());
    return false;
  }
  reader_ = std::make_unique<ReplayReader>(in_);
  if (!reader_->readHeader()) {
    report();
    return false;
  }
  return true;
}

bool ReplayPlayer::advance() {
  have_ = reader_ && reader_->next(frame_);
  return have_;
}

void ReplayPlayer::report(const std::string& after) const {
  std::fprintf(stderr, "zandrivo: replay %s:%s%s\n", printable(path_).c_str(),
               reader_ ? reader_->error().c_str() : " cannot be read", after.c_str());
}

void ReplayPlayer::sampleInput() {
  if (!have_) return;
  // A frame is applied once, so a repeated call does not press its buttons again.
  have_ = false;
  Screen::width = frame_.width;
  Screen::height = frame_.height;
  Input::state = frame_.input;
  for (auto& name : frame_.presses) Ui::press(name);
}

}  // namespace zd::app
