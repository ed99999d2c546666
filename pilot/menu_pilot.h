#pragma once
// Goes through the menus as a person would, level after level: play on the main menu, the
// frontier tile of the level select, play on the selection screen (after closing its tutorial
// panels), and after a match the button a person presses: next on a win, the video on the skip
// offer (or no thanks when there is none), try again after a loss, home after a declined offer.
// It only looks at what is shown and presses buttons by name, after a short look at each
// screen. Ads are left to the dispatcher.
//
// It also watches every match and prints one line when its result shows:
//   level=4 mode=tennis result=won frames=2210
#include <string>

namespace zd {

class GameManager;
class ScriptedInput;

class MenuPilot {
 public:
  // Call every frame, before any other pilot: it reports finished matches and, when the
  // screen is its own (see handlesScreen), presses the next button.
  void act(ScriptedInput& input);
  // Call when the open scenes changed.
  void sceneChanged();
  // Reports a match whose result shows now, not at the next frame (a run about to stop).
  void reportNow() { watchMatch(); }

  // A menu scene is open, or the match shows its result: the sport pilots should rest.
  static bool handlesScreen();

  // "level=… mode=football|tennis result=won|lost frames=…"
  static std::string summary(int level, bool football, bool won, long frames);
  const std::string& lastSummary() const { return lastSummary_; }
  int matchesReported() const { return reported_; }
  bool printSummaries = true;  // to standard output

  static constexpr double kLookSeconds = 0.6;   // a look at a screen before pressing
  static constexpr double kRetrySeconds = 3.0;  // a press that changed nothing is tried again

 private:
  void watchMatch();
  void menus();
  void matchEnd(GameManager& gm);
  // Presses `button` once it has been on screen for a look; false while waiting.
  bool pressAfterLook(const std::string& button);
  int frontierTile() const;

  // The match being watched.
  const GameManager* match_ = nullptr;
  long matchStart_ = 0;
  bool matchReported_ = false;
  bool newScene_ = true;
  int reported_ = 0;
  std::string lastSummary_;

  // What the pilot is looking at, since when, and whether it pressed it.
  std::string looking_;
  double lookStart_ = 0;
  double pressedAt_ = -1;
  bool declinedOffer_ = false;  // the skip offer had no video: go home after the loss
};

}  // namespace zd
