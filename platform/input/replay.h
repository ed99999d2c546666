#pragma once
// Replays: the input of a run, frame by frame, as plain text.
//
//   zandrivo-replay 1                 format and version (first line)
//   seed 1234                         the random seed of the run
//   scene MainMenu                    the first scene
//   level 2                           (optional) the level launched with --level
//   ads fill                          the offline ad fill
//   store SavedQuest 7                one line per key of the store at the start
//   size 1280 720                     the screen size, before the first frame and on change
//   f DT X Y PTR H V KEYS             one frame: real frame time, pointer pixels (y up),
//                                     pointer flags (d pressed, h held, u released, - none,
//                                     three letters), axes, keys as NAME:FLAGS joined by ','
//                                     or '-' for none
//   press NAME                        a button pressed by name during the frame above
//   end                               last line
// Numbers are written so they read back to the same float.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.h"

namespace zd {

constexpr int kReplayVersion = 1;

struct ReplayFrame {
  float dt = 0;
  InputState input;
  int width = 0, height = 0;
  std::vector<std::string> presses;
};

struct Replay {
  std::uint64_t seed = 0;
  std::string scene;
  std::optional<int> level;
  std::string ads = "fill";
  std::map<std::string, int> store;
  std::vector<ReplayFrame> frames;
};

const char* keyName(Key k);
std::optional<Key> keyFromName(const std::string& name);

std::string formatFrameLine(const ReplayFrame& f);
// Parses a whole replay. On failure returns nothing and sets *error to "LINE: reason".
std::optional<Replay> parseReplay(const std::string& text, std::string* error);
std::string formatReplayHeader(const Replay& r);

}  // namespace zd
