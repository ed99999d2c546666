/*
 * Turns the text of ads.ini into a full set of identifiers, starting from the defaults and
 * overwriting one member for each accepted line. loadAdSettings finds the file, readAdSettings
 * fetches its bytes, parseAdSettings splits them into lines and parseLine checks each against the
 * kFields table. Problems become warnings rather than failures, so a caller gets a usable value
 * for each member whatever the file holds. Nothing here stores the result in adSettings(); the
 * caller does that.
 */
#include "platform/ads/ad_settings.h"

#include <cstdio>
#include <fstream>

namespace zd {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxLineChars = 512;
constexpr int kMaxWarnings = 20;

constexpr char kTestKey[] =
    "zandrivo-test-key-00000000000000000000000000000000000000000000000000000000000000000001";
// The defaults bypass the form checks, so these asserts hold each to the length its check demands.
// sizeof counts the closing null, hence the minus one.
static_assert(sizeof(kTestKey) - 1 == 86);
constexpr char kTestAppId[] = "zandrivo-test-app-00000000000000000001";
static_assert(sizeof(kTestAppId) - 1 == 38);
constexpr char kTestUnitId[] = "zandrivo-test-unit-0000000000000000002";
static_assert(sizeof(kTestUnitId) - 1 == 38);
constexpr char kTestDevice[] = "00000000-0000-4000-8000-000000000001";
static_assert(sizeof(kTestDevice) - 1 == 36);
constexpr char kTestPlacement[] = "000000000000001_000000000000002";
static_assert(sizeof(kTestPlacement) - 1 == 31);

// Plain ASCII ranges: the result does not depend on the locale, and a negative char is simply no
// match.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool bannerKeyForm(std::string_view v) {
  if (v.size() != 86) return false;
  for (char c : v)
    if (!isAlnum(c) && c != '-') return false;
  return true;
}

bool gameIdForm(std::string_view v) {
  if (v.size() != 7) return false;
  for (char c : v)
    if (!isDigit(c)) return false;
  return true;
}

bool bannerIdForm(std::string_view v) {
  if (v.size() != 38) return false;
  for (char c : v)
    if (!isAlnum(c) && c != '-' && c != '_' && c != '~' && c != '/') return false;
  return true;
}

bool deviceForm(std::string_view v) {
  if (v.size() != 36) return false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Groups of 8, 4, 4, 4 and 12 put the hyphens at 8, 8+1+4 = 13, 18 and 23.
    bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphenPlace ? v[i] != '-' : !isHex(v[i])) return false;
  }
  return true;
}

bool placementForm(std::string_view v) {
  if (v.size() != 31) return false;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (i == 15 ? v[i] != '_' : !isDigit(v[i])) return false;
  return true;
}

// One row ties a key to the member it fills and the check its value must pass, so parseLine needs
// no branch per key.
struct Field {
  const char* key;
  std::string AdSettings::*member;
  bool (*form)(std::string_view);
};

constexpr Field kFields[] = {
    {"banner_interstitial_key", &AdSettings::bannerInterstitialKey, bannerKeyForm},
    {"rewarded_game_id", &AdSettings::rewardedGameId, gameIdForm},
    {"request_banner_app_id", &AdSettings::requestBannerAppId, bannerIdForm},
    {"request_banner_unit_id", &AdSettings::requestBannerUnitId, bannerIdForm},
    {"request_banner_test_device", &AdSettings::requestBannerTestDevice, deviceForm},
    {"scene_interstitial_placement", &AdSettings::sceneInterstitialPlacement, placementForm},
};

// The result is a view into the caller's text, not a copy; a line of blanks comes back empty.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Warnings never quote the line: a misplaced identifier must not reach the terminal.
class Warnings {
 public:
  Warnings(const std::string& file, std::vector<std::string>& out) : file_(file), out_(out) {}
  void at(std::size_t line, const std::string& what) {
    // The first 20 problems are listed, the 21st adds this single notice, and later ones are
    // dropped. whole() stays outside the count.
    if (count_ == kMaxWarnings) out_.push_back(file_ + ": further problems not listed");
    if (count_++ >= kMaxWarnings) return;
    out_.push_back(file_ + ":" + std::to_string(line) + ": " + what);
  }
  void whole(const std::string& what) { out_.push_back(file_ + ": " + what); }

