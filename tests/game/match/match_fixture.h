/*
 * Builds a match scene on demand and gives tests the means to drive it and read the outcome. SetUp
 * prepares the data records and registers scene builders; openMatch then stores mode and level and
 * loads MainScene, whose builder wires a new GameManager and refills the fixture's pointers. Tests
 * act through gm and its static flags, let frames or game time pass, and read popups, store and
 * log. Records, textures and materials belong to the fixture and outlive a scene, while pointers
 * to scene objects hold only until the next reload or closeMatch.
 */
#pragma once
// A small match scene around a GameManager: the objects every catalogue row names, stand-ins
// for the two sets, and the toolkit pieces the match loop talks to. The real scene is tested in
// tests/content/main_scene_test.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ads/ads_script.h"
#include "game/football/success_camera.h"
#include "game/match/game_manager.h"
#include "game/menus/gameplay.h"
#include "game/progress/player_data.h"
#include "game/tennis/ball.h"
#include "game/tennis/bot.h"
#include "game/tennis/player.h"
#include "game/tennis/shot_manager.h"
#include "platform/ads/interstitial_scene_ad.h"
#include "platform/audio/audio.h"
#include "platform/joystick/joystick.h"
#include "platform/kick/camera_switch.h"
#include "platform/kick/computer_shooter.h"
#include "platform/kick/computer_shot_driver.h"
#include "platform/kick/goalkeeper.h"
#include "platform/kick/keeper_control.h"
#include "platform/render/texture.h"
#include "platform/scene/object.h"
#include "platform/ui/ui.h"
#include "support/runtime_fixture.h"

namespace zd::test {

// The computer shooter's flags without a ball to shoot.
struct FlagShooter : ComputerShooterControl {
  // Lets a test see that a shot was asked for, as nothing else happens on the call.
  int shots = 0;
  void shoot() override { ++shots; }
};

class MatchFixture : public RuntimeFixture {
 protected:
  // Sizes the data records as well as the players and bots of the scene, so a character index of 0
  // or 1 finds an entry in all of them.
  static constexpr int kCharacters = 2;

  void SetUp() override {
    RuntimeFixture::SetUp();
    // These settings are static and outlive a test, so they are reset here and again in TearDown.
    GoalkeeperLevel::reset();
    gameplay::resetSelection();
    // Set before a scene can open, because the match loop writes the userShot flag through this
    // pointer.
    ComputerShooterControl::shared = &shooter;
    for (int i = 0; i < 5; ++i) {
      outfits[i].name = "outfit" + std::to_string(i);
    }
    for (int side = 0; side < 2; ++side)
      for (int t = 0; t < kCharacters; ++t) {
        // The record keeps bare pointers into recordMats and skins. That holds because those
        // arrays are members of the fixture and never move or go away before the records do.
        auto rec = std::make_unique<PlayerData>();
        rec->side = side;
        rec->type = t;
        rec->material = &recordMats[side][t];
        for (int k = 0; k < 3; ++k) rec->texture2Ds.push_back(&skins[side][t][k]);
        (side == 0 ? users : rivals).push_back(std::move(rec));
      }
    rt.scenes().registerScene("MainMenu", [](Scene& s) { s.createObject("MenuMarker"); });
    rt.scenes().registerScene("InAppPurchase", [](Scene& s) { s.createObject("ShopMarker"); });
    // The builder runs again on every load of the scene, the match's own restart included, which
    // is how gm comes to point at the new match without the test's help.
    rt.scenes().registerScene("MainScene", [this](Scene& s) { build(s); });
  }
  void TearDown() override {
    RuntimeFixture::TearDown();
    // The shooter is a member of this fixture, so the shared pointer would dangle once the test
    // object is destroyed.
    ComputerShooterControl::shared = nullptr;
    GoalkeeperLevel::reset();
    gameplay::resetSelection();
    Time::timeScale = 1;
  }

