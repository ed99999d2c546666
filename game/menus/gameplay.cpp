/*
 * Runs the selection screen on static choices that outlive it, members of its own and stored
 * progress. Choosing a character points that side's record, skin list and material at it, and the
 * next and back steps then move through that list. After each step showUserSkin or showEnemySkin
 * either saves the skin or shows a lock. A purchase goes from playerselect through BUYCAR to
 * buySkin, which writes the skin and the balance to the store. playlevel saves both skins and
 * leaves through a delayed task.
 */
#include "game/menus/gameplay.h"

#include <string>

#include "game/progress/itemdb.h"
#include "game/progress/keys.h"
#include "game/progress/player_data.h"
#include "game/progress/progress.h"
#include "platform/ads/interstitial_scene_ad.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/character_model.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/system/system.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

Store& store() { return progress::store(); }
int stored(std::string_view key) { return store().getInt(key); }

// Ignores null, so a scene may leave out a widget without a check at each call.
void show(Object* o, bool on = true) {
  if (o) o->setActive(on);
}
void show(UiButton* b, bool on = true) {
  if (b) b->object().setActive(on);
}
// Switching on also activates the layer's object, as it may have been left inactive; switching off
// disables the layer alone.
void enable(UiLayer* layer, bool on) {
  if (!layer) return;
  if (on) layer->object().setActive(true);
  layer->setEnabled(on);
}

// Gives null for a negative index or one past the end, so callers need a single test for both a
// bad number and an empty entry.
template <class T>
T* at(const std::vector<T*>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

// Skin `index` of `skins` as the material's main texture; nothing when either is missing.
void wear(Material* mat, const std::vector<Texture*>& skins, int index) {
  if (Texture* t = at(skins, index); mat && t) mat->mainTexture = t;
}

// Null when the character is missing or carries no Itemdb; callers must test the result.
PlayerData* recordOf(Object* character) {
  auto* link = character ? character->getComponent<Itemdb>() : nullptr;
  return link ? link->db : nullptr;
}

// An empty list gives -1, so the forward steps stop at once for a character without skins.
int lastIndex(const std::vector<Texture*>& skins) { return static_cast<int>(skins.size()) - 1; }

}  // namespace

