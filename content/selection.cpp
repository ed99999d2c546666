/*
 * Builds the selection screen: two stands of tennis characters, the controls laid over them, and
 * the popups for buying, videos and tutorials. buildSelection makes one gameplay controller first;
 * the helpers then create objects whose pointers are stored in it, and the button callbacks call
 * it through a captured pointer. The skin lines and price texts read their values through
 * functions, so they follow the controller without being told of a change. A video request leaves
 * from a popup button and comes back through the three VideoOffer callbacks. Unlock flags are read
 * from the store during the build only.
 */
#include "content/selection.h"

#include <string>
#include <vector>

#include "content/build_helpers.h"
#include "content/menu_style.h"
#include "content/tennis_set.h"
#include "game/menus/choice_mark.h"
#include "game/menus/gameplay.h"
#include "game/menus/load_scene.h"
#include "game/menus/price_tag.h"
#include "game/menus/video_offer.h"
#include "game/progress/itemdb.h"
#include "game/progress/keys.h"
#include "game/progress/player_data.h"
#include "game/progress/progress.h"
#include "platform/ads/interstitial_scene_ad.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/audio/music.h"
#include "platform/render/character_model.h"
#include "platform/scene/object.h"
#include "platform/ui/turntable.h"

namespace zd::content {

using namespace menu;

namespace {

// Distance of each stand from the middle: the user's goes to -1.55 and the rival's to +1.55.
constexpr float kStandX = 1.55f;

// What one tutorial popup shows. The texts are bare pointers, so they must outlive the table, as
// string literals do.
struct Tutorial {
  const char* title;
  const char* body;
  Color ribbon;
};

// The position in this table is the tutorial's number: buildPanels gives it to
// SwitchOffTutorialPanel and stores the panels in the same order. Reordering entries changes which
// text belongs to which number, and the loop there runs to 6 as well.
const Tutorial kTutorials[6] = {
    {"THE SHOP IS OPEN!",
     "Choose your player and a skin here, then press PLAY to pick your next level.", kGreen},
    {"RIVALS UNLOCKED!", "Your opponent steps out of the shadows: choose how the rival looks.",
     kRed},
    {"A NEW PLAYER!", "A second player joins your side. Give PLAYER 2 a try!", kBlue},
    {"A NEW RIVAL!", "A second opponent is ready to play: pick RIVAL 2.", kPurple},
    {"NEW SKIN!", "Your player has a new skin. Step through the skins with the arrows.", kGold},
    {"NEW RIVAL SKIN!", "Your rival has a new skin to wear.", kOrange},
};

// A stand with a turning top, and one character per record on it (only one shows at a time).
std::vector<Object*> stand(Scene& s, const std::string& side, float x, Color rim,
                           const std::vector<PlayerData*>& records) {
  // Centred at y 0.06 and 0.12 high, the base reaches from the floor to y 0.12, which is the
  // height the turntable is placed at. Change both together, or the characters sink in or float.
  Object& base =
      localMeshObject(s, nullptr, side + "Stand", MeshKind::Cylinder, {x, 0.06f, 0},
                      {1.7f, 0.12f, 1.7f}, &material("SelectStand", Color::rgb(40, 48, 72)));
  // The rims differ in colour, so the side is part of the material name; the base uses one name
  // for both sides.
  localMeshObject(s, &base, side + "StandRim", MeshKind::Cylinder, {0, 0.02f, 0},
                  {1.78f, 0.06f, 1.78f}, &material("SelectRim" + side, rim));
  Object& top = s.createObject(side + "Turntable");
  top.setPosition({x, 0.12f, 0});
  top.setRotation(Quat::euler(0, 180, 0));  // facing the camera
  auto* turn = top.addComponent<Turntable>();
  turn->swingDegrees = 28;
  turn->degreesPerSecond = 14;
  std::vector<Object*> out;
  // Entry k of the result belongs to records[k], and the object's name ends in the same k. Any
  // side other than "User" gets the rival name.
  for (std::size_t k = 0; k < records.size(); ++k) {
    Object& c = s.createObject(
        std::string(side == "User" ? "UserCharacter" : "RivalCharacter") + std::to_string(k), &top);
    personAnimator(c);
    person(c, *records[k], side + std::to_string(k));
    // The component keeps the record's pointer, not a copy, so the records must live at least as
    // long as the character.
    c.addComponent<Itemdb>()->db = records[k];
    out.push_back(&c);
  }
  return out;
}

void world(Scene& s) {
  Object& sun = s.createObject("SelectSun");
  sun.setEulerAngles({42, 20, 0});
  auto* light = sun.addComponent<Light>();
  light->intensity = 1.15f;
  light->ambient = 0.45f;
  Object& camObj = s.createObject("SelectCamera");
  // The camera stands at negative z and looks towards positive z. That is why the turntables are
  // turned by 180 degrees and the back wall is at z 5.
  camObj.setPosition({0, 1.45f, -6.4f});
  camObj.lookAt({0, 1.02f, 0});
  auto* cam = camObj.addComponent<Camera>();
  cam->fieldOfView = 40;
  cam->framedAspect = 16.0f / 9.0f;  // both sides' characters stay in view at 4:3
  cam->background = Color::rgb(22, 34, 72);
  // The studio: a floor and a back wall in the menu's blues.
  localMeshObject(s, nullptr, "SelectFloor", MeshKind::Plane, {0, 0, 2}, {30, 1, 20},
                  &material("SelectFloorMat", Color::rgb(34, 46, 86)));
  localMeshObject(s, nullptr, "SelectWall", MeshKind::Box, {0, 4, 5}, {30, 8, 0.2f},
                  &material("SelectWallMat", Color::rgb(28, 40, 84)));
  // Seven stripes, centred from x -6 to 6 in steps of 2. The wall's near face is at 5 - 0.1 = 4.9
  // and a stripe spans z 4.825 to 4.875, so it stands just clear of the wall and the two surfaces
  // don't flicker through each other.
  for (int i = 0; i < 7; ++i)
    localMeshObject(s, nullptr, "SelectWallStripe" + std::to_string(i), MeshKind::Box,
                    {-6.0f + 2.0f * static_cast<float>(i), 4, 4.85f}, {0.18f, 8, 0.05f},
                    &material("SelectStripeMat", Color::rgb(44, 62, 120)));
}

// "SKIN 2 / 4" for a side's skin index and list.
std::string skinLine(int index, const std::vector<Texture*>& skins) {
  // The index counts from 0 and the label from 1. The index isn't checked against the list: index
  // 0 with an empty list reads "SKIN 1 / 0".
  return "SKIN " + std::to_string(index + 1) + " / " + std::to_string(skins.size());
}

// Tick positions as fractions of the button they hang on. The first starts 0.03 past the right
// edge; the second ends at -0.23 + 0.2 = -0.03, the same gap before the left edge.
constexpr UiRect kOutside{1.03f, 0.1f, 0.2f, 0.8f};
constexpr UiRect kOutsideLeft{-0.23f, 0.1f, 0.2f, 0.8f};

// The chosen character's button of a side turns green, with a tick beside it.
void markChoice(Scene& s, const std::string& side, std::vector<UiButton*> buttons, bool enemy,
                UiRect tickRect) {
  // The mark gets two parallel lists: ticks[i] is the tick of buttons[i]. Each tick is a child of
  // its button, so tickRect is measured in that button and may lie outside it.
  Object& o = s.createObject(side + "ChoiceMark");
  auto* mark = o.addComponent<ChoiceMark>();
  mark->enemySide = enemy;
  mark->chosenColor = kGreen;
  mark->otherColor = kGold;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    mark->buttons.push_back(buttons[i]);
    mark->ticks.push_back(&text(s, side + "Chosen" + std::to_string(i), &buttons[i]->object(),
                                tickRect, "\xe2\x9c\x93", 0.05f, kGreen)
                               .object());
  }
}

// A padlock sign, hidden until the controller shows it.
Object& lockSign(Scene& s, const std::string& name, Object* parent, float x) {
  // Only x differs between the two signs. The badge and the caption are laid out in fractions of
  // the sign, so they move with it.
  Object& sign = node(s, name, parent, {x, 0.3f, 0.16f, 0.36f});
  // A badge in the corner and a caption on a card of its own: the character's face stays in
  // view, and the caption reads over any skin.
  image(s, name + "Image", &sign, {0.72f, -0.02f, 0.3f, 0.17f}, kWhite, 0, &padlock()).aspect = 1;
  UiImage& caption = image(s, name + "Card", &sign, {0.14f, 0.42f, 0.72f, 0.11f},
                           Color::rgb(14, 22, 44, 225), 0.4f);
  text(s, name + "Text", &caption.object(), {0, 0.05f, 1, 0.9f}, "LOCKED", 0.028f, kGold);
  sign.setActive(false);
  return sign;
}

// Builds the popups and hands the controller their layers. The sort orders are all above the main
// canvas at 10: buying and missing coins at 20, the no-video notice at 25 because it can follow
// the missing-coins popup, tutorials at 30.
void buildPanels(Scene& s, gameplay& g, VideoOffer& video) {
  // The callbacks copy this pointer and run long after this function has returned, so the
  // controller must live as long as the buttons.
  gameplay* gp = &g;
  {
    UiLayer& l = layer(s, "BuyCar", nullptr, 20);
    Popup p = popup(s, "BuyCarPopup", &l.object(), "BUY THIS SKIN?", kGold, 0.46f, 0.52f);
    liveText(
        s, "BuyCarText", p.panel, {0.08f, 0.28f, 0.84f, 0.3f},
        [] {
          // The popup is built once, before a skin is picked, so the text has to be worked out
          // live. count starts at 0: with count 2 it says "Skin 3" while the price is looked up
          // with 2.
          return "Skin " + std::to_string(gameplay::count + 1) + " costs " +
                 std::to_string(gameplay::skinPrice(gameplay::count)) + " coins.";
        },
        0.038f);
    button(
        s, "BuyNoButton", p.panel, {0.08f, 0.68f, 0.4f, 0.2f}, "NO", kGrey,
        [gp] { gp->DNTBUYCAR(); }, 0.042f);
    button(
        s, "BuyYesButton", p.panel, {0.52f, 0.68f, 0.4f, 0.2f}, "BUY", kGreen,
        [gp] { gp->BUYCAR(); }, 0.042f);
    g.buycar = &l;
  }
  {
    UiLayer& l = layer(s, "NotEnough", nullptr, 20);
    Popup p = popup(s, "NotEnoughPopup", &l.object(), "NOT ENOUGH COINS", kOrange, 0.5f, 0.6f);
    liveText(
        s, "NotEnoughText", p.panel, {0.08f, 0.26f, 0.84f, 0.34f},
        [gp] {
          return "This skin costs " + std::to_string(gameplay::skinPrice(gameplay::count)) +
                 " coins; you have collected " + std::to_string(gp->scorecount) +
                 " this visit. A short video collects your saved coins and lets you wear it "
                 "now!";
        },
        0.034f);
    VideoOffer* v = &video;
    button(
        s, "WatchVideoButton", p.panel, {0.17f, 0.6f, 0.66f, 0.17f}, "WATCH VIDEO", kGreen,
        [gp, v] {
          // The controller hears of the request before the offer is made; the outcome arrives
          // later through the callbacks set at the end of buildSelection.
          gp->watchVideo();
          v->offer();
        },
        0.042f);
    button(
        s, "NotEnoughOkButton", p.panel, {0.3f, 0.81f, 0.4f, 0.13f}, "OK", kGrey,
        [gp] { gp->OK(); }, 0.036f);
    g.notEnoughscr = &l;
  }
  {
    UiLayer& l = layer(s, "NotAvailable", nullptr, 25);
    Popup p = popup(s, "NotAvailablePopup", &l.object(), "NO VIDEO", kOrange, 0.44f, 0.48f);
    text(s, "NotAvailableText", p.panel, {0.08f, 0.28f, 0.84f, 0.32f},
         "No video is available right now. Please try again later.", 0.036f);
    button(
        s, "NotAvailableOkButton", p.panel, {0.25f, 0.68f, 0.5f, 0.2f}, "OK", kGold,
        [gp] { gp->PopUpOk(); }, 0.042f);
    g.notavail = &l;
  }
  // All six tutorials share one layer, so each is shown or hidden through its own popup root and
  // not through the layer.
  UiLayer& tutorials = layer(s, "Tutorials", nullptr, 30);
  for (int k = 0; k < 6; ++k) {
    const Tutorial& t = kTutorials[k];
    Popup p = popup(s, "TutorialPanel" + std::to_string(k), &tutorials.object(), t.title, t.ribbon,
                    0.46f, 0.5f);
    text(s, "TutorialText" + std::to_string(k), p.panel, {0.08f, 0.28f, 0.84f, 0.34f}, t.body,
         0.036f);
    // k is captured by value: the loop variable is gone by the time the button is pressed.
    button(
        s, "TutorialOk" + std::to_string(k), p.panel, {0.25f, 0.7f, 0.5f, 0.19f}, "GOT IT", kGreen,
        [gp, k] { gp->SwitchOffTutorialPanel(k); }, 0.042f);
    // Every tutorial starts hidden. Panel k lands at index k of tutorialsPanel, the number its own
    // button passes on.
    p.root->setActive(false);
    g.tutorialsPanel.push_back(p.root);
  }
}

}  // namespace

