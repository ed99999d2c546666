/*
 * Reads the result of a match from the live scene and the current runtime's store, changing
 * neither. Without a GameManager or a store the summary keeps its defaults, so the other fields
 * mean something only when found is true.
 */
#include "app/match_summary.h"

#include <charconv>

#include "game/match/game_manager.h"
#include "game/progress/keys.h"
#include "platform/scene/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/store.h"
#include "platform/ui/ui.h"

namespace zd::app {

MatchSummary summariseMatch(const SceneManager& scenes) {
  MatchSummary s;
  const GameManager* gm = scenes.findComponent<GameManager>();
  Store* store = Runtime::current() ? Runtime::current()->store() : nullptr;
  if (!gm || !store) return s;
  s.found = true;
  s.level = store->getInt(progress::kLevelKey);
  s.football = gm->game == "football";
  if (s.football) {
    // The goal count lives in its text, as the match loop keeps it.
    if (gm->football.score) {
      const std::string& t = gm->football.score->text;
      // Text that does not begin with a number leaves userPoints at 0.
      std::from_chars(t.data(), t.data() + t.size(), s.userPoints);
    }
  } else {
    s.userPoints = gm->tennis.playerScore;
    s.botPoints = gm->tennis.botScore;
  }
  return s;
}

}  // namespace zd::app
