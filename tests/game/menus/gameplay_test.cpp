// The selection screen: its start sequence, the characters and skins of both sides, the shop
// against the balance, the video actions and the play action.
#include "game/menus/gameplay.h"

#include <memory>
#include <string>
#include <vector>

#include "game/progress/itemdb.h"
#include "game/progress/player_data.h"
#include "platform/ads/interstitial_scene_ad.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/render/character_model.h"
#include "platform/render/texture.h"
#include "tests/game/menus/menus_fixture.h"

namespace zd::test {
namespace {

// Builds the selection screen with two sides of two characters and four skins each. The records,
// materials and textures belong to the fixture and not to the scene, so they survive when a test
// shuts the runtime down and opens the screen again.
class SelectionTest : public MenusFixture {
 protected:
  static constexpr int kTypes = 2;
  static constexpr int kSkins = 4;

  void SetUp() override {
    MenusFixture::SetUp();
    markers({"MainMenu", "CrazyLevelScene"});
    // With this at 0 the screen would leave for the main menu after its first start, so the
    // fixture opens the shop for the tests that need to stay.
    store.setInt("InAppUnlocked", 1);
    store.setInt("SavedQuest", 3);
    for (int side = 0; side < 2; ++side)
      for (int t = 0; t < kTypes; ++t) {
        PlayerData& r = records[side][t];
        r.side = side;
        r.type = t;
        r.material = &mats[side][t];
        for (int k = 0; k < kSkins; ++k) {
          // Side, character and skin spell the name: side 0, character 1, skin 2 is s0t1k2.
          skins[side][t][k].name =
              "s" + std::to_string(side) + "t" + std::to_string(t) + "k" + std::to_string(k);
          r.texture2Ds.push_back(&skins[side][t][k]);
        }
      }
    rt.scenes().registerScene("InAppPurchase", [this](Scene& s) { build(s); });
  }

  void build(Scene& s) {
    s.createObject("Ads").addComponent<InterstitialSceneAd>();
    Object& o = s.createObject("Gameplay");
    g = o.addComponent<gameplay>();
    g->audioSource = o.addComponent<AudioSource>();
    g->sound_touch = AudioClips::get("click");
    g->playerSelectAnimName = {"select", "select"};
    g->selectedSound = {AudioClips::get("right")};
    for (int side = 0; side < 2; ++side)
      for (int t = 0; t < kTypes; ++t) {
        Object& c = s.createObject("Char" + std::to_string(side) + std::to_string(t));
        auto* a = c.addComponent<Animator>();
        a->states = {{"idle", Pose::Idle}, {"select", Pose::Select}};
        // The model and the record share one material. A test can therefore read the skin on show
        // from mats without going through the character.
        c.addComponent<CharacterModel>()->skin = &mats[side][t];
        c.addComponent<Itemdb>()->db = &records[side][t];
        (side == 0 ? g->players : g->enemies).push_back(&c);
      }
    // The silhouette is put on this model, which belongs to the opponent's first character.
    g->enemyMesh = g->enemies[0]->getComponent<CharacterModel>();
    g->Silhouette = &silhouette;
    auto layer = [&s](const char* n) { return s.createObject(n).addComponent<UiLayer>(); };
    g->maincanvas = layer("Main");
    g->buycar = layer("BuyCar");
    g->notEnoughscr = layer("NotEnough");
    g->notavail = layer("NotAvail");
    // The buttons, the score, the price tags and the locks hang below the main layer, so hiding
    // that layer for a shop panel takes them along.
    Object* main = &g->maincanvas->object();
    auto button = [&s, main](const char* n) {
      return s.createObject(n, main).addComponent<UiButton>();
    };
    g->play = button("Play");
    g->buy = button("Buy");
    g->secondPlayerBtn = button("Second");
    g->secondEnemyBtn = button("SecondEnemy");
    g->score = s.createObject("Score", main).addComponent<UiText>();
    g->prices = &s.createObject("Prices", main);
    g->Lock = &s.createObject("Lock", main);
    g->enemyLock = &s.createObject("EnemyLock", main);
    g->enemySideButtons = {&s.createObject("EnemyNext", main), &s.createObject("EnemyBack", main)};
    for (int k = 0; k < 6; ++k) {
      Object& p = s.createObject("Tutorial" + std::to_string(k));
      p.setActive(false);
      g->tutorialsPanel.push_back(&p);
    }
  }

