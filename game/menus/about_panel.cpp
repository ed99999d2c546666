/*
 * Runs the about panel: fills its texts, opens and closes it, and reflows the credits file for the
 * screen. The version and licence lines are set once at start, while the credits are read from
 * disk at each opening. Open and closed is the enabled state of the panel component, which start,
 * open and close set and isOpen reads.
 */
#include "game/menus/about_panel.h"

#include <fstream>
#include <iterator>

#include "game/menus/constids.h"
#include "platform/core/data_files.h"
#include "platform/input/input.h"
#include "platform/scene/object.h"
#include "platform/ui/back_key_close.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// Returns a view into the caller's text, which must outlive it. The carriage return is dropped at
// the end only, so files with Windows line ends read the same.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// A heading has at least one capital A to Z and no small a to z. "MUSIC 2" is one; "2026" isn't,
// as it has no letter.
bool heading(std::string_view line) {
  bool letter = false;
  for (char c : line) {
    if (c >= 'a' && c <= 'z') return false;
    letter = letter || (c >= 'A' && c <= 'Z');
  }
  return letter;
}

}  // namespace

std::string AboutPanel::versionLine() { return std::string("VERSION ") + Constids::VERSION; }

std::string AboutPanel::licenceLine() {
  return "MIT licence  \xc2\xb7  (c) 2026 the Zandrivo developers";
}

// Joins hard-wrapped lines into paragraphs and squeezes runs of blank lines into one: "one",
// "two", two blank lines, "three" becomes "one two", one blank line, "three".
std::string AboutPanel::creditsForScreen(std::string_view file) {
  std::string out;
  bool inParagraph = false;
  while (!file.empty()) {
    const auto nl = file.find('\n');
    const std::string_view line = trimmed(file.substr(0, nl));
    // After the last line, which has no newline, the view becomes empty and the loop ends.
    file = nl == std::string_view::npos ? std::string_view{} : file.substr(nl + 1);
    if (line.empty()) {
      // Ends the open line if there is one, then adds the blank line unless it is already there.
      // After a heading, which brings its own newline, only the second step adds anything.
      if (!out.empty() && out.back() != '\n') out += '\n';
      if (!out.empty() && !out.ends_with("\n\n")) out += '\n';
      inParagraph = false;
    } else if (heading(line)) {
      // A heading right under a paragraph needs this newline, or it would run on from the text.
      if (inParagraph) out += '\n';
      out.append(line);
      out += '\n';
      inParagraph = false;
    } else {
      // A list item starts a line of its own; any other line goes on the paragraph.
      if (inParagraph) out += line.starts_with("- ") ? '\n' : ' ';
      // The line is already trimmed, so an indented "- " item counts as a list item too, and its
      // wrapped lines join it with a space.
      out.append(line);
      inParagraph = true;
    }
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string AboutPanel::readCredits() {
  const std::string path = dataFile("CREDITS");
  if (path.empty()) return kMissing;
  std::ifstream in(path, std::ios::binary);
  // A credits file is a page or two; more than this is not ours.
  constexpr std::size_t kMaxBytes = 32 * 1024;
  // The buffer is filled at full size and then cut to the bytes really read. A file that can't be
  // opened gives a count of 0 and ends in the missing notice; a file over 32768 bytes is cut off
  // there.
  std::string text(kMaxBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.empty()) return kMissing;
  return creditsForScreen(text);
}

void AboutPanel::start() {
  if (panel) panel->setEnabled(false);
  if (versionText) versionText->text = versionLine();
  if (licenceText) licenceText->text = licenceLine();
}

// Acts only while the panel is open, so a closed panel leaves the back key to others.
void AboutPanel::update() {
  if (!isOpen()) return;
  if (Input::getKeyDown(Key::Escape)) {
    close();
    BackKeyClose::consumeBackKey();
  }
}

// The object must be active in the scene as well, so an enabled panel under an inactive parent
// counts as closed.
bool AboutPanel::isOpen() const {
  return panel && panel->enabled() && panel->object().activeInHierarchy();
}

void AboutPanel::open() {
  if (creditsText) creditsText->text = readCredits();
  if (!panel) return;
  // Both switches are needed: start and close disable only the component, and the object itself
  // may be inactive.
  panel->object().setActive(true);
  panel->setEnabled(true);
}

void AboutPanel::close() {
  if (panel) panel->setEnabled(false);
}

}  // namespace zd