// Order matters here: the controller exists before any callback captures it, and the second type
// buttons exist before markChoice and the rival's control list use them.
void buildSelection(Scene& s) {
  world(s);
  const auto& users = tennisRecords(0);
  const auto& rivals = tennisRecords(1);

  Object& ads = s.createObject("SelectionAds");
  ads.addComponent<InterstitialSceneAd>();

  Object& controller = s.createObject("Gameplay");
  auto* g = controller.addComponent<gameplay>();
  g->audioSource = controller.addComponent<AudioSource>();
  controller.addComponent<MusicCue>()->track = "menu";
  g->sound_touch = AudioClips::get("click");
  g->selectedSound = {AudioClips::get("right"), AudioClips::get("tap")};
  g->playerSelectAnimName = {"select", "select"};
  auto* video = controller.addComponent<VideoOffer>();
  auto* nav = controller.addComponent<LoadScene>();

  g->players = stand(s, "User", -kStandX, kGreen, users);
  g->enemies = stand(s, "Rival", kStandX, kRed, rivals);
  // With no rival records enemyMesh is left as it was; otherwise it starts at the first rival's
  // model.
  if (!g->enemies.empty()) g->enemyMesh = g->enemies[0]->getComponent<CharacterModel>();
  Material& silhouette = material("SelectSilhouette", Color::rgb(10, 12, 24));
  // Unlit, so the figure stays one flat dark shape whatever the sun in the scene does.
  silhouette.unlit = true;
  g->Silhouette = &silhouette;

  UiLayer& canvas = layer(s, "MainCanvas", nullptr, 10);
  Object* c = &canvas.object();
  g->maincanvas = &canvas;
  gameplay* gp = g;

  // Focus order: play first, then the user's side, the rival's side, home.
  g->play = &button(
      s, "PlayButton", c, {0.405f, 0.835f, 0.19f, 0.13f}, "PLAY", kGreen, [gp] { gp->playlevel(); },
      0.06f);
  // A missing or zero entry counts as locked, provided the store defaults to 0. These flags only
  // choose the hints and the closed card below; the buttons are built either way and passed to the
  // controller.
  const bool secondPlayer = progress::store().getInt(progress::kUnlockSecondPlayer) != 0;
  const bool secondEnemy = progress::store().getInt(progress::kUnlockSecondEnemy) != 0;
  const bool enemySide = progress::store().getInt(progress::kEnemySideStatus) != 0;

  text(s, "UserSideTitle", c, {0.03f, 0.2f, 0.15f, 0.06f}, "YOU", 0.045f, kGreen);
  UiButton& player0 = button(
      s, "PlayerType0Button", c, {0.03f, 0.29f, 0.15f, 0.085f}, "PLAYER 1", kGold,
      [gp] {
        gp->Play_ButtonClickSound();
        gp->selectPlayerType(0);
      },
      0.03f);
  g->secondPlayerBtn = &button(
      s, "PlayerType1Button", c, {0.03f, 0.395f, 0.15f, 0.085f}, "PLAYER 2", kGold,
      [gp] {
        gp->Play_ButtonClickSound();
        gp->selectPlayerType(1);
      },
      0.03f);
  // The list order must follow the character types, 0 then 1. The ticks face the middle of the
  // screen: a button from 0.03, 0.15 wide, gets its tick at 0.03 + 1.03 * 0.15, about 0.185.
  markChoice(s, "Player", {&player0, g->secondPlayerBtn}, false, kOutside);
  if (!secondPlayer)
    text(s, "PlayerType1Hint", c, {0.03f, 0.485f, 0.15f, 0.05f}, "WIN LEVEL 9", 0.022f, kGrey);
  // Arrow, label and arrow touch without gaps: 0.195 to 0.255, on to 0.365, on to 0.425. Widening
  // one means shifting the others.
  button(
      s, "PlayerSkinBack", c, {0.195f, 0.735f, 0.06f, 0.085f}, "\xe2\x86\x90", kGold,
      [gp] { gp->backteam(); }, 0.04f);
  // Reads the index and the skin list anew each time, so the arrow handlers needn't update the
  // label.
  liveText(
      s, "PlayerSkinText", c, {0.255f, 0.735f, 0.11f, 0.085f},
      [gp] { return skinLine(gameplay::count, gp->playerTexture2Ds); }, 0.028f);
  button(
      s, "PlayerSkinNext", c, {0.365f, 0.735f, 0.06f, 0.085f}, "\xe2\x86\x92", kGold,
      [gp] { gp->nextteam(); }, 0.04f);

  // The lock sign over the user's character carries the price tag and the buy control.
  Object& lock = lockSign(s, "PlayerLock", c, 0.23f);
  // The parts are stacked inside the sign: the caption ends at 0.53, the tag covers 0.56 to 0.70
  // and the buy button 0.74 to 0.94.
  Object& tag = node(s, "PriceTag", &lock, {0.08f, 0.56f, 0.84f, 0.14f});
  image(s, "PriceTagCard", &tag, {0, 0, 1, 1}, Color::rgb(14, 22, 44, 225), 0.4f);
  image(s, "PriceTagCoin", &tag, {0.05f, 0.1f, 0.25f, 0.8f}, kWhite, 0, &coin()).aspect = 1;
  UiText& priceText = text(s, "PriceTagText", &tag, {0.3f, 0, 0.65f, 1}, "", 0.032f, kGold);
  auto* price = tag.addComponent<PriceTag>();
  price->text = &priceText;
  price->badge = &tag;
  g->prices = &tag;
  button(
      s, "BuySkinButton", &lock, {0.08f, 0.74f, 0.84f, 0.2f}, "BUY", kGreen,
      [gp] { gp->playerselect(); }, 0.034f);
  g->Lock = &lock;

  text(s, "RivalSideTitle", c, {0.82f, 0.2f, 0.15f, 0.06f}, "RIVAL", 0.045f, kRed);
  // Gathers the rival's two type buttons, both arrows and the skin label, so that the controller
  // can treat them as one group. The title, the hint and the choice mark stay out of it.
  std::vector<Object*> enemyControls;
  UiButton& enemy0 = button(
      s, "EnemyType0Button", c, {0.82f, 0.29f, 0.15f, 0.085f}, "RIVAL 1", kGold,
      [gp] {
        gp->Play_ButtonClickSound();
        gp->selectEnemyType(0);
      },
      0.03f);
  enemyControls.push_back(&enemy0.object());
  g->secondEnemyBtn = &button(
      s, "EnemyType1Button", c, {0.82f, 0.395f, 0.15f, 0.085f}, "RIVAL 2", kGold,
      [gp] {
        gp->Play_ButtonClickSound();
        gp->selectEnemyType(1);
      },
      0.03f);
  enemyControls.push_back(&g->secondEnemyBtn->object());
  markChoice(s, "Enemy", {&enemy0, g->secondEnemyBtn}, true, kOutsideLeft);
  // Shown only when the rival's side is open but its second character is not. While the whole side
  // is closed, the level 6 card further down gives the nearer goal instead.
  if (enemySide && !secondEnemy)
    text(s, "EnemyType1Hint", c, {0.82f, 0.485f, 0.15f, 0.05f}, "WIN LEVEL 12", 0.022f, kGrey);
  // This row mirrors the user's about x 0.5: 0.575 to 0.805 here against 0.195 to 0.425 there. The
  // numbers are written out by hand, so a change on one side needs its counterpart on the other.
  enemyControls.push_back(&button(
                               s, "EnemySkinBack", c, {0.575f, 0.735f, 0.06f, 0.085f},
                               "\xe2\x86\x90", kGold, [gp] { gp->backenemy(); }, 0.04f)
                               .object());
  enemyControls.push_back(&liveText(
                               s, "EnemySkinText", c, {0.635f, 0.735f, 0.11f, 0.085f},
                               [gp] { return skinLine(gameplay::opcount, gp->enemyTexture2Ds); },
                               0.028f)
                               .object());
  enemyControls.push_back(&button(
                               s, "EnemySkinNext", c, {0.745f, 0.735f, 0.06f, 0.085f},
                               "\xe2\x86\x92", kGold, [gp] { gp->nextenemy(); }, 0.04f)
                               .object());
  // The list is complete at this point; a control pushed to enemyControls afterwards would not
  // reach the controller.
  g->enemySideButtons = enemyControls;
  // Spans 0.61 to 0.77, the mirror image of the user's lock at 0.23 to 0.39.
  g->enemyLock = &lockSign(s, "EnemyLock", c, 0.61f);
  if (!enemySide) {
    // Has the same height and top as the rival's skin row and is wider, 0.55 to 0.83, so it covers
    // both arrows and the label. It is created after them for that reason.
    UiImage& closed = card(s, "EnemyClosedCard", c, {0.55f, 0.735f, 0.28f, 0.085f});
    text(s, "EnemyClosedText", &closed.object(), {0.04f, 0.1f, 0.92f, 0.8f},
         "WIN LEVEL 6 TO DRESS YOUR RIVAL", 0.024f, kGrey);
  }

  // The top bar.
  button(
      s, "HomeButton", c, {0.02f, 0.035f, 0.13f, 0.09f}, "\xe2\x86\x90 HOME", kGrey,
      [gp, nav] {
        gp->Play_ButtonClickSound();
        // Must match the name under which the main menu is registered in registerScenes.
        nav->LoadSceneName("MainMenu");
      },
      0.032f);
  text(s, "SelectTitle", c, {0.22f, 0.03f, 0.56f, 0.1f}, "CHOOSE YOUR PLAYERS", 0.062f, kWhite);
  UiImage& balance = card(s, "BalanceCard", c, {0.8f, 0.035f, 0.18f, 0.09f});
  image(s, "BalanceCoin", &balance.object(), {0.05f, 0.14f, 0.26f, 0.72f}, kWhite, 0, &coin())
      .aspect = 1;
  g->score = &text(s, "ScoreText", &balance.object(), {0.32f, 0.1f, 0.62f, 0.8f}, "0", 0.04f, kGold,
                   TextAlign::Left);
  // The balance reads 0 until a video collects the saved coins: say so under it.
  text(s, "BalanceCaption", c, {0.8f, 0.13f, 0.18f, 0.05f},
       "COINS COLLECTED THIS VISIT\nA VIDEO COLLECTS YOUR SAVED COINS", 0.02f, kGrey);
  // The buy button of the shop's first design: hidden by every action, shown by none.
  g->buy = &button(
      s, "BuyButton", c, {0.43f, 0.72f, 0.14f, 0.08f}, "BUY", kGreen, [gp] { gp->playerselect(); },
      0.03f);

  buildPanels(s, *g, *video);
  // These close the loop started by the "WATCH VIDEO" button: the first two outcomes go straight
  // to the controller, while the third opens a panel here without calling it.
  video->onWatched = [gp] { gp->ifVideoWatched(); };
  video->onNotWatched = [gp] { gp->ifVideoNotWatched(); };
  video->onUnavailable = [gp] {
    // buildPanels has set notavail by now. Both the object and its layer are switched on, since
    // either one may have been turned off when the panel was last closed.
    if (gp->notavail) {
      gp->notavail->object().setActive(true);
      gp->notavail->setEnabled(true);
    }
  };
}

}  // namespace zd::content