 private:
  const std::string& file_;
  std::vector<std::string>& out_;
  int count_ = 0;
};

void parseLine(std::string_view line, std::size_t number, AdSettings& s, Warnings& warn) {
  // Files with CRLF endings leave a carriage return here. It has to go before the control
  // character check, which would otherwise reject every such line.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > kMaxLineChars) {
    warn.at(number, "line too long, ignored");
    return;
  }
  for (char c : line) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters;
    // the cast lets UTF-8 text in comment lines through.
    auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7f) {
      warn.at(number, "control characters, line ignored");
      return;
    }
  }
  line = trim(line);
  if (line.empty() || line.front() == '#') return;
  // The first '=' splits the line; a later one stays in the value, where no form accepts it.
  auto eq = line.find('=');
  if (eq == std::string_view::npos) {
    warn.at(number, "not a key=value line, ignored");
    return;
  }
  std::string_view key = trim(line.substr(0, eq));
  std::string_view value = trim(line.substr(eq + 1));
  for (const Field& f : kFields) {
    if (key != f.key) continue;
    if (!f.form(value)) {
      warn.at(number, std::string("value of ") + f.key + " has the wrong form, line ignored");
      return;
    }
    // A key given twice keeps its last well-formed value; a malformed repeat leaves the earlier
    // one standing.
    s.*f.member = std::string(value);
    return;
  }
  warn.at(number, "unknown key, line ignored");
}

}  // namespace

AdSettings AdSettings::defaults() {
  return {kTestKey, "1234567", kTestAppId, kTestUnitId, kTestDevice, kTestPlacement};
}

// One instance for the whole process, built on the first call. Callers get a reference, so an
// assignment through it is seen by all later readers.
AdSettings& adSettings() {
  static AdSettings s = AdSettings::defaults();
  return s;
}

AdSettingsRead parseAdSettings(std::string_view text, const std::string& fileName) {
  AdSettingsRead r{AdSettings::defaults(), {}};
  Warnings warn(fileName, r.warnings);
  if (text.size() > kMaxFileBytes) {
    warn.whole("longer than " + std::to_string(kMaxFileBytes) + " bytes; the rest is ignored");
    // The cut can fall inside a line; what is left of that line is still parsed as if whole.
    text = text.substr(0, kMaxFileBytes);
  }
  std::size_t number = 0;
  while (!text.empty()) {
    ++number;
    auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    parseLine(line, number, r.settings, warn);
    // The last line may lack a newline. Leaving here matters: npos + 1 wraps to 0, so
    // remove_prefix would take nothing and the loop would never end.
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return r;
}

AdSettingsRead readAdSettings(const std::filesystem::path& file) {
  std::error_code ec;
  // The error_code form does not throw; a path whose status cannot be determined counts as
  // missing.
  if (!std::filesystem::exists(file, ec)) return {AdSettings::defaults(), {}};
  std::string name = file.string();
  std::ifstream in;
  // A directory or other special file is left unopened and so falls into the warning below.
  if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
  if (!in.is_open())
    return {AdSettings::defaults(), {name + ": cannot be read; using the defaults"}};
  // One byte past the limit tells a long file from one that just fits.
  std::string text(kMaxFileBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Cuts the buffer to the bytes really read; the leftover zeros would otherwise be parsed as
  // control characters.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return parseAdSettings(text, name);
}

AdSettings loadAdSettings(const std::filesystem::path& configDir) {
  // Joining an empty path would give a bare "ads.ini", looked up in the working directory.
  if (configDir.empty()) return AdSettings::defaults();
  AdSettingsRead r = readAdSettings(configDir / "ads.ini");
  for (const std::string& w : r.warnings) std::fprintf(stderr, "zandrivo: %s\n", w.c_str());
  return r.settings;
}

}  // namespace zd
