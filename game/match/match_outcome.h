#pragma once
// What the open match shows at its end, for the command line's --until-end and the pilots.
namespace zd {

class GameManager;
class SceneManager;

enum class MatchOutcome { None, Won, Lost };

// Won while the won popup is shown; Lost while the lost popup or the skip offer is shown.
MatchOutcome matchOutcome(const GameManager& gm);
// The same for the match controller of the open scenes; None when no match is open.
MatchOutcome matchOutcome(const SceneManager& scenes);

const char* outcomeName(MatchOutcome o);  // "won", "lost", "none"

}  // namespace zd
