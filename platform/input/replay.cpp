/*
 * Writes replays as text and reads them back line by line. The format functions build header,
 * store and frame lines; ReplayReader splits each line into words and lets parseLine check them
 * and file them into the header, the current size or the caller's frame. readHeader() must succeed
 * before next() is called, and both share one line of read-ahead through pending_. The first
 * failure sets error_ with its line number and stops all further reading. parseReplay runs the
 * same reader over a string and gathers the frames in memory.
 */
#include "platform/input/replay.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace zd {

namespace {

constexpr const char* kKeyNames[] = {"None", "Escape", "Enter", "Space", "Left", "Right", "Up",
                                     "Down", "A",      "D",     "E",     "F",    "S",     "W",
                                     "P",    "R",      "M",     "Tab",   "F11"};
// The table is indexed by the Key value, so a new key needs its name at the same position. The
// assert checks the count, not the order.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

// Nine significant digits tell any two floats apart: 0.1f goes out as 0.100000001 and reads back
// as the same float.
std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// The whole word must be a finite number of magnitude 1e9 or less. out is written only on success.
bool parseFloat(const std::string& s, float& out) {
  if (s.empty() || s.size() > 40) return false;
  errno = 0;
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  // Comparing end with the string's end refuses trailing text, so "1.5x" fails instead of reading
  // as 1.5.
  if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(d)) return false;
  if (std::fabs(d) > 1e9) return false;
  out = static_cast<float>(d);
  return true;
}

bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
  if (s.empty() || s.size() > 20) return false;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool parseSeed(const std::string& s, std::uint64_t& out) {
  // strtoull accepts a minus sign and wraps the value, so "-1" would become the largest seed;
  // signs are refused first.
  if (s.empty() || s.size() > 20 || s[0] == '-' || s[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  out = v;
  return true;
}

// A name has to survive splitWords as one word, so blanks and control characters are refused.
// Bytes from 0x80 up pass, which lets UTF-8 names through.
bool validName(const std::string& s) {
  if (s.empty() || s.size() > 200) return false;
  for (unsigned char c : s)
    if (c < 0x21 || c == 0x7f) return false;
  return true;
}

}  // namespace

const char* keyName(Key k) { return kKeyNames[static_cast<int>(k)]; }

std::optional<Key> keyFromName(const std::string& name) {
  // Starts at 1 because None stands for no key and is not accepted as a name.
  for (int i = 1; i < static_cast<int>(Key::Count); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

// Writes no size line. The reader refuses a frame before the first size line, so one has to be
// written between this header and the frames.
std::string formatReplayHeader(const Replay& r) {
  std::string s = "zandrivo-replay " + std::to_string(kReplayVersion) + "\n";
  s += "seed " + std::to_string(r.seed) + "\n";
  s += "scene " + r.scene + "\n";
  if (r.level) s += "level " + std::to_string(*r.level) + "\n";
  s += "ads " + r.ads + "\n";
  for (auto& [k, v] : r.store) s += formatStoreLine(k, v);
  return s;
}

// Gives the eight words parseLine expects. Space pressed this frame and still held becomes
// "Space:dh"; a key with no flag set is left out, and no keys at all gives "-".
std::string formatFrameLine(const ReplayFrame& f) {
  const InputState& in = f.input;
  std::string s = "f " + num(f.dt) + " " + num(in.pointer.x) + " " + num(in.pointer.y) + " ";
  s += in.pointerDown ? 'd' : '-';
  s += in.pointerHeld ? 'h' : '-';
  s += in.pointerUp ? 'u' : '-';
  s += " " + num(in.horizontal) + " " + num(in.vertical) + " ";
  std::string keys;
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    if (!in.keyDown[k] && !in.keyHeld[k] && !in.keyUp[k]) continue;
    if (!keys.empty()) keys += ',';
    keys += kKeyNames[k];
    keys += ':';
    if (in.keyDown[k]) keys += 'd';
    if (in.keyHeld[k]) keys += 'h';
    if (in.keyUp[k]) keys += 'u';
  }
  s += keys.empty() ? "-" : keys;
  return s;
}

namespace {

constexpr std::size_t kMaxLine = 64 * 1024;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

void splitWords(const std::string& line, std::vector<std::string>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isBlank(line[i])) ++i;
    std::size_t j = i;
    while (j < line.size() && !isBlank(line[j])) ++j;
    if (j > i) out.emplace_back(line, i, j - i);
    i = j;
  }
}

// A key that is one word goes out as it is, as recordings always had it; any other key goes out
// as its bytes in hex.
bool plainKey(const std::string& k) { return validName(k); }

std::string hexKey(const std::string& k) {
  // The empty key has no digits to write, and without '-' the line would have two words instead of
  // three.
  if (k.empty()) return "-";
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string h;
  for (unsigned char c : k) {
    h += kDigits[c >> 4];
    h += kDigits[c & 15];
  }
  return h;
}

// Undoes hexKey: "6120" gives 6*16+1 = 97, 'a', then 2*16+0 = 32, a space. An odd length or an
// uppercase digit is refused.
std::optional<std::string> unhexKey(const std::string& h) {
  if (h == "-") return std::string();
  if (h.empty() || h.size() % 2 != 0) return std::nullopt;
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string k;
  for (std::size_t i = 0; i < h.size(); i += 2) {
    const int a = digit(h[i]), b = digit(h[i + 1]);
    if (a < 0 || b < 0) return std::nullopt;
    k += static_cast<char>(a * 16 + b);
  }
  // One spelling per key, so what is read writes back the same.
  if (plainKey(k)) return std::nullopt;
  return k;
}

}  // namespace

