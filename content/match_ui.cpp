#include "content/match_ui.h"

#include <string>
#include <utility>

#include "content/menu_style.h"
#include "game/match/game_manager.h"
#include "game/match/match_keys.h"
#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "platform/render/color.h"
#include "platform/scene/object.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_portrait_rect.h"

namespace zd::content {

namespace {

// The match screens share the menus' look and their UI blocks.
using namespace menu;

// The match's popups start hidden; the match controller shows them.
Popup matchPopup(Scene& s, const std::string& name, Object* parent, const std::string& title,
                 Color ribbon, float panelHeight = 0.74f) {
  // With a width of 0.48, popup() centres the panel from 0.26 to 0.74 and its frame ends at 0.745.
  // The tutorial cards start at 0.755, so a wider panel would run under them.
  Popup p = popup(s, name, parent, title, ribbon, 0.48f, panelHeight);
  // The dim, the frame and the panel are all children of the root, so this one switch governs the
  // whole popup.
  p.root->setActive(false);
  return p;
}

// Rows of the panel, as fractions of its height.
constexpr UiRect kBody{0.08f, 0.25f, 0.84f, 0.30f};
// The rows must not overlap: the ribbon ends at 0.23, the body at 0.55 and this row at 0.77, and
// the bottom row runs from 0.81 to 0.945.
constexpr UiRect kPrimary{0.17f, 0.60f, 0.66f, 0.17f};
// The pair keeps the body's side margins: 0.08 to 0.485 and 0.515 to 0.92, with a gap of 0.03.
constexpr UiRect kLeft{0.08f, 0.81f, 0.405f, 0.135f};
constexpr UiRect kRight{0.515f, 0.81f, 0.405f, 0.135f};

// Read from the store once, while the start popup is built, so a later change of level or mode
// does not reach a title already made. The stored level counts from 0: 0 reads "LEVEL 1". Any mode
// but football reads as foot tennis.
std::string levelTitle() {
  const int level = progress::store().getInt(progress::kLevelKey);
  const bool football = progress::store().getInt(progress::kMode) == progress::kModeFootball;
  // A hex escape swallows every hex digit that follows it, so the spaces after it keep the F of
  // FOOTBALL and FOOT out of the character code.
  return "LEVEL " + std::to_string(level + 1) +
         (football ? "  \xc2\xb7  FOOTBALL" : "  \xc2\xb7  FOOT TENNIS");
}

// A portrait window's stage is a band across its middle: the HUD goes to the top of the screen
// instead, over the stands, rather than over the middle of the play.
void onTopInPortrait(UiText& count, UiRect portrait) {
  Object* card = count.object().parent();
  card->addComponent<UiPortraitRect>()->portrait = portrait;
}

// A card of the HUD: a caption over a big count.
UiText& countCard(Scene& s, const std::string& name, Object* parent, UiRect rect,
                  const std::string& caption, Color accent) {
  // The plain name goes to the count itself and the other parts get suffixes, so a search for
  // "ScoreText" finds the text that changes.
  UiImage& card = image(s, name + "Card", parent, rect, kCard, 0.22f);
  Object* c = &card.object();
  image(s, name + "Accent", c, {0.0f, 0.0f, 0.05f, 1.0f}, accent, 0.5f);
  text(s, name + "Caption", c, {0.1f, 0.06f, 0.85f, 0.32f}, caption, 0.026f, kGrey,
       TextAlign::Left);
  return text(s, name, c, {0.1f, 0.34f, 0.85f, 0.62f}, "0", 0.07f, kWhite, TextAlign::Left);
}

// Each returns its hints' layer.
Object* footballHud(Scene& s, GameManager& gm, Object* parent) {
  Object& hud = layer(s, "FootballHud", parent, 10).object();
  gm.football.score =
      &countCard(s, "ScoreText", &hud, {0.015f, 0.105f, 0.15f, 0.13f}, "SCORE", kGreen);
  gm.football.triesleft =
      &countCard(s, "TriesText", &hud, {0.175f, 0.105f, 0.15f, 0.13f}, "TRIES LEFT", kOrange);
  onTopInPortrait(*gm.football.score, {0.02f, 0.015f, 0.3f, 0.085f});
  onTopInPortrait(*gm.football.triesleft, {0.34f, 0.015f, 0.3f, 0.085f});

  // Shown by the first football level for 7 s of play. Beside the popups and above them, so
  // it is read while the level's intro is up.
  Object& hints = layer(s, "FootballHints", parent, 21).object();
  Object& tut = node(s, "FootballTutorial", &hints, {0.755f, 0.3f, 0.23f, 0.4f});
  // A portrait stage is too narrow for a card beside the goal: under the HUD, over the sky.
  tut.addComponent<UiPortraitRect>()->portrait = {0.03f, 0.11f, 0.94f, 0.1f};
  image(s, "FootballTutorialCard", &tut, {0, 0, 1, 1}, {0, 0, 0, 0.62f}, 0.08f);
  text(s, "FootballTutorialArrow", &tut, {0.0f, 0.02f, 1.0f, 0.26f}, "\xe2\x86\x91", 0.09f, kGold);
  text(s, "FootballTutorialText", &tut, {0.06f, 0.3f, 0.88f, 0.3f}, "FLICK THE BALL UP TO SHOOT",
       0.034f, kWhite);
  text(s, "FootballTutorialHint", &tut, {0.06f, 0.62f, 0.88f, 0.34f},
       "Press on the ball, drag up and let go. Keep the button down and move to bend it.",
       0.024f, kGrey);
  tut.setActive(false);
  gm.football.tut = &tut;
  return &hints;
}

Object* tennisHud(Scene& s, GameManager& gm, Object* parent) {
  Object& hud = layer(s, "TennisHud", parent, 10).object();
  UiImage& board = image(s, "Scoreboard", &hud, {0.33f, 0.02f, 0.34f, 0.15f}, kCard, 0.22f);
  board.object().addComponent<UiPortraitRect>()->portrait = {0.2f, 0.015f, 0.6f, 0.08f};
  Object* b = &board.object();
  text(s, "PlayerCaption", b, {0.04f, 0.05f, 0.4f, 0.3f}, "YOU", 0.026f, kGreen);
  text(s, "BotCaption", b, {0.56f, 0.05f, 0.4f, 0.3f}, "RIVAL", 0.026f, kRed);
  gm.tennis.PlayerScoreTxt = &text(s, "PlayerScoreText", b, {0.04f, 0.3f, 0.24f, 0.65f}, "0",
                                   0.075f, kWhite, TextAlign::Right);
  text(s, "PlayerTargetSlash", b, {0.29f, 0.48f, 0.05f, 0.42f}, "/", 0.032f, kGrey);
  gm.tennis.PlayerTotalScoreTxt = &text(s, "PlayerTargetText", b, {0.34f, 0.48f, 0.11f, 0.42f}, "0",
                                        0.032f, kGrey, TextAlign::Left);
  text(s, "ScoreboardVs", b, {0.44f, 0.32f, 0.12f, 0.6f}, "-", 0.06f, kGrey);
  gm.tennis.BotScoreTxt = &text(s, "BotScoreText", b, {0.56f, 0.3f, 0.24f, 0.65f}, "0", 0.075f,
                                kWhite, TextAlign::Right);
  text(s, "BotTargetSlash", b, {0.81f, 0.48f, 0.05f, 0.42f}, "/", 0.032f, kGrey);
  gm.tennis.BotTotalScoreTxt = &text(s, "BotTargetText", b, {0.86f, 0.48f, 0.11f, 0.42f}, "0",
                                     0.032f, kGrey, TextAlign::Left);

  // Shown by the first foot-tennis level for its first 7 s, beside and above the popups. Clear
  // of the court the character walks on: over the stands in the top left corner, or in a
  // portrait window (whose top holds the HUD) across the bottom, behind the character.
  Object& hints = layer(s, "TennisHints", parent, 21).object();
  Object& tut = node(s, "TennisTutorial", &hints, {0.015f, 0.03f, 0.23f, 0.3f});
  tut.addComponent<UiPortraitRect>()->portrait = {0.03f, 0.865f, 0.94f, 0.11f};
  image(s, "TennisTutorialCard", &tut, {0, 0, 1, 1}, {0, 0, 0, 0.62f}, 0.08f);
  text(s, "TennisTutorialText", &tut, {0.06f, 0.04f, 0.88f, 0.4f},
       "\xe2\x86\x90 MOVE WITH THE ARROW KEYS OR WASD \xe2\x86\x92", 0.032f, kWhite);
  text(s, "TennisTutorialHint", &tut, {0.06f, 0.46f, 0.88f, 0.5f},
       "Or drag the joystick. Reach the ball to kick it back over the net; land it in the "
       "rival's court to score!",
       0.024f, kGrey);
  tut.setActive(false);
  gm.tennis.tut1 = &tut;
  return &hints;
}

}  // namespace

void buildMatchUi(Scene& s, GameManager& gm, const MatchUiParents& parents,
                  std::function<void()> onWatch) {
  Object* footballHints = parents.footballRoot ? footballHud(s, gm, parents.footballRoot) : nullptr;
  Object* tennisHints = parents.tennisRoot ? tennisHud(s, gm, parents.tennisRoot) : nullptr;

  GameManager* g = &gm;
  Object& hud = layer(s, "MatchHud", nullptr, 11).object();
  UiButton& pause = button(
      s, "PauseButton", &hud, {0.915f, 0.03f, 0.07f, 0.12f}, "II", kGold, [g] { g->pauseMenu(); },
      0.05f);
  pause.aspect = 1.0f;
  pause.object().addComponent<UiPortraitRect>()->portrait = {0.84f, 0.015f, 0.14f, 0.055f};
  pause.navigable = false;  // the arrows move the player; Escape or P pauses
  auto* keys = hud.addComponent<MatchKeys>();
  keys->game = g;
  keys->hiddenOnceEnded = {&pause.object(), footballHints, tennisHints};

  Object& popups = layer(s, "MatchPopups", nullptr, 20).object();
  gm.popups.assign(6, nullptr);

  {  // 0: the level's objective, before play
    Popup p = matchPopup(s, "StartPopup", &popups, levelTitle(), kBlue);
    text(s, "StartHeading", p.panel, {0.08f, 0.24f, 0.84f, 0.08f}, "YOUR GOAL", 0.03f, kGold);
    gm.instructions =
        &text(s, "ObjectiveText", p.panel, {0.08f, 0.32f, 0.84f, 0.25f}, "", 0.042f, kWhite);
    button(
        s, "StartButton", p.panel, {0.17f, 0.66f, 0.66f, 0.2f}, "PLAY", kGreen,
        [g] { g->startOk(); }, 0.062f)
        .defaultFocus = true;
    gm.popups[GameManager::kStartPopup] = p.root;
  }
  {  // 1: paused
    Popup p = matchPopup(s, "PausePopup", &popups, "PAUSED", kOrange);
    text(s, "PauseText", p.panel, kBody, "Take a breather.", 0.04f, kGrey);
    button(
        s, "ResumeButton", p.panel, kPrimary, "RESUME", kGreen, [g] { g->resumeGame(); }, 0.058f)
        .defaultFocus = true;
    button(s, "RestartButton", p.panel, kLeft, "RESTART", kGold, [g] { g->restart(); });
    button(s, "HomeButton", p.panel, kRight, "HOME", kGrey, [g] { g->Home(); });
    gm.popups[GameManager::kPausePopup] = p.root;
  }
  {  // 2: won
    Popup p = matchPopup(s, "WonPopup", &popups, "LEVEL COMPLETE!", kGreen);
    // The match controller writes this win's stars and says when it is a new best.
    gm.wonStars = &text(s, "WonStars", p.panel, {0.08f, 0.23f, 0.84f, 0.2f},
                        "\xe2\x98\x85 \xe2\x98\x85 \xe2\x98\x85", 0.1f, kGold);
    gm.wonStars->hollowStarColor = kStarUnearned;
    gm.wonText = &text(s, "WonText", p.panel, {0.08f, 0.43f, 0.84f, 0.13f},
                       "Brilliant! On to the next one.", 0.036f, kWhite);
    button(
        s, "NextButton", p.panel, kPrimary, "NEXT \xe2\x86\x92", kGreen, [g] { g->nextlevel(); },
        0.058f)
        .defaultFocus = true;
    button(
        s, "RestartButton", p.panel, {0.08f, 0.81f, 0.27f, 0.135f}, "REPLAY", kGold,
        [g] { g->restart(); }, 0.04f);
    button(
        s, "HomeButton", p.panel, {0.365f, 0.81f, 0.27f, 0.135f}, "HOME", kGrey, [g] { g->Home(); },
        0.04f);
    button(
        s, "RateButton", p.panel, {0.65f, 0.81f, 0.27f, 0.135f}, "RATE \xe2\x98\x85", kPurple,
        [g] { g->Rateus(); }, 0.04f);
    gm.popups[GameManager::kWonPopup] = p.root;
  }
  {  // 3: lost
    Popup p = matchPopup(s, "LostPopup", &popups, "LEVEL FAILED", kRed);
    text(s, "LostText", p.panel, kBody, "So close! Give it another go.", 0.04f, kWhite);
    button(
        s, "RestartButton", p.panel, kPrimary, "TRY AGAIN", kGold, [g] { g->restart(); }, 0.058f)
        .defaultFocus = true;
    button(s, "HomeButton", p.panel, {0.295f, 0.81f, 0.41f, 0.135f}, "HOME", kGrey,
           [g] { g->Home(); });
    gm.popups[GameManager::kLostPopup] = p.root;
  }
  {  // 4: the skip offer after every second loss
    Popup p = matchPopup(s, "SkipOffer", &popups, "SKIP THIS LEVEL?", kPurple);
    text(s, "SkipText", p.panel, kBody, "Watch a short video and the next level is yours.", 0.04f,
         kWhite);
    button(s, "WatchButton", p.panel, kPrimary, "WATCH VIDEO", kGreen, std::move(onWatch), 0.052f)
        .defaultFocus = true;
    button(s, "NoButton", p.panel, {0.295f, 0.81f, 0.41f, 0.135f}, "NO THANKS", kGrey,
           [g] { g->skiplevelno(); });
    gm.popups[GameManager::kSkipOffer] = p.root;
  }
  {  // 5: no video to watch
    Popup p = matchPopup(s, "VideoNotAvailable", &popups, "NO VIDEO", kOrange, 0.6f);
    text(s, "VideoNotAvailableText", p.panel, {0.08f, 0.28f, 0.84f, 0.3f},
         "No video is available right now. Please try again later.", 0.04f, kWhite);
    button(
        s, "OkButton", p.panel, {0.25f, 0.68f, 0.5f, 0.2f}, "OK", kGold,
        [g] { g->Videonotavailableok(); }, 0.058f)
        .defaultFocus = true;
    gm.popups[GameManager::kVideoNotAvailable] = p.root;
  }
}

}  // namespace zd::content