  void openSelection() {
    rt.scenes().loadScene("InAppPurchase");
    frames(1);
  }
  PlayerData& user(int t = 0) { return records[0][t]; }
  PlayerData& rival(int t = 0) { return records[1][t]; }
  bool lockShown() const { return shown(g->Lock); }
  // Reads the button's own flag. It therefore still tells whether play is offered while the main
  // layer is hidden behind a shop panel.
  bool playShown() const { return g->play->object().activeSelf(); }

  PlayerData records[2][kTypes];
  Material mats[2][kTypes];
  Texture skins[2][kTypes][kSkins];
  Material silhouette;
  gameplay* g = nullptr;
};

// The selection is kept in statics that survive a scene, so they are filled with other values
// first. The start must reset all four and replace the stored balance of 123 with 4000.
TEST_F(SelectionTest, StartSetsTheBalanceAndBothSidesToCharacterAndSkinZero) {
  gameplay::player = 1;
  gameplay::count = 2;
  gameplay::enemy = 1;
  gameplay::opcount = 3;
  store.setInt("TotalScore", 123);
  openSelection();
  EXPECT_EQ(store.getInt("TotalScore"), 4000);
  EXPECT_EQ(g->score->text, "0");  // the copy is only loaded by the shop's actions
  EXPECT_EQ(gameplay::player, 0);
  EXPECT_EQ(gameplay::enemy, 0);
  EXPECT_EQ(gameplay::count, 0);
  EXPECT_EQ(gameplay::opcount, 0);
  // Skin 0 has to be open for both characters on both sides, otherwise the reset would land on a
  // locked skin.
  for (int side = 0; side < 2; ++side)
    for (int t = 0; t < kTypes; ++t) EXPECT_EQ(records[side][t].getTextureStatus(0), 1);
  EXPECT_TRUE(shown(g->players[0]));
  EXPECT_FALSE(shown(g->players[1]));
  EXPECT_TRUE(shown(g->enemies[0]));
  EXPECT_FALSE(shown(g->enemies[1]));
  EXPECT_EQ(mats[0][0].mainTexture, &skins[0][0][0]);
  EXPECT_EQ(mats[1][0].mainTexture, &skins[1][0][0]);
  for (UiLayer* l : {g->buycar, g->notEnoughscr, g->notavail}) EXPECT_FALSE(shown(l));
  EXPECT_TRUE(shown(g->maincanvas));
  EXPECT_FALSE(shown(&g->buy->object()));
  EXPECT_FALSE(lockShown());
  EXPECT_FALSE(shown(g->enemyLock));
  EXPECT_TRUE(playShown());
  EXPECT_EQ(g->players[0]->getComponent<Animator>()->currentState(), "select");
}

TEST_F(SelectionTest, TheOpponentSideIsASilhouetteUntilItOpens) {
  openSelection();
  EXPECT_EQ(g->enemyMesh->skin, &silhouette);
  EXPECT_EQ(g->enemyMesh->body, &silhouette);
  for (Object* o : g->enemySideButtons) EXPECT_FALSE(shown(o));
  EXPECT_FALSE(g->secondPlayerBtn->interactable);
  EXPECT_FALSE(g->secondEnemyBtn->interactable);

  // The screen reads these keys when it starts, so it is closed and opened again after they
  // change.
  rt.shutdown();
  store.setInt("EnemySideStatus", 1);
  store.setInt("UnlockSecondPlayer", 1);
  openSelection();
  EXPECT_EQ(g->enemyMesh->skin, &mats[1][0]);
  for (Object* o : g->enemySideButtons) EXPECT_TRUE(shown(o));
  EXPECT_TRUE(g->secondPlayerBtn->interactable);
  // UnlockSecondPlayer opens the user's second character alone; the opponent's second button stays
  // disabled.
  EXPECT_FALSE(g->secondEnemyBtn->interactable);
}

TEST_F(SelectionTest, WithTheShopClosedItSendsThePlayerBackAfterOneStart) {
  store.setInt("InAppUnlocked", 0);
  openSelection();
  EXPECT_EQ(store.getInt("TotalScore"), 4000);  // the start still ran once
  frames(1);
  EXPECT_EQ(activeScene(), "MainMenu");
}

TEST_F(SelectionTest, TutorialPanelsShowOnceForTheirMilestoneAndForEveryNewSkin) {
  store.setInt("EnemySideStatus", 1);
  store.setInt("Tutorial4", 1);
  openSelection();
  // Panels 0 and 1 appear on reaching their milestone, and panel 4 because its stored flag asks
  // for it.
  const bool expected[6] = {true, true, false, false, true, false};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(shown(g->tutorialsPanel[k]), expected[k]) << k;
  EXPECT_EQ(store.getInt("Tutorial0"), 1);
  EXPECT_EQ(store.getInt("Tutorial1"), 1);
  // The flags work in opposite directions. For panels 0 and 1 a stored 1 means already seen, while
  // for 4 it is a request that goes back to 0 once it is shown.
  EXPECT_EQ(store.getInt("Tutorial4"), 0);
  g->SwitchOffTutorialPanel(1);
  EXPECT_FALSE(shown(g->tutorialsPanel[1]));

  rt.shutdown();
  store.setInt("Tutorial5", 1);
  openSelection();
  // On the second visit 0 and 1 have been seen and the request for 4 is used up, which leaves the
  // new request for 5.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(shown(g->tutorialsPanel[k]), k == 5) << k;
}

TEST_F(SelectionTest, SkinStepsStopAtBothEndsWithoutWrapping) {
  openSelection();
  g->backteam();
  EXPECT_EQ(gameplay::count, 0);
  EXPECT_EQ(g->p, 0);
  // Six steps over four skins: the index reaches 3 after three of them and stays there for the
  // rest.
  for (int i = 0; i < kSkins + 2; ++i) g->nextteam();
  EXPECT_EQ(gameplay::count, kSkins - 1);
  EXPECT_EQ(g->p, kSkins - 1);
  // The line appears once although nextteam was called three more times at the end, so a step that
  // does not move logs nothing.
  EXPECT_EQ(linesWith("Count : 3"), 1);
  for (int i = 0; i < kSkins + 2; ++i) g->backteam();
  EXPECT_EQ(gameplay::count, 0);

  store.setInt("EnemySideStatus", 1);
  g->backenemy();
  EXPECT_EQ(gameplay::opcount, 0);
  for (int i = 0; i < kSkins + 2; ++i) g->nextenemy();
  EXPECT_EQ(gameplay::opcount, kSkins - 1);
  EXPECT_EQ(g->pe, kSkins - 1);
}

// Stepping onto a locked skin changes the material but not the record's selection. Stepping onto
// an open one changes both, so the selection jumps from 0 to 2 and skips the locked skin 1.
TEST_F(SelectionTest, ALockedSkinIsOnlyPreviewedAndHidesPlay) {
  openSelection();
  user().setSelectedTexture(0);
  g->nextteam();  // skin 1, locked
  EXPECT_EQ(mats[0][0].mainTexture, &skins[0][0][1]);
  EXPECT_EQ(user().getSelectedTexture(), 0);
  EXPECT_TRUE(lockShown());
  EXPECT_FALSE(playShown());

  user().UnlockTexture(2);
  g->nextteam();  // skin 2, unlocked, and the rival's skin 0 is open
  EXPECT_EQ(mats[0][0].mainTexture, &skins[0][0][2]);
  EXPECT_EQ(user().getSelectedTexture(), 2);
  EXPECT_FALSE(lockShown());
  EXPECT_TRUE(playShown());
}

// Play needs an open skin on both sides. Each step has to look at the other side too, or moving to
// an open user skin would bring play back while the opponent's is locked.
TEST_F(SelectionTest, PlayComesBackOnlyWhenTheOtherSidesSkinIsOpenToo) {
  store.setInt("EnemySideStatus", 1);
  openSelection();
  g->nextenemy();  // rival skin 1, locked
  EXPECT_TRUE(shown(g->enemyLock));
  EXPECT_FALSE(playShown());
  user().UnlockTexture(1);
  g->nextteam();  // an open user skin, but the rival's is still locked
  EXPECT_FALSE(lockShown());
  EXPECT_FALSE(playShown());
  g->backenemy();  // back to the rival's open skin 0
  EXPECT_FALSE(shown(g->enemyLock));
  EXPECT_TRUE(playShown());
}

TEST_F(SelectionTest, ChoosingTheSecondCharacterKeepsTheSkinIndex) {
  store.setInt("UnlockSecondPlayer", 1);
  openSelection();
  user().UnlockTexture(1);
  g->nextteam();
  // The second character has a selection that differs from the current index. After the switch
  // count stays 1, yet the material shows skin 3, because the character is dressed from its own
  // record.
  user(1).setSelectedTexture(3);
  g->selectPlayerType(1);
  EXPECT_EQ(gameplay::player, 1);
  EXPECT_EQ(gameplay::count, 1);
  EXPECT_FALSE(shown(g->players[0]));
  EXPECT_TRUE(shown(g->players[1]));
  EXPECT_EQ(g->Playerdb, &user(1));
  EXPECT_EQ(g->playerMat, &mats[0][1]);
  EXPECT_EQ(mats[0][1].mainTexture, &skins[0][1][3]);  // its own selection
  EXPECT_EQ(g->players[1]->getComponent<Animator>()->currentState(), "select");
}

// Two balances are involved: the stored TotalScore and the screen's copy, which is 0 until a shop
// action loads it. The store already holds 4000, but the first attempt is refused because the copy
// decides.
TEST_F(SelectionTest, PurchasesGoByTheScreensCopyOfTheBalance) {
  openSelection();
  g->nextteam();  // skin 1 costs 2000; the copy is still 0
  g->playerselect();
  EXPECT_TRUE(shown(g->notEnoughscr));
  EXPECT_FALSE(shown(g->maincanvas));
  g->ifVideoWatched();  // loads the copy: 4000
  EXPECT_EQ(g->score->text, "4000");
  EXPECT_TRUE(shown(g->maincanvas));

  struct Case {
    int skin;
    bool confirms;
  };
  // With 4000 in the copy, skin 1 at 2000 and skin 2 at 3500 can be confirmed, and skin 3 at 7000
  // cannot. Skin 0 is free from the start and opens neither panel.
  for (Case c : {Case{1, true}, Case{2, true}, Case{3, false}, Case{0, false}}) {
    SCOPED_TRACE(c.skin);
    while (gameplay::count < c.skin) g->nextteam();
    while (gameplay::count > c.skin) g->backteam();
    g->OK();
    g->playerselect();
    EXPECT_EQ(shown(g->buycar), c.confirms);
    EXPECT_EQ(shown(g->notEnoughscr), !c.confirms && c.skin != 0);
    // Declining and then pressing OK closes whichever panel came up, so the next case starts from
    // the main layer.
    g->DNTBUYCAR();
    g->OK();
  }

  // Buying skin 2 leaves 500; the price tags go, the lock goes, play shows.
  while (gameplay::count < 2) g->nextteam();
  g->playerselect();
  g->BUYCAR();
  // 4000 less the price of 3500. The stored balance, the copy and the label must all move to 500
  // together.
  EXPECT_EQ(store.getInt("TotalScore"), 500);
  EXPECT_EQ(store.getInt("car2"), 1);
  EXPECT_EQ(g->score->text, "500");
  EXPECT_EQ(g->scorecount, 500);
  EXPECT_FALSE(shown(g->buycar));
  EXPECT_TRUE(shown(g->maincanvas));
  EXPECT_FALSE(lockShown());
  EXPECT_FALSE(shown(g->prices));
  EXPECT_TRUE(playShown());
  EXPECT_EQ(user().getTextureStatus(2), 0);  // bought for this visit only

  // 500 covers nothing any more.
  g->backteam();
  // The balance is now 500 and skin 1 costs 2000, so the updated copy has to refuse it.
  g->playerselect();
  EXPECT_TRUE(shown(g->notEnoughscr));
}

// The confirm panel opens on the copy, but the purchase checks the stored balance again. The copy
// says 4000 and would allow 3500; the store holds 1000, so nothing is taken, car2 stays 0 and the
// skin stays locked.
TEST_F(SelectionTest, APurchaseNeverTakesTheBalanceBelowZero) {
  openSelection();
  g->ifVideoWatched();  // copy 4000
  g->nextteam();
  g->nextteam();  // skin 2: 3500
  g->playerselect();
  ASSERT_TRUE(shown(g->buycar));
  store.setInt("TotalScore", 1000);  // spent elsewhere meanwhile
  g->BUYCAR();
  EXPECT_EQ(store.getInt("TotalScore"), 1000);
  EXPECT_EQ(store.getInt("car2"), 0);
  EXPECT_TRUE(shown(g->notEnoughscr));
  EXPECT_TRUE(lockShown());
}

// Skin 3 costs 7000, so 9000 leaves 2000. The lock goes as with any purchase, but the price tags
// stay, unlike after buying skin 2.
TEST_F(SelectionTest, ABoughtSkin3KeepsThePriceTags) {
  openSelection();
  store.setInt("TotalScore", 9000);
  g->ifVideoWatched();  // copy 9000
  for (int i = 0; i < 3; ++i) g->nextteam();
  g->playerselect();
  ASSERT_TRUE(shown(g->buycar));
  g->BUYCAR();
  EXPECT_EQ(store.getInt("TotalScore"), 2000);
  EXPECT_EQ(store.getInt("car3"), 1);
  EXPECT_TRUE(shown(g->prices));
  EXPECT_FALSE(lockShown());
}

TEST_F(SelectionTest, AWatchedVideoOpensTheSkinForTheVisitAndAMissedOneDoesNot) {
  openSelection();
  for (int i = 0; i < 3; ++i) g->nextteam();
  g->playerselect();
  ASSERT_TRUE(shown(g->notEnoughscr));
  ASSERT_TRUE(lockShown());
  // A missed video still loads the copy, so the label shows 4000, but it neither opens the skin
  // nor closes the panel.
  g->ifVideoNotWatched();
  EXPECT_EQ(store.getInt("car3"), 0);
  EXPECT_EQ(g->score->text, "4000");
  EXPECT_TRUE(lockShown());
  EXPECT_FALSE(playShown());
  EXPECT_TRUE(shown(g->notEnoughscr));  // left as it was, for its OK
  EXPECT_FALSE(shown(g->maincanvas));

  // The watched video does for skin 3 what a purchase would, without its price: car3 is set, the
  // lock goes and play returns.
  g->ifVideoWatched();
  EXPECT_EQ(store.getInt("car3"), 1);
  EXPECT_FALSE(lockShown());
  EXPECT_TRUE(playShown());
  EXPECT_FALSE(shown(g->notEnoughscr));
  EXPECT_TRUE(shown(g->maincanvas));
  EXPECT_EQ(store.getInt("TotalScore"), 4000);  // no score taken
}

TEST_F(SelectionTest, PlayStoresBothSkinsAndOpensTheLevelSelectHalfASecondLater) {
  store.setInt("EnemySideStatus", 1);
  openSelection();
  user().UnlockTexture(1);
  rival().UnlockTexture(2);
  g->nextteam();
  g->nextenemy();
  g->nextenemy();
  // Stepping onto the open skins had already stored them as selected. Setting both records back to
  // 0 shows that playlevel writes the selection itself.
  user().setSelectedTexture(0);
  rival().setSelectedTexture(0);
  g->playlevel();
  EXPECT_EQ(user().getSelectedTexture(), 1);
  EXPECT_EQ(rival().getSelectedTexture(), 2);
  EXPECT_EQ(linesWith("ad sceneinterstitial show"), 1);
  // 0.4 s is still inside the wait and 0.6 s is past it, which encloses the half second from both
  // sides.
  runSeconds(0.4);
  EXPECT_EQ(activeScene(), "InAppPurchase");
  runSeconds(0.2);
  EXPECT_EQ(activeScene(), "CrazyLevelScene");
  // Both indices must survive the change of scene, because the match later reads them to dress the
  // characters.
  EXPECT_EQ(gameplay::count, 1);
  EXPECT_EQ(gameplay::opcount, 2);
}

TEST_F(SelectionTest, TheBackKeyGoesHomeOnTheDeviceOnly) {
  System::editor = true;
  openSelection();
  input.holdKey(Key::Escape, true);
  frames(2);
  EXPECT_EQ(activeScene(), "InAppPurchase");
  // The key is still held from before, so the changed platform flag alone makes the screen leave.
  System::editor = false;
  frames(2);
  EXPECT_EQ(activeScene(), "MainMenu");
}

}  // namespace
}  // namespace zd::test