std::string formatStoreLine(const std::string& key, int value) {
  if (plainKey(key)) return "store " + key + " " + std::to_string(value) + "\n";
  return "store-hex " + hexKey(key) + " " + std::to_string(value) + "\n";
}

// Keeps only the first reason, since later ones may just follow from it. Returns false so that
// callers can fail and return in one statement.
bool ReplayReader::fail(const std::string& why) {
  if (error_.empty()) error_ = std::to_string(lineNo_) + ": " + why;
  return false;
}

// Loads the next line into line_ and words_. False means either the end of the input or a failure,
// so callers tell them apart with failed().
bool ReplayReader::readLine() {
  if (failed() || !in_.good()) return false;
  // Room for kMaxLine characters, one more that shows a line is too long, and the terminating
  // null.
  if (buf_.empty()) buf_.resize(kMaxLine + 2);
  in_.getline(buf_.data(), static_cast<std::streamsize>(buf_.size()));
  const auto n = static_cast<std::size_t>(in_.gcount());
  // A last line without a newline still has characters and is used; only an empty read at the end
  // means there are no more lines.
  if (n == 0 && in_.eof()) return false;
  ++lineNo_;
  // Filled the buffer without reaching the end of the line.
  if (in_.fail() && !in_.eof()) return fail("line too long");
  const std::size_t len = in_.eof() ? n : n - 1;  // without the newline
  if (len > kMaxLine) return fail("line too long");
  line_.assign(buf_.data(), len);
  splitWords(line_, words_);
  return true;
}

