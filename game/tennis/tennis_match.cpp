/*
 * Keeps both scores of a foot-tennis match and applies a level's row to the scene. The pair
 * returned by switchOnSides is what setUp takes; setUp writes the target into MatchSignals and
 * hands the characters' level tasks to the caller's runner. During play, a point report reads
 * MatchSignals::Hitter to pick a side, raises that side's count, refreshes its text and clears the
 * hitter. judge compares both counts with the shared target and changes nothing.
 */
#include "game/tennis/tennis_match.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "game/levels/level_catalogue.h"
#include "game/signals/match_signals.h"
#include "game/tennis/ball.h"
#include "game/tennis/bot.h"
#include "game/tennis/player.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/joystick/joystick.h"
#include "platform/scene/object.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// An index outside the list gives null, which switchOn and the callers accept as no character.
Object* entry(const std::vector<Object*>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

// "Player Score : 3" written from a buffer on the stack: a point in play builds no string.
void logScore(const char* who, int score) {
  char line[48];
  int n = std::snprintf(line, sizeof line, "%s Score : %d", who, score);
  // snprintf returns the length the full text needs, which can exceed the buffer, so the view is
  // capped at the 47 characters that fit. A negative result is an error and logs nothing.
  if (n > 0) debugLog(std::string_view(line, std::min<std::size_t>(n, sizeof line - 1)));
}

void setText(UiText* t, int value) {
  if (t) t->text = std::to_string(value);
}

void switchOn(Object* o) {
  if (o) o->setActive(true);
}

}  // namespace

void TennisMatch::switchOnSet() {
  for (Object* o : TennisGameObjs) switchOn(o);
}

TennisMatch::Sides TennisMatch::switchOnSides(const TennisRow* row, int userIndex, int botIndex,
                                              Object* joystick) {
  setText(BotScoreTxt, botScore);
  setText(PlayerScoreTxt, playerScore);
  Sides s;
  // A row with a fixed character takes Players[1] whatever was selected; a null row falls back to
  // userIndex.
  s.user = entry(Players, row && row->fixedCharacter ? 1 : userIndex);
  switchOn(s.user);
  if (joystick && s.user)
    if (auto* stick = joystick->getComponent<Joystick>()) stick->bind(s.user);
  s.bot = entry(Bots, botIndex);
  switchOn(s.bot);
  return s;
}

void TennisMatch::setUp(const TennisRow& row, Sides sides, UiText* instructions,
                        const std::function<void(Object*)>& playTutorial,
                        const std::function<void(Task)>& run) {
  if (row.tutorial && tut1 && playTutorial) playTutorial(tut1);
  if (instructions) instructions->text = std::string(row.objective);
  MatchSignals::MaxScoreTennis = row.target;
  setText(PlayerTotalScoreTxt, MatchSignals::MaxScoreTennis);
  setText(BotTotalScoreTxt, MatchSignals::MaxScoreTennis);
  debugLog("Tennis level " + std::to_string(row.level));
  // `run` is called without a check, unlike `playTutorial`, so it must hold a function whenever a
  // side has its component.
  if (Bot* b = sides.bot ? sides.bot->getComponent<Bot>() : nullptr)
    run(b->SettingBotAILevel(static_cast<AILevel>(row.botLevel)));
  if (Player* p = sides.user ? sides.user->getComponent<Player>() : nullptr)
    run(p->SettingPlayerLevel(static_cast<PlayerLevel>(row.playerLevel)));
}

TennisMatch::Verdict TennisMatch::judge() const {
  // The target is the one setUp stored, so a verdict means something only after setUp.
  return {playerScore == MatchSignals::MaxScoreTennis, botScore == MatchSignals::MaxScoreTennis};
}

void TennisMatch::IncrementScoreSame() {
  if (MatchSignals::Hitter == "Player")
    pointToPlayer();
  else if (MatchSignals::Hitter == "Bot")
    pointToBot();
  // With the hitter cleared, a second report for the same kick scores nothing until a new hitter
  // is set.
  MatchSignals::Hitter = "";
}

void TennisMatch::IncrementScoreOpposite() {
  if (MatchSignals::Hitter == "Player") {
    pointToBot();
    PlayWrongSound();
  } else if (MatchSignals::Hitter == "Bot") {
    pointToPlayer();
    PlayRightSound();
  }
  MatchSignals::Hitter = "";
}

void TennisMatch::pointToPlayer() {
  ++playerScore;
  setText(PlayerScoreTxt, playerScore);
  logScore("Player", playerScore);
}

void TennisMatch::pointToBot() {
  ++botScore;
  setText(BotScoreTxt, botScore);
  logScore("Bot", botScore);
}

void TennisMatch::PlayWrongSound() {
  if (AudioSource* s = source(0)) s->playOneShot(wrongSound);
}

void TennisMatch::PlayRightSound() {
  if (AudioSource* s = source(1)) s->playOneShot(rightSound);
}

// Null when the list is unset or too short; the callers then play nothing.
AudioSource* TennisMatch::source(std::size_t i) const {
  return sources && i < sources->size() ? (*sources)[i] : nullptr;
}

void TennisMatch::PlaytHitSound(AudioSource* source) {
  if (!source) return;
  // 0 picks hitEase, 1 picks hitHard and any other draw HitOnlySound, so each draw has a clip.
  switch (Random::range(0, 3)) {
    case 0:
      source->playOneShot(hitEase);
      break;
    case 1:
      source->playOneShot(hitHard);
      break;
    default:
      source->playOneShot(HitOnlySound);
      break;
  }
}

void TennisMatch::ResetBall() {
  if (ball) ball->ResetBall();
}

}  // namespace zd