  // Stores the mode and level and opens the match; the first frame runs the set-up.
  void openMatch(int mode, int level) {
    // Both values go into the store before the load, since the match's set-up reads them from
    // there.
    store.setInt("Mode", mode);
    store.setInt("levelKey", level);
    rt.scenes().loadScene("MainScene");
    rt.frame(kDt);
  }
  // Ends the open match as a scene change would, so the next openMatch starts afresh.
  void closeMatch() {
    // From here gm and the other scene pointers are stale until the next openMatch.
    rt.shutdown();
    // The time scale is static and not part of the scene. A match closed under its won popup would
    // otherwise hand a scale of 0 to the next one.
    Time::timeScale = 1;
  }
  // Frames until `seconds` of game time have passed, or until time stands still.
  void play(double seconds, float dt = kDt) {
    const double end = Time::time + seconds;
    // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost
    // one extra frame when the end is reached almost exactly.
    while (Time::time + 1e-9 < end) {
      rt.frame(dt);
      // At scale 0 game time no longer advances, so the loop would never end. The test comes after
      // the frame: a call in a paused match still runs one frame, and a caller can't take it for
      // granted that all the seconds passed.
      if (Time::timeScale <= 0) break;
    }
  }
  // A null object counts as not shown, and so does an active one under an inactive parent.
  bool shown(Object* o) const { return o && o->activeInHierarchy(); }
  bool popupShown(int i) const { return shown(gm->popups[static_cast<std::size_t>(i)]); }
  std::string activeScene() {
    Scene* s = rt.scenes().activeScene();
    return s ? s->name() : std::string();
  }
  int linesWith(const std::string& line) const {
    int n = 0;
    // Compares whole lines, so a count of "won" leaves out longer lines that merely contain the
    // word.
    for (const std::string& l : Log::captured()) n += l == line ? 1 : 0;
    return n;
  }
  // Captured "ad ..." lines from index `from` on.
  std::vector<std::string> adLines(std::size_t from = 0) const {
    std::vector<std::string> out;
    const auto& c = Log::captured();
    // The prefix includes the space, which keeps the "add1" to "add5" lines of the delayed tasks
    // out of the ad requests. A start index at or past the end gives an empty list.
    for (std::size_t i = from; i < c.size(); ++i)
      if (c[i].rfind("ad ", 0) == 0) out.push_back(c[i]);
    return out;
  }

  // Set when building, so a test can leave a piece out.
  bool withAds = true;
  bool withSceneInterstitial = true;
  // The text the score shows before the first goal. Counting goes on from it: with "2" and two
  // goals the text reads "4".
  std::string scoreStart = "0";

  FlagShooter shooter;
  Texture outfits[5];
  Material chmat, shootermat;
  Material recordMats[2][kCharacters];
  Texture skins[2][kCharacters][3];
  // Filled once in SetUp. Each match gets the bare pointers, so the lists must not change while
  // one is open.
  std::vector<std::unique_ptr<PlayerData>> users, rivals;

  // Null until the first openMatch; build sets this and the pointers below anew for each scene.
  GameManager* gm = nullptr;
  Object* footballSet = nullptr;
  Object* tennisSet = nullptr;
  ComputerShotDriver* driver = nullptr;
  GoalkeeperPanel* keeperPanel = nullptr;
  KeeperControlPanel* keeperControlPanel = nullptr;
  CameraSwitch* cameraSwitch = nullptr;
  Joystick* stick = nullptr;
  Ball* ball = nullptr;
  std::vector<Player*> players;
  std::vector<Bot*> bots;

 private:
  UiText* textObj(Scene& s, const std::string& name, Object* parent, const std::string& t) {
    auto* x = s.createObject(name, parent).addComponent<UiText>();
    x->text = t;
    return x;
  }

