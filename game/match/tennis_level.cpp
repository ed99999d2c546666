// The foot-tennis half of the match controller: a level's set-up from its catalogue row, the
// rules judged every frame, and the rally's points and sounds.
#include "game/levels/level_catalogue.h"
#include "game/match/game_manager.h"
#include "game/match/match_detail.h"
#include "game/menus/gameplay.h"
#include "game/progress/player_data.h"
#include "game/tennis/ball.h"
#include "game/tennis/bot.h"
#include "game/tennis/player.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/joystick/joystick.h"

namespace zd {

using namespace match_detail;

// Switches on the pieces, dresses both sides and picks the characters before it looks at what only
// a catalogue row can give.
void GameManager::tennisSetup(int level) {
  game = "Tennis";
  for (Object* o : TennisGameObjs) switchOn(o);
  // Tries and begoalkeeper are class-wide, so values from an earlier football match would
  // otherwise carry over into this one.
  Tries = 0;
  showPopup(kStartPopup, true);
  setJoystick(false);  // back with startOk
  begoalkeeper = false;
  setText(BotScoreTxt, botScore);
  setText(PlayerScoreTxt, playerScore);

  dress(entry(playerData, gameplay::player), gameplay::count);
  dress(entry(enemyData, gameplay::enemy), gameplay::opcount);

  const TennisRow* row = tennisRow(level);
  // A row with a fixed character, level 1, takes Players entry 1 whatever the user chose. Other
  // levels use the chosen index, and an index outside the list gives null, which the steps below
  // accept.
  Object* user = entry(Players, row && row->fixedCharacter ? 1 : gameplay::player);
  switchOn(user);
  if (joystick && user)
    if (auto* stick = joystick->getComponent<Joystick>()) stick->bind(user);
  // The opponent follows the chosen enemy index; no row overrides it.
  Object* bot = entry(Bots, gameplay::enemy);
  switchOn(bot);

  // Without a row the target, the texts below and the two level tasks are left as they were.
  if (!row) return;
  if (row->tutorial) playTutorial(tut1);
  if (instructions) instructions->text = std::string(row->objective);
  // The score tennisRules compares against, so it must match the total shown to both sides.
  MaxScoreTennis = row->target;
  setText(PlayerTotalScoreTxt, MaxScoreTennis);
  setText(BotTotalScoreTxt, MaxScoreTennis);
  debugLog("Tennis level " + std::to_string(row->level));
  // The row's number is cast straight to the enum, so the table's values 0 to 3 depend on the
  // order of AILevel. The player level below depends on PlayerLevel in the same way.
  if (Bot* b = bot ? bot->getComponent<Bot>() : nullptr)
    startTask(b->SettingBotAILevel(static_cast<AILevel>(row->botLevel)));
  if (Player* p = user ? user->getComponent<Player>() : nullptr)
    startTask(p->SettingPlayerLevel(static_cast<PlayerLevel>(row->playerLevel)));
}

void GameManager::tennisRules() {
  // Equality is enough because a score grows by one point at a time: with a target of 5 it goes
  // from 4 to 5 and can't jump past.
  if (!win && playerScore == MaxScoreTennis) win = true;
  // The `fail` latch goes up before the task starts, so later frames with the same score don't
  // start the lost sequence again.
  if (!fail && botScore == MaxScoreTennis) {
    fail = true;
    startTask(levellost());
  }
  // Reached on every frame once `win` is set; it relies on startWin acting once per match.
  if (win) startWin(1, ball);
}

// The point goes to whoever hit the ball last, with no sound of its own.
void GameManager::IncrementScoreSame() {
  if (Hitter == "Player")
    pointToPlayer();
  else if (Hitter == "Bot")
    pointToBot();
  // Clearing the hitter makes a second call before the next hit score nothing.
  Hitter = "";
}

// The last hitter loses the rally: after "Player" the bot scores and the wrong sound plays, after
// "Bot" the user scores and the right sound plays.
void GameManager::IncrementScoreOpposite() {
  if (Hitter == "Player") {
    pointToBot();
    PlayWrongSound();
  } else if (Hitter == "Bot") {
    pointToPlayer();
    PlayRightSound();
  }
  Hitter = "";
}

// Changes the score and its text only; whether the match is over is judged in tennisRules.
void GameManager::pointToPlayer() {
  ++playerScore;
  setText(PlayerScoreTxt, playerScore);
  debugLog("Player Score : " + std::to_string(playerScore));
}

void GameManager::pointToBot() {
  ++botScore;
  setText(BotScoreTxt, botScore);
  debugLog("Bot Score : " + std::to_string(botScore));
}

void GameManager::PlayWrongSound() {
  if (AudioSource* s = entry(sounds, 0)) s->playOneShot(wrongSound);
}

void GameManager::PlayRightSound() {
  if (AudioSource* s = entry(sounds, 1)) s->playOneShot(rightSound);
}

void GameManager::PlaytHitSound(AudioSource* source) {
  if (!source) return;
  // The default branch takes whatever is neither 0 nor 1, so each call plays exactly one of the
  // three clips.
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

void GameManager::ResetBall() {
  if (ball) ball->ResetBall();
}

// Accepts null because `entry` returns it for an index outside the list.
void GameManager::dress(PlayerData* record, int skin) {
  if (record) record->wearTexture(skin);
}

}  // namespace zd