// A result of 0 means not for sale: playerselect and BUYCAR both refuse such a skin instead of
// giving it away.
int gameplay::skinPrice(int skin) {
  switch (skin) {
    case 1:
      return 2000;
    case 2:
      return 3500;
    case 3:
      return 7000;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- engine hooks

void gameplay::awake() {
  // The scene change waits for the next frame, so the start below still runs once.
  if (stored(progress::kInAppUnlocked) == 0) Runtime::current()->scenes().loadScene("MainMenu");
}

void gameplay::start() {
  fbads = scene().findComponent<InterstitialSceneAd>();
  store().setInt(progress::kTotalScore, 4000);
  Time::timeScale = 1;
  // The two statics keep their values from an earlier visit, while p and pe begin at 0 in a new
  // component. Resetting them here makes each pair start level.
  count = 0;
  opcount = 0;
  if (!audioSource) audioSource = object().getComponent<AudioSource>();
  if (audioSource) audioSource->volume = 1;
  enable(buycar, false);
  enable(notEnoughscr, false);
  enable(notavail, false);
  refreshScore();
  // Covers every character that has a record, not just the one selected below, because selecting a
  // character later unlocks nothing.
  for (Object* c : players)
    if (PlayerData* db = recordOf(c)) db->UnlockTexture(0);
  for (Object* c : enemies)
    if (PlayerData* db = recordOf(c)) db->UnlockTexture(0);
  // These calls also put the static player and enemy back to 0. audioSource must be found before
  // them, since each one may play a selection sound.
  selectPlayerType(0);
  selectEnemyType(0);
  show(buy, false);
  show(Lock, false);
  show(enemyLock, false);

  if (stored(progress::kEnemySideStatus) != 0) {
    for (Object* o : enemySideButtons) show(o);
  } else {
    // Every part takes the one material. Gloves are replaced just where the model has some, so a
    // bare-handed model gains none.
    if (enemyMesh && Silhouette) {
      CharacterModel& m = *enemyMesh;
      m.skin = m.shorts = m.body = m.hair = m.shoes = m.socks = Silhouette;
      if (m.gloves) m.gloves = Silhouette;
    }
    for (Object* o : enemySideButtons) show(o, false);
  }
  // A zero flag disables the button; with the flag set, the button keeps whatever state the scene
  // gave it.
  if (stored(progress::kUnlockSecondPlayer) == 0 && secondPlayerBtn)
    secondPlayerBtn->interactable = false;
  if (stored(progress::kUnlockSecondEnemy) == 0 && secondEnemyBtn)
    secondEnemyBtn->interactable = false;

  // Panels 0 to 3 once each, when their milestone first holds; 4 and 5 whenever flagged.
  const std::string_view milestones[] = {progress::kInAppUnlocked, progress::kEnemySideStatus,
                                         progress::kUnlockSecondPlayer,
                                         progress::kUnlockSecondEnemy};
  // Entry k of milestones belongs to panel k, so the two orders must match. The panel's own key is
  // set as it is shown, which makes this test fail on the next visit.
  for (int k = 0; k < 4; ++k) {
    if (stored(milestones[k]) == 1 && stored(progress::tutorialKey(k)) == 0) {
      store().setInt(progress::tutorialKey(k), 1);
      showTutorial(k, true);
    }
  }
  // These keys work the other way round: 1 asks for the panel and showing it writes 0, so it
  // returns once something sets the key again.
  for (int k : {progress::kTutorialNewUserSkin, progress::kTutorialNewOpponentSkin}) {
    if (stored(progress::tutorialKey(k)) == 1) {
      store().setInt(progress::tutorialKey(k), 0);
      showTutorial(k, true);
    }
  }

  // Selecting the characters dressed them in their saved skins; this puts on skin 0 instead, to
  // agree with the two reset indexes.
  wear(playerMat, playerTexture2Ds, count);
  wear(enemyMat, enemyTexture2Ds, opcount);
}

void gameplay::update() {
  if (System::onDevice() && Input::getKey(Key::Escape))
    Runtime::current()->scenes().loadScene("MainMenu");
}

// ---------------------------------------------------------------- characters

void gameplay::selectPlayerType(int typeId) {
  // A number with no entry hides every character but leaves player, the record and the skin list
  // as they were.
  for (int k = 0; k < static_cast<int>(players.size()); ++k) {
    Object* c = players[static_cast<std::size_t>(k)];
    if (k != typeId) {
      show(c, false);
      continue;
    }
    player = typeId;
    show(c);
    Playerdb = recordOf(c);
    // The list is emptied when there is no record, so the step buttons cannot run through the
    // previous character's skins.
    playerTexture2Ds = Playerdb ? Playerdb->texture2Ds : std::vector<Texture*>{};
    playerMat = Playerdb ? Playerdb->material : nullptr;
    if (Playerdb) wear(playerMat, playerTexture2Ds, Playerdb->getSelectedTexture());
    selectionFeedback(typeId);
  }
}

void gameplay::selectEnemyType(int typeId) {
  for (int k = 0; k < static_cast<int>(enemies.size()); ++k) {
    Object* c = enemies[static_cast<std::size_t>(k)];
    if (k != typeId) {
      show(c, false);
      continue;
    }
    enemy = typeId;
    show(c);
    Enemydb = recordOf(c);
    enemyTexture2Ds = Enemydb ? Enemydb->texture2Ds : std::vector<Texture*>{};
    // Null without a record, which turns later wear calls for this side into no-ops.
    enemyMat = Enemydb ? Enemydb->material : nullptr;
    if (Enemydb) wear(enemyMat, enemyTexture2Ds, Enemydb->getSelectedTexture());
    selectionFeedback(typeId);
  }
}

// The user-side character of that number plays its selection animation, whichever side was
// chosen.
void gameplay::selectionFeedback(int k) {
  if (Object* c = at(players, k)) {
    auto* anim = c->getComponent<Animator>();
    if (anim && k < static_cast<int>(playerSelectAnimName.size()))
      anim->play(playerSelectAnimName[static_cast<std::size_t>(k)]);
  }
  // Does not depend on the animation above: a character number with no object or Animator can
  // still have its sound.
  if (AudioClip* clip = at(selectedSound, k); clip && audioSource)
    audioSource->playOneShot(clip, 1);
}

// ---------------------------------------------------------------- skins

void gameplay::nextteam() {
  Play_ButtonClickSound();
  // With four skins p stops at 3. The click is heard even when no step is left.
  if (p >= lastIndex(playerTexture2Ds)) return;
  ++p;
  ++count;
  debugLog("Count : " + std::to_string(count));
  showUserSkin();
}

void gameplay::backteam() {
  Play_ButtonClickSound();
  // p and count move together, so stopping p at 0 also keeps count from going negative after the
  // reset in start.
  if (p <= 0) return;
  --p;
  --count;
  showUserSkin();
}

void gameplay::nextenemy() {
  Play_ButtonClickSound();
  if (pe >= lastIndex(enemyTexture2Ds)) return;
  ++pe;
  ++opcount;
  debugLog("Count : " + std::to_string(opcount));
  showEnemySkin();
}

void gameplay::backenemy() {
  Play_ButtonClickSound();
  if (pe <= 0) return;
  --pe;
  --opcount;
  showEnemySkin();
}

void gameplay::showUserSkin() {
  wear(playerMat, playerTexture2Ds, count);
  if (Playerdb && Playerdb->getTextureStatus(count) != 0) {
    // Stepping onto an unlocked skin is enough to select it; no confirmation follows.
    Playerdb->setSelectedTexture(count);
    show(Lock, false);
    // Both sides must be unlocked before play appears. If the opponent's skin is still locked, the
    // button is left as it is.
    if (Enemydb && Enemydb->getTextureStatus(opcount) == 1) show(play);
  } else {
    // A locked skin is only previewed; the record keeps its selection.
    show(Lock);
    show(play, false);
  }
}

void gameplay::showEnemySkin() {
  wear(enemyMat, enemyTexture2Ds, opcount);
  if (Enemydb && Enemydb->getTextureStatus(opcount) != 0) {
    Enemydb->setSelectedTexture(opcount);
    show(enemyLock, false);
    // The same test from the other side, so whichever side is unlocked last brings the button
    // back.
    if (Playerdb && Playerdb->getTextureStatus(count) == 1) show(play);
  } else {
    show(enemyLock);
    show(play, false);
  }
}

// ---------------------------------------------------------------- shop

void gameplay::playerselect() {
  Play_ButtonClickSound();
  // Skin 0 is never sold, so it goes straight to play without opening a shop layer.
  if (count == 0) {
    show(buy, false);
    show(play);
    return;
  }
  // Skin 2 costs 3500: a scorecount of 4000 opens the confirmation, 3000 the message. A skin
  // without a price, such as 4, takes the message whatever the score.
  const int price = skinPrice(count);
  if (price > 0 && scorecount >= price)
    enable(buycar, true);
  else
    enable(notEnoughscr, true);
  // Either layer stands alone on the screen; DNTBUYCAR, OK and buySkin bring the main canvas back.
  enable(maincanvas, false);
}

void gameplay::BUYCAR() {
  Play_ButtonClickSound();
  // buySkin subtracts from scorecount, so the fresh balance has to be read before it is called.
  scorecount = stored(progress::kTotalScore);
  enable(buycar, false);
  const int price = skinPrice(count);
  // The stored balance decides, so a purchase can never take it below 0.
  if (price == 0 || scorecount < price) {
    // maincanvas stays off behind this message until OK restores it.
    enable(notEnoughscr, true);
    return;
  }
  buySkin(count, count != 3);
}

// Checks nothing itself: the caller must have loaded the balance into scorecount and compared it
// with the price. Buying skin 2 with 4000 leaves 500 in the store and on the screen.
void gameplay::buySkin(int skin, bool hidePrices) {
  store().setInt(progress::carKey(skin), 1);
  store().setInt(progress::kTotalScore, scorecount - skinPrice(skin));
  scorecount = stored(progress::kTotalScore);
  refreshScore();
  show(buy, false);
  show(Lock, false);
  if (hidePrices) show(prices, false);
  show(play);
  enable(maincanvas, true);
}

void gameplay::DNTBUYCAR() {
  Play_ButtonClickSound();
  enable(buycar, false);
  enable(maincanvas, true);
}

// Closes both shop layers, so it can answer either one.
void gameplay::OK() {
  Play_ButtonClickSound();
  enable(buycar, false);
  enable(notEnoughscr, false);
  enable(maincanvas, true);
}

void gameplay::buyflycar() {
  enable(notEnoughscr, true);
  enable(maincanvas, false);
}

void gameplay::PopUpOk() {
  enable(notavail, false);
  enable(maincanvas, true);
}

void gameplay::watchVideo() { Play_ButtonClickSound(); }

void gameplay::ifVideoWatched() {
  scorecount = stored(progress::kTotalScore);
  enable(buycar, false);
  // The skin is granted without touching the balance. Skin 0 is outside the range because it needs
  // no unlocking.
  if (count >= 1 && count <= 8) {
    store().setInt(progress::carKey(count), 1);
    scorecount = stored(progress::kTotalScore);
    refreshScore();
    show(buy, false);
    show(Lock, false);
    show(play);
  }
  enable(notEnoughscr, false);
  enable(maincanvas, true);
}

void gameplay::ifVideoNotWatched() {
  scorecount = stored(progress::kTotalScore);
  enable(buycar, false);
  if (count >= 1 && count <= 4) {
    store().setInt(progress::carKey(count), 0);
    scorecount = stored(progress::kTotalScore);
    refreshScore();
    show(buy, false);
    // No video, no skin: the lock and the hidden play button stay as they are.
  }
}

// Shows the member, not the store, so a changed balance must be copied into scorecount first.
void gameplay::refreshScore() {
  if (score) score->text = std::to_string(scorecount);
}

// ---------------------------------------------------------------- play, tutorials, sound

void gameplay::playlevel() {
  Play_ButtonClickSound();
  // The task waits half a second before asking for the next scene, which leaves time for the skin
  // choices below to be saved.
  startTask(loadLevelSelect());
  if (fbads) fbads->showInterstitial();
  if (Enemydb) Enemydb->setSelectedTexture(opcount);
  if (Playerdb) Playerdb->setSelectedTexture(count);
}

Task gameplay::loadLevelSelect() {
  co_await wait(0.5);
  Runtime::current()->scenes().loadScene("CrazyLevelScene");
  Time::timeScale = 1;
}

void gameplay::SwitchOffTutorialPanel(int panel) { showTutorial(panel, false); }

// A panel number outside the list does nothing, because at returns null and show ignores it.
void gameplay::showTutorial(int panel, bool on) { show(at(tutorialsPanel, panel), on); }

void gameplay::Play_ButtonClickSound() {
  if (audioSource) audioSource->playOneShot(sound_touch, 0.7f);
}

}  // namespace zd