  void build(Scene& s) {
    // The fixture's lists survive a reload and would still hold the previous scene's objects; the
    // lists inside gm start empty with the new GameManager.
    players.clear();
    bots.clear();
    // With both switches off the match finds no ad components: AdsObj and fbads stay null and its
    // requests are skipped.
    if (withAds) s.createObject("Ads").addComponent<AdsScript>();
    if (withSceneInterstitial) s.createObject("SceneAd").addComponent<InterstitialSceneAd>();

    Object& o = s.createObject("GameManager");
    gm = o.addComponent<GameManager>();
    Object& ui = s.createObject("Ui");
    ui.addComponent<UiLayer>();
    gm->instructions = textObj(s, "ObjectiveText", &ui, "");
    gm->football.score = textObj(s, "ScoreText", &ui, scoreStart);
    gm->football.triesleft = textObj(s, "TriesText", &ui, "0");
    gm->wonStars = textObj(s, "WonStars", &ui, "");
    gm->wonText = textObj(s, "WonText", &ui, "");
    gm->tennis.PlayerScoreTxt = textObj(s, "PlayerScoreText", &ui, "");
    gm->tennis.BotScoreTxt = textObj(s, "BotScoreText", &ui, "");
    gm->tennis.PlayerTotalScoreTxt = textObj(s, "PlayerTargetText", &ui, "");
    gm->tennis.BotTotalScoreTxt = textObj(s, "BotTargetText", &ui, "");
    // The order is part of the contract: GameManager's popup constants are indexes into the list
    // filled from these names.
    const char* popupNames[] = {"StartPopup", "PausePopup", "WonPopup",
                                "LostPopup",  "SkipOffer",  "VideoNotAvailable"};
    for (const char* n : popupNames) {
      Object& p = s.createObject(n, &ui);
      p.setActive(false);
      gm->popups.push_back(&p);
    }
    for (Texture& t : outfits) gm->football.characters.push_back(&t);
    gm->football.chmat = &chmat;
    gm->football.shootermat = &shootermat;
    // Lose has to be index 0 and win index 1. The foot-tennis wrong and right sounds play on these
    // same two sources.
    for (const char* n : {"lose", "win"}) {
      auto* src = s.createObject(n, &o).addComponent<AudioSource>();
      src->clip = AudioClips::get(n);
      gm->sounds.push_back(src);
    }
    gm->tennis.hitEase = AudioClips::get("kickSoft");
    gm->tennis.hitHard = AudioClips::get("kickHard");
    gm->tennis.HitOnlySound = AudioClips::get("tap");
    gm->tennis.rightSound = AudioClips::get("right");
    gm->tennis.wrongSound = AudioClips::get("wrong");
    auto inactive = [&s](const char* n, Object* parent = nullptr) -> Object& {
      Object& x = s.createObject(n, parent);
      x.setActive(false);
      return x;
    };
    gm->football.tut = &inactive("tut");
    gm->tennis.tut1 = &inactive("tut1");
    gm->football.tapp = &inactive("tapp");
    gm->football.cubestop = &inactive("cubestop");

    // The objects under a set are active themselves but stay out of play until the match switches
    // their set on.
    footballSet = &inactive("FootballSet");
    gm->football.FootballGameObjs = {footballSet};
    gm->football.goalparts = {&s.createObject("PostL", footballSet),
                              &s.createObject("Bar", footballSet)};
    Object& keeper = s.createObject("Keeper", footballSet);
    keeperPanel = keeper.addComponent<GoalkeeperPanel>();
    keeperControlPanel = keeper.addComponent<KeeperControlPanel>();
    gm->football.goalkeeper = &keeper;
    Object& switcher = s.createObject("CameraChanger", footballSet);
    cameraSwitch = switcher.addComponent<CameraSwitch>();
    gm->football.camerachanger = &switcher;
    Object& demo = s.createObject("DemoShootAi", footballSet);
    driver = demo.addComponent<ComputerShotDriver>();
    gm->football.demoshootai = &demo;

    tennisSet = &inactive("TennisSet");
    gm->tennis.TennisGameObjs = {tennisSet};
    Object& b = s.createObject("Ball", tennisSet);
    ball = b.addComponent<Ball>();
    // Points at the tennis part inside gm, so points the ball reports reach the scores the tests
    // read.
    ball->_gM = &gm->tennis;
    gm->tennis.ball = ball;
    for (int i = 0; i < kCharacters; ++i) {
      // Players and bots are switched off singly as well as through their set, so turning the set
      // on doesn't bring out every character at once.
      Object& p = inactive(("Player" + std::to_string(i)).c_str(), tennisSet);
      p.addComponent<ShotManager>();
      players.push_back(p.addComponent<Player>());
      gm->tennis.Players.push_back(&p);
      Object& r = inactive(("Bot" + std::to_string(i)).c_str(), tennisSet);
      r.addComponent<ShotManager>();
      bots.push_back(r.addComponent<Bot>());
      gm->tennis.Bots.push_back(&r);
    }
    Object& js = s.createObject("Joystick", &ui);
    stick = js.addComponent<Joystick>();
    gm->joystick = &js;
    // The records were made in order of type, so the index in these lists equals the type.
    for (auto& u : users) gm->playerData.push_back(u.get());
    for (auto& r : rivals) gm->enemyData.push_back(r.get());

    for (int i = 0; i < 2; ++i) {
      Object& cam = s.createObject("SuccessCam" + std::to_string(i));
      auto* orbit = cam.addComponent<SuccessCamera>();
      // Reads Players[0], so this loop has to come after the one that fills the list. The cameras
      // start disabled because tests take an enabled one as the sign that an end sequence has
      // begun.
      orbit->Player = i == 0 ? &keeper : gm->tennis.Players[0];
      orbit->setEnabled(false);
      gm->cameras.push_back(&cam);
    }
  }
};

}  // namespace zd::test