// Handles the words of the current line. Header values go to header_, the size to width_ and
// height_, and frame data to *frame, which is null while the header is read. Blank lines count as
// Other, even after 'end'.
ReplayReader::Line ReplayReader::parseLine(ReplayFrame* frame) {
  const std::vector<std::string>& w = words_;
  auto bad = [&](const std::string& why) {
    fail(why);
    return Line::Fail;
  };
  if (w.empty()) return Line::Other;
  if (ended_) return bad("text after 'end'");
  const std::string& tag = w[0];
  Replay& r = header_;
  const bool headerTag = tag == "seed" || tag == "scene" || tag == "level" || tag == "ads" ||
                         tag == "store" || tag == "store-hex";
  // Size lines are not in this list, because the size may change between frames.
  if (headerTag && inFrames_) return bad("'" + tag + "' line after the first frame");
  if (tag == "seed") {
    if (w.size() != 2 || !parseSeed(w[1], r.seed)) return bad("bad seed");
    sawSeed_ = true;
  } else if (tag == "scene") {
    if (w.size() != 2 || !validName(w[1])) return bad("bad scene");
    r.scene = w[1];
    sawScene_ = true;
  } else if (tag == "level") {
    long long v = 0;
    if (w.size() != 2 || !parseInt(w[1], 0, 1000, v)) return bad("bad level");
    r.level = static_cast<int>(v);
  } else if (tag == "ads") {
    if (w.size() != 2 || (w[1] != "quiet" && w[1] != "fill" && w[1] != "nofill" &&
                          w[1] != "random"))
      return bad("bad ads setting");
    r.ads = w[1];
  } else if (tag == "store" || tag == "store-hex") {
    long long v = 0;
    std::optional<std::string> key;
    if (w.size() == 3)
      key =
          tag == "store" ? (validName(w[1]) ? std::optional(w[1]) : std::nullopt) : unhexKey(w[1]);
    if (!key || !parseInt(w[2], std::numeric_limits<std::int32_t>::min(),
                          std::numeric_limits<std::int32_t>::max(), v))
      return bad("bad store line");
    // A key that appears twice keeps its last value.
    r.store[*key] = static_cast<int>(v);
  } else if (tag == "size") {
    long long a = 0, b = 0;
    if (w.size() != 3 || !parseInt(w[1], 16, 16384, a) || !parseInt(w[2], 16, 16384, b))
      return bad("bad size");
    width_ = static_cast<int>(a);
    height_ = static_cast<int>(b);
  } else if (tag == "f") {
    if (!frame) return Line::Frame;  // the header ends here
    if (w.size() != 8) return bad("a frame line has 8 fields");
    if (width_ == 0) return bad("frame before the first size line");
    ReplayFrame& f = *frame;
    // The caller may pass the same frame again, as parseReplay does, so the last frame's keys and
    // presses are cleared first.
    f.input = InputState{};
    f.presses.clear();
    InputState& s = f.input;
    if (!parseFloat(w[1], f.dt) || f.dt < 0 || f.dt > 10) return bad("bad frame time");
    if (!parseFloat(w[2], s.pointer.x) || !parseFloat(w[3], s.pointer.y))
      return bad("bad pointer position");
    const std::string& p = w[4];
    if (p.size() != 3 || (p[0] != 'd' && p[0] != '-') || (p[1] != 'h' && p[1] != '-') ||
        (p[2] != 'u' && p[2] != '-'))
      return bad("bad pointer flags");
    s.pointerDown = p[0] == 'd';
    s.pointerHeld = p[1] == 'h';
    s.pointerUp = p[2] == 'u';
    if (!parseFloat(w[5], s.horizontal) || !parseFloat(w[6], s.vertical) ||
        std::fabs(s.horizontal) > 1 || std::fabs(s.vertical) > 1)
      return bad("bad axes");
    if (w[7] != "-") {
      std::size_t at = 0;
      const std::string& keys = w[7];
      // For "A:d,Left:hu", 11 characters long, the first comma is at 3, giving "A:d", and at
      // becomes 4. The second item runs to the end and at becomes 12, which ends the loop. An
      // empty item between two commas has no colon and fails below.
      while (at <= keys.size()) {
        std::size_t comma = keys.find(',', at);
        if (comma == std::string::npos) comma = keys.size();
        const std::string item = keys.substr(at, comma - at);
        at = comma + 1;
        if (item.empty() && comma == keys.size()) break;  // a trailing ','
        auto colon = item.find(':');
        if (colon == std::string::npos) return bad("bad key '" + item + "'");
        auto k = keyFromName(item.substr(0, colon));
        if (!k) return bad("unknown key '" + item.substr(0, colon) + "'");
        std::string flags = item.substr(colon + 1);
        if (flags.empty() || flags.find_first_not_of("dhu") != std::string::npos)
          return bad("bad key flags '" + item + "'");
        int i = static_cast<int>(*k);
        s.keyDown[i] = flags.find('d') != std::string::npos;
        s.keyHeld[i] = flags.find('h') != std::string::npos;
        s.keyUp[i] = flags.find('u') != std::string::npos;
      }
    }
    // Every frame carries the last size read, so a size line is needed only when the size changes.
    f.width = width_;
    f.height = height_;
    inFrames_ = true;
    return Line::Frame;
  } else if (tag == "press") {
    if (w.size() != 2 || !validName(w[1])) return bad("bad press line");
    if (!frame) return bad("press before the first frame");
    frame->presses.push_back(w[1]);
  } else if (tag == "end") {
    ended_ = true;
    return Line::End;
  } else {
    return bad("unknown line '" + tag + "'");
  }
  return Line::Other;
}

