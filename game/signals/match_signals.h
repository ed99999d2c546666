#pragma once
// The match's class-wide signals: one value for the whole run, kept across scene loads. The
// sports write them; the match controller (which carries them under its own name too) reads
// them every frame.
#include <string>

namespace zd {

struct MatchSignals {
  static inline bool begoalkeeper = false;  // a keeper level: the user's points are saves
  static inline bool Goal = false;          // a point to book in this frame
  static inline int Tries = 0;              // tries left in a football level
  // Last kicker in foot tennis: "Player", "Bot" or empty once a point is booked. "Player"
  // again whenever a match controller is made.
  static inline std::string Hitter = "Player";
  static inline int MaxScoreTennis = 0;  // the foot-tennis level's target of points

  // Back to program start (tests).
  static void reset() {
    begoalkeeper = false;
    Goal = false;
    Tries = 0;
    Hitter = "Player";
    MaxScoreTennis = 0;
  }
};

}  // namespace zd
