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
                                     "Down", "A",    "D",      "E",     "F",     "S",    "W",
                                     "P",    "R",    "M",      "Tab",   "F11"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

bool parseFloat(const std::string& s, float& out) {
  if (s.empty() || s.size() > 40) return false;
  errno = 0;
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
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
  if (s.empty() || s.size() > 20 || s[0] == '-' || s[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno != 0 || end != s.c_str() + s.size()) return false;
  out = v;
  return true;
}

std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> w;
  std::istringstream in(line);
  std::string t;
  while (in >> t) w.push_back(t);
  return w;
}

bool validName(const std::string& s) {
  if (s.empty() || s.size() > 200) return false;
  for (unsigned char c : s)
    if (c < 0x21 || c == 0x7f) return false;
  return true;
}

}  // namespace

const char* keyName(Key k) { return kKeyNames[static_cast<int>(k)]; }

std::optional<Key> keyFromName(const std::string& name) {
  for (int i = 1; i < static_cast<int>(Key::Count); ++i)
    if (name == kKeyNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

std::string formatReplayHeader(const Replay& r) {
  std::string s = "zandrivo-replay " + std::to_string(kReplayVersion) + "\n";
  s += "seed " + std::to_string(r.seed) + "\n";
  s += "scene " + r.scene + "\n";
  if (r.level) s += "level " + std::to_string(*r.level) + "\n";
  s += "ads " + r.ads + "\n";
  for (auto& [k, v] : r.store) s += "store " + k + " " + std::to_string(v) + "\n";
  return s;
}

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

std::optional<Replay> parseReplay(const std::string& text, std::string* error) {
  Replay r;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool sawHeader = false, sawEnd = false, sawSeed = false, sawScene = false;
  int width = 0, height = 0;
  auto fail = [&](const std::string& why) -> std::optional<Replay> {
    if (error) *error = std::to_string(lineNo) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.size() > 4096) return fail("line too long");
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto w = words(line);
    if (!sawHeader) {
      if (w.size() != 2 || w[0] != "zandrivo-replay") return fail("not a zandrivo replay");
      if (w[1] != std::to_string(kReplayVersion))
        return fail("replay format version " + w[1] + ", this build reads version " +
                    std::to_string(kReplayVersion));
      sawHeader = true;
      continue;
    }
    if (w.empty()) continue;
    if (sawEnd) return fail("text after 'end'");
    const std::string& tag = w[0];
    if (tag == "seed") {
      if (w.size() != 2 || !parseSeed(w[1], r.seed)) return fail("bad seed");
      sawSeed = true;
    } else if (tag == "scene") {
      if (w.size() != 2 || !validName(w[1])) return fail("bad scene");
      r.scene = w[1];
      sawScene = true;
    } else if (tag == "level") {
      long long v = 0;
      if (w.size() != 2 || !parseInt(w[1], 0, 1000, v)) return fail("bad level");
      r.level = static_cast<int>(v);
    } else if (tag == "ads") {
      if (w.size() != 2 || (w[1] != "fill" && w[1] != "nofill" && w[1] != "random"))
        return fail("bad ads setting");
      r.ads = w[1];
    } else if (tag == "store") {
      long long v = 0;
      if (w.size() != 3 || !validName(w[1]) ||
          !parseInt(w[2], std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max(), v))
        return fail("bad store line");
      r.store[w[1]] = static_cast<int>(v);
    } else if (tag == "size") {
      long long a = 0, b = 0;
      if (w.size() != 3 || !parseInt(w[1], 16, 16384, a) || !parseInt(w[2], 16, 16384, b))
        return fail("bad size");
      width = static_cast<int>(a);
      height = static_cast<int>(b);
    } else if (tag == "f") {
      if (w.size() != 8) return fail("a frame line has 8 fields");
      if (width == 0) return fail("frame before the first size line");
      ReplayFrame f;
      InputState& s = f.input;
      if (!parseFloat(w[1], f.dt) || f.dt < 0 || f.dt > 10) return fail("bad frame time");
      if (!parseFloat(w[2], s.pointer.x) || !parseFloat(w[3], s.pointer.y))
        return fail("bad pointer position");
      const std::string& p = w[4];
      if (p.size() != 3 || (p[0] != 'd' && p[0] != '-') || (p[1] != 'h' && p[1] != '-') ||
          (p[2] != 'u' && p[2] != '-'))
        return fail("bad pointer flags");
      s.pointerDown = p[0] == 'd';
      s.pointerHeld = p[1] == 'h';
      s.pointerUp = p[2] == 'u';
      if (!parseFloat(w[5], s.horizontal) || !parseFloat(w[6], s.vertical) ||
          std::fabs(s.horizontal) > 1 || std::fabs(s.vertical) > 1)
        return fail("bad axes");
      if (w[7] != "-") {
        std::istringstream keys(w[7]);
        std::string item;
        while (std::getline(keys, item, ',')) {
          auto colon = item.find(':');
          if (colon == std::string::npos) return fail("bad key '" + item + "'");
          auto k = keyFromName(item.substr(0, colon));
          if (!k) return fail("unknown key '" + item.substr(0, colon) + "'");
          std::string flags = item.substr(colon + 1);
          if (flags.empty() || flags.find_first_not_of("dhu") != std::string::npos)
            return fail("bad key flags '" + item + "'");
          int i = static_cast<int>(*k);
          s.keyDown[i] = flags.find('d') != std::string::npos;
          s.keyHeld[i] = flags.find('h') != std::string::npos;
          s.keyUp[i] = flags.find('u') != std::string::npos;
        }
      }
      f.width = width;
      f.height = height;
      r.frames.push_back(std::move(f));
    } else if (tag == "press") {
      if (w.size() != 2 || !validName(w[1])) return fail("bad press line");
      if (r.frames.empty()) return fail("press before the first frame");
      r.frames.back().presses.push_back(w[1]);
    } else if (tag == "end") {
      sawEnd = true;
    } else {
      return fail("unknown line '" + tag + "'");
    }
  }
  if (!sawHeader) return fail("empty file");
  if (!sawSeed || !sawScene) return fail("missing seed or scene");
  if (!sawEnd) return fail("the replay ends early (no 'end' line)");
  return r;
}

}  // namespace zd