// Reads up to the first frame, press or end line and leaves that line unparsed for next(). Size
// lines before it are parsed here, so width() and height() are already set for the first frame.
bool ReplayReader::readHeader() {
  if (!readLine()) return failed() ? false : fail("empty file");
  if (words_.size() != 2 || words_[0] != "zandrivo-replay") return fail("not a zandrivo replay");
  // The version is compared as text, so "01" does not pass for 1.
  if (words_[1] != std::to_string(kReplayVersion))
    return fail("replay format version " + words_[1] + ", this build reads version " +
                std::to_string(kReplayVersion));
  for (;;) {
    if (!readLine()) {
      if (failed()) return false;
      if (!sawSeed_ || !sawScene_) return fail("missing seed or scene");
      return fail("the replay ends early (no 'end' line)");
    }
    if (words_.empty()) continue;
    const std::string& tag = words_[0];
    if (tag == "f" || tag == "press" || tag == "end") {
      // The words stay in words_, and next() uses them instead of reading a new line.
      pending_ = true;  // the frames start here
      break;
    }
    if (parseLine(nullptr) == Line::Fail) return false;
  }
  if (!sawSeed_ || !sawScene_) return fail("missing seed or scene");
  return true;
}

// A frame is complete only when a line other than a press follows it, so this reads one line too
// far and keeps that line through pending_.
bool ReplayReader::next(ReplayFrame& frame) {
  if (failed() || ended_) return false;
  // Size lines and blank lines come back as Other, and the loop goes on to the next line.
  for (;;) {
    if (!pending_ && !readLine())
      return failed() ? false : fail("the replay ends early (no 'end' line)");
    pending_ = false;
    if (!words_.empty() && words_[0] == "press" && !inFrames_)
      return fail("press before the first frame");
    const Line k = parseLine(&frame);
    if (k == Line::Fail) return false;
    // Reads on to the end of the input. Blank lines pass, while other text makes parseLine fail,
    // so a caller has to check failed() after next() returns false.
    if (k == Line::End) {
      // Nothing may follow 'end'.
      while (readLine())
        if (parseLine(&frame) == Line::Fail) return false;
      return false;
    }
    if (k == Line::Frame) break;
  }
  // The presses of this frame follow it; the first other line waits for the next call.
  while (readLine()) {
    if (words_.empty()) continue;
    if (words_[0] != "press") {
      pending_ = true;
      break;
    }
    if (parseLine(&frame) == Line::Fail) break;  // reported by the next call
  }
  // Running out of lines while looking for presses still hands out this frame; the next call finds
  // no line and reports the missing 'end'.
  return true;
}

std::optional<Replay> parseReplay(const std::string& text, std::string* error) {
  std::istringstream in(text);
  ReplayReader reader(in);
  std::optional<Replay> r;
  if (reader.readHeader()) {
    r = reader.header();
    ReplayFrame f;
    while (reader.next(f)) r->frames.push_back(f);
  }
  // next() returns false for a proper end and for damage alike. Damage anywhere discards the
  // frames already read.
  if (reader.failed()) {
    if (error) *error = reader.error();
    return std::nullopt;
  }
  return r;
}

}  // namespace zd
