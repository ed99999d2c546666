#pragma once
// Replays: the input of a run, frame by frame, as plain text.
//
//   zandrivo-replay 1                 format and version (first line)
//   seed 1234                         the random seed of the run
//   scene MainMenu                    the first scene
//   level 2                           (optional) the level launched with --level
//   ads quiet                         the offline ad fill (quiet, fill, nofill, random)
//   store SavedQuest 7                one line per key of the store at the start
//   store-hex 6120 7                  the same for a key that is not one word (here "a "): its
//                                     bytes in hex, '-' for the empty key
//   size 1280 720                     the screen size, before the first frame and on change
//   f DT X Y PTR H V KEYS             one frame: real frame time, pointer pixels (y up),
//                                     pointer flags (d pressed, h held, u released, - none,
//                                     three letters), axes, keys as NAME:FLAGS joined by ','
//                                     or '-' for none
//   press NAME                        a button pressed by name during the frame above
//   end                               last line
// Numbers are written so they read back to the same float.
#include <cstdint>
#include <istream>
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
  std::string ads = "fill";  // recordings from before the quiet default have no other
  std::map<std::string, int> store;
  std::vector<ReplayFrame> frames;
};

const char* keyName(Key k);
std::optional<Key> keyFromName(const std::string& name);

std::string formatFrameLine(const ReplayFrame& f);
// Parses a whole replay. On failure returns nothing and sets *error to "LINE: reason".
std::optional<Replay> parseReplay(const std::string& text, std::string* error);
std::string formatReplayHeader(const Replay& r);
// "store KEY VALUE\n", or the store-hex form for a key that is not one word.
std::string formatStoreLine(const std::string& key, int value);

// Reads a replay as it plays: the header first, then one frame at a time, so memory stays a
// few lines whatever the length. Damage is found when its line is reached.
class ReplayReader {
 public:
  explicit ReplayReader(std::istream& in) : in_(in) {}
  // Reads up to the first frame. False when the header is damaged (see error()).
  bool readHeader();
  // Everything but the frames.
  const Replay& header() const { return header_; }
  // The size from the last size line read (0 before any): after readHeader(), the first frame's.
  int width() const { return width_; }
  int height() const { return height_; }
  // The next frame with its presses. False at the 'end' line, or at damage: then error() says
  // "LINE: reason".
  bool next(ReplayFrame& frame);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  enum class Line { Frame, Other, End, Fail };
  bool readLine();
  Line parseLine(ReplayFrame* frame);
  bool fail(const std::string& why);

  std::istream& in_;
  Replay header_;
  std::vector<char> buf_;
  std::string line_;
  std::vector<std::string> words_;
  int lineNo_ = 0;
  bool pending_ = false;  // line_ holds a line read ahead and not yet used
  bool inFrames_ = false, ended_ = false, sawSeed_ = false, sawScene_ = false;
  int width_ = 0, height_ = 0;
  std::string error_;
};

}  // namespace zd
