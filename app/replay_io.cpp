#include "app/replay_io.h"

#include <cstring>
#include <fstream>
#include <sstream>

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
  Ui::onPress = [this](const std::string& name) {
    // Names with blanks could not be read back; our buttons have none.
    if (name.find_first_of(" \t\r\n") == std::string::npos) frame_.presses.push_back(name);
  };
  return true;
}

Recorder::~Recorder() { finish(); }

void Recorder::sampleInput() {
  if (!file_.isOpen()) return;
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
  if (!file_.isOpen() || !sampled_) return;
  frame_.dt = Time::unscaledDeltaTime;
  std::string line = formatFrameLine(frame_) + "\n";
  for (auto& p : frame_.presses) line += "press " + p + "\n";
  file_.write(line);
  frame_.presses.clear();
  sampled_ = false;
}

bool Recorder::finish() {
  if (!file_.isOpen()) return !file_.failed();
  Ui::onPress = nullptr;
  file_.write("end\n");
  if (file_.close()) return true;
  std::fprintf(stderr, "zandrivo: cannot write the replay %s: %s; the recording is cut\n",
               printable(file_.path()).c_str(), file_.error().c_str());
  return false;
}

void ReplayPlayer::sampleInput() {
  if (done()) return;
  const ReplayFrame& f = replay_.frames[next_++];
  Screen::width = f.width;
  Screen::height = f.height;
  Input::state = f.input;
  for (auto& name : f.presses) Ui::press(name);
}

std::unique_ptr<Replay> loadReplay(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "zandrivo: replay %s: cannot be read\n", path.c_str());
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  auto r = parseReplay(text.str(), &error);
  if (!r) {
    std::fprintf(stderr, "zandrivo: replay %s:%s\n", path.c_str(), error.c_str());
    return nullptr;
  }
  return std::make_unique<Replay>(std::move(*r));
}

}  // namespace zd::app
