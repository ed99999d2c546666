/*
 * Builds three scenes: the main menu with its dialogs, the stadium drawn behind the menus, and a
 * one-picture scene for the app icon. In the menu, components such as SettingsPanel and mainmenu
 * are created first, buttons capture raw pointers to them, and the dialog builders then store
 * widget pointers back into those components, so both sides rely on living in the same scene.
 * Dialogs are layers of their own above the main canvas, and the splash lies over them all. The
 * flag splashShown outlives the scene and keeps the splash to the first menu built.
 */
#include "content/main_menu.h"

#include <string>

#include "content/build_helpers.h"
#include "content/menu_style.h"
#include "content/stands.h"
#include "content/tennis_set.h"
#include "game/menus/about_panel.h"
#include "game/menus/loading_canvas_menu.h"
#include "game/menus/loadingscene.h"
#include "game/menus/constids.h"
#include "game/menus/mainmenu.h"
#include "game/menus/mode_selection.h"
#include "game/menus/settings_panel.h"
#include "game/menus/sharetext.h"
#include "game/progress/keys.h"
#include "game/progress/player_data.h"
#include "game/progress/progress.h"
#include "platform/ads/interstitial_scene_ad.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/audio/music.h"
#include "platform/render/assets.h"
#include "platform/render/character_model.h"
#include "platform/render/crowd.h"
#include "platform/render/procedural.h"
#include "platform/scene/object.h"
#include "platform/ui/back_key_close.h"
#include "platform/ui/turntable.h"

namespace zd::content {

using namespace menu;

namespace {

// Kept outside the scene, because the menu is built anew on each visit and must remember that the
// splash has been seen.
bool splashShown = false;

constexpr int kLevels = progress::kLastReachableLevel + 1;

// The saved value counts from 0, so a saved 0 reads "LEVEL 1 OF 21 UNLOCKED".
std::string progressLine() {
  const int open = progress::savedQuest() + 1;
  return "LEVEL " + std::to_string(open) + " OF " + std::to_string(kLevels) + " UNLOCKED";
}

// Width over height of the logo. The pending drawing has to run before the size is read. The casts
// keep the fraction, so 1000 by 300 gives 3.33 and not 3, and a height of 0 falls back to 4
// instead of dividing by zero.
float logoAspect() {
  Texture& t = logo();
  t.drawPending();  // its shape sets the layout
  return t.height > 0 ? static_cast<float>(t.width) / static_cast<float>(t.height) : 4;
}

// A small, squarish button of the bottom bar.
UiButton& barButton(Scene& s, const std::string& name, Object* parent, float x, const char* label,
                    Color color, std::function<void()> onClick) {
  // The bar's buttons share height and width, so callers give only x. From SETTINGS to ABOUT they
  // step by 0.122, which leaves a gap of 0.01 after each width of 0.112.
  UiButton& b =
      button(s, name, parent, {x, 0.855f, 0.112f, 0.1f}, label, color, std::move(onClick), 0.026f);
  return b;
}

// A row of the settings panel: a caption on the left, controls on the right.
constexpr float settingsRowY(int row) { return 0.255f + 0.068f * static_cast<float>(row); }
// Rows start 0.068 apart, so 0.01 stays free between them. The last one, row 8, starts at 0.255 +
// 8 * 0.068 = 0.799 and ends at 0.857, above the close button at 0.885.
constexpr float kRowHeight = 0.058f;

// Adds the caption alone. The control comes from a separate call, and passing the same row number
// to both is what puts them on one line.
void settingsRow(Scene& s, Object* panel, int row, const char* caption) {
  const float y = settingsRowY(row);
  text(s, std::string("SettingsCaption") + std::to_string(row), panel,
       {0.07f, y, 0.42f, kRowHeight}, caption, 0.026f, kGrey, TextAlign::Left);
}

// The label starts empty. Callers store the returned button in SettingsPanel, which can then reach
// it to show the current setting.
UiButton& settingsToggle(Scene& s, const char* name, Object* panel, int row,
                         std::function<void()> onClick) {
  const float y = settingsRowY(row);
  return button(s, name, panel, {0.6f, y, 0.33f, kRowHeight}, "", kGold, std::move(onClick),
                0.024f);
}

// A volume: "-", a slider with its percentage, "+". The buttons are what the keys reach.
struct VolumeRow {
  UiSlider* slider;
  UiText* value;
};
// Builds the buttons, slider and text of one row and returns the two widgets SettingsPanel must
// reach later. Object names are made from `name`, so "Music" gives "MusicDownButton",
// "MusicSlider" and "MusicText"; a repeated name would make lookups by name ambiguous.
VolumeRow volumeRow(Scene& s, Object* panel, int row, const std::string& name,
                    std::function<void()> down, std::function<void()> up,
                    std::function<void(float, bool)> slid) {
  const float y = settingsRowY(row);
  button(s, name + "DownButton", panel, {0.45f, y, 0.065f, kRowHeight}, "-", kGold,
         std::move(down), 0.036f);
  button(s, name + "UpButton", panel, {0.865f, y, 0.065f, kRowHeight}, "+", kGold, std::move(up),
         0.036f);
  // The slider is the box its track, fill and knob lay out in.
  Object& box = s.createObject(name + "Slider", panel);
  auto* slider = box.addComponent<UiSlider>();
  // Takes the middle 0.4 of the row's height, with 0.3 free above and below. Across, it runs from
  // 0.535 to 0.755, between the minus button, which ends at 0.515, and the percentage, which
  // starts at 0.772.
  slider->rect = {0.535f, y + kRowHeight * 0.3f, 0.22f, kRowHeight * 0.4f};
  image(s, name + "SliderTrack", &box, {0, 0, 1, 1}, Color(1, 1, 1, 0.18f), 0.5f);
  UiImage& fill = image(s, name + "SliderFill", &box, {0, 0, 1, 1}, kGold, 0.5f);
  fill.fillMethod = FillMethod::Horizontal;
  // The knob is taller than its box: 2.2 times the height, starting 0.6 above the top. That
  // centres it, as -0.6 + 2.2 / 2 = 0.5.
  UiImage& knob = image(s, name + "SliderKnob", &box, {0, -0.6f, 0.06f, 2.2f}, kWhite, 0.4f);
  slider->fill = &fill;
  slider->knob = &knob;
  slider->onChange = std::move(slid);
  UiText& value = text(s, name + "Text", panel, {0.772f, y, 0.088f, kRowHeight}, "", 0.025f);
  return {slider, &value};
}

// Wires both directions: the callbacks call SettingsPanel, and the widgets they sit on are stored
// in its fields. The callbacks copy the pointer `sett`, so they stay usable after this function
// returns for as long as the component lives.
void buildSettingsPanel(Scene& s, SettingsPanel& sp) {
  UiLayer& l = layer(s, "SettingsPanel", nullptr, 25);
  Popup p = popup(s, "Settings", &l.object(), "SETTINGS", kBlue, 0.56f, 0.94f);
  Object* panel = p.panel;
  SettingsPanel* sett = &sp;
  settingsRow(s, panel, 0, "VOLUME");
  VolumeRow master = volumeRow(
      s, panel, 0, "Volume", [sett] { sett->volumeDown(); }, [sett] { sett->volumeUp(); },
      [sett](float v, bool done) { sett->slideVolume(v, done); });
  sp.volumeSlider = master.slider;
  sp.volumeText = master.value;
  settingsRow(s, panel, 1, "MUSIC");
  VolumeRow music = volumeRow(
      s, panel, 1, "Music", [sett] { sett->musicDown(); }, [sett] { sett->musicUp(); },
      [sett](float v, bool done) { sett->slideMusic(v, done); });
  sp.musicSlider = music.slider;
  sp.musicText = music.value;
  settingsRow(s, panel, 2, "EFFECTS");
  VolumeRow effects = volumeRow(
      s, panel, 2, "Effects", [sett] { sett->effectsDown(); }, [sett] { sett->effectsUp(); },
      [sett](float v, bool done) { sett->slideEffects(v, done); });
  sp.effectsSlider = effects.slider;
  sp.effectsText = effects.value;
  settingsRow(s, panel, 3, "SOUND");
  sp.muteButton = &settingsToggle(s, "MuteButton", panel, 3, [sett] { sett->toggleMute(); });
  settingsRow(s, panel, 4, "FULL SCREEN  (F11)");
  sp.fullscreenButton =
      &settingsToggle(s, "FullscreenButton", panel, 4, [sett] { sett->toggleFullscreen(); });
  settingsRow(s, panel, 5, "VSYNC");
  sp.vsyncButton = &settingsToggle(s, "VsyncButton", panel, 5, [sett] { sett->toggleVsync(); });
  settingsRow(s, panel, 6, "FRAME CAP");
  sp.frameCapButton =
      &settingsToggle(s, "FrameCapButton", panel, 6, [sett] { sett->nextFrameCap(); });
  settingsRow(s, panel, 7, "PAUSE WHEN THE WINDOW\nLOSES FOCUS");
  sp.focusPauseButton =
      &settingsToggle(s, "FocusPauseButton", panel, 7, [sett] { sett->togglePauseOnFocus(); });
  settingsRow(s, panel, 8, "OFFLINE ADS");
  sp.adsButton = &settingsToggle(s, "AdsButton", panel, 8, [sett] { sett->nextAds(); });
  button(
      s, "SettingsCloseButton", panel, {0.3f, 0.885f, 0.4f, 0.075f}, "CLOSE", kGreen,
      [sett] { sett->close(); }, 0.032f);
  // The layer is not switched off here, unlike in the exit and reset dialogs, so hiding it at the
  // start is left to SettingsPanel. The same goes for the about panel.
  sp.panel = &l;
}

// The version, licence and credits texts are created empty; AboutPanel receives their addresses
// and is the one to fill them.
void buildAboutPanel(Scene& s, AboutPanel& about) {
  UiLayer& l = layer(s, "AboutPanel", nullptr, 26);
  Popup p = popup(s, "About", &l.object(), "ABOUT", kPurple, 0.7f, 0.92f);
  Object* panel = p.panel;
  about.versionText = &text(s, "AboutVersion", panel, {0.06f, 0.245f, 0.88f, 0.045f}, "",
                            0.03f, kGold);
  about.licenceText =
      &text(s, "AboutLicence", panel, {0.06f, 0.295f, 0.88f, 0.04f}, "", 0.025f, kWhite);
  UiImage& box = card(s, "AboutCreditsCard", panel, {0.04f, 0.35f, 0.92f, 0.53f});
  about.creditsText = &text(s, "AboutCredits", &box.object(), {0.03f, 0.03f, 0.94f, 0.94f}, "",
                            0.021f, kWhite, TextAlign::Left);
  about.creditsText->shadow = false;
  AboutPanel* a = &about;
  button(
      s, "AboutBackButton", panel, {0.33f, 0.9f, 0.34f, 0.075f}, "BACK", kGreen,
      [a] { a->close(); }, 0.032f)
      .defaultFocus = true;
  about.panel = &l;
}

// Built hidden. mainmenu keeps the layer pointer, so it can show the dialog later, and both
// answers go back through mainmenu.
void buildExitScreen(Scene& s, mainmenu& mm) {
  UiLayer& l = layer(s, "ExitScreen", nullptr, 30);
  Popup p = popup(s, "Exit", &l.object(), "LEAVING ALREADY?", kRed, 0.46f, 0.5f);
  text(s, "ExitText", p.panel, {0.08f, 0.3f, 0.84f, 0.28f},
       "Your progress is saved. See you on the pitch soon!", 0.036f, kWhite);
  mainmenu* m = &mm;
  button(
      s, "StayButton", p.panel, {0.08f, 0.68f, 0.4f, 0.2f}, "STAY", kGreen, [m] { m->noexit(); },
      0.045f)
      .defaultFocus = true;  // Enter by habit keeps the player in the game
  button(
      s, "QuitButton", p.panel, {0.52f, 0.68f, 0.4f, 0.2f}, "QUIT", kRed, [m] { m->Exit(); },
      0.045f);
  l.setEnabled(false);
  mm.exitScreen = &l;
}

// Built hidden and opened by the menu's RESET button, which finds it by the layer name
// "ResetConfirm", so renaming the layer here means renaming it there. Both answers hide the dialog
// again, but only RESET touches the progress. `back` receives the layer so that the back key can
// close it as well.
void buildResetConfirm(Scene& s, mainmenu& mm, BackKeyClose& back) {
  UiLayer& l = layer(s, "ResetConfirm", nullptr, 30);
  Popup p = popup(s, "Reset", &l.object(), "RESET PROGRESS?", kOrange, 0.5f, 0.54f);
  text(s, "ResetText", p.panel, {0.08f, 0.27f, 0.84f, 0.34f},
       "Every level but the first locks again. Players, skins and tutorials you have seen stay.",
       0.032f, kWhite);
  mainmenu* m = &mm;
  UiLayer* confirm = &l;
  button(
      s, "ResetNoButton", p.panel, {0.08f, 0.7f, 0.4f, 0.19f}, "KEEP IT", kGreen,
      [confirm, m] {
        m->Play_ButtonClickSound();
        confirm->setEnabled(false);
      },
      0.04f);
  button(
      s, "ResetYesButton", p.panel, {0.52f, 0.7f, 0.4f, 0.19f}, "RESET", kRed,
      [confirm, m] {
        m->Reset();
        confirm->setEnabled(false);
      },
      0.04f);
  l.setEnabled(false);
  back.layer = &l;
}

// Card and text hang under one node, so a single setActive hides both. The ShareNotice component
// sits on `owner` and not on the toast, which keeps it active while the toast is hidden.
void buildShareNotice(Scene& s, Object& owner) {
  UiLayer& l = layer(s, "ShareNoticeLayer", nullptr, 40);
  Object& toast = node(s, "ShareNotice", &l.object(), {0.25f, 0.76f, 0.5f, 0.08f});
  image(s, "ShareNoticeCard", &toast, {0, 0, 1, 1}, Color::rgb(20, 30, 60, 235), 0.4f);
  UiText& msg = text(s, "ShareNoticeText", &toast, {0.04f, 0.1f, 0.92f, 0.8f}, "", 0.028f, kWhite);
  toast.setActive(false);
  auto* notice = owner.addComponent<ShareNotice>();
  notice->panel = &toast;
  notice->message = &msg;
}

// The first menu of a run opens behind a timed bar, then shows itself.
void buildSplash(Scene& s, UiLayer& mainCanvas) {
  UiLayer& l = layer(s, "Splash", nullptr, 60);
  backdrop(s, "SplashBackdrop", &l.object());
  UiImage& mark =
      image(s, "SplashLogo", &l.object(), {0.2f, 0.26f, 0.6f, 0.26f}, kWhite, 0, &logo());
  mark.aspect = logoAspect();
  text(s, "SplashTagline", &l.object(), {0.2f, 0.52f, 0.6f, 0.06f},
       "FOOTBALL PENALTIES  \xc2\xb7  FOOT TENNIS", 0.034f, kGold);
  image(s, "SplashBarTrack", &l.object(), {0.3f, 0.72f, 0.4f, 0.03f}, Color(1, 1, 1, 0.15f), 0.5f);
  UiImage& bar = image(s, "SplashBar", &l.object(), {0.3f, 0.72f, 0.4f, 0.03f}, kGold, 0.5f);
  bar.fillMethod = FillMethod::Horizontal;
  bar.fillAmount = 0.85f;  // about a second at 60 frames per second
  text(s, "SplashHint", &l.object(), {0.3f, 0.77f, 0.4f, 0.05f}, "Click or press Enter to skip",
       0.024f, kGrey);
  UiImage* fill = &bar;
  // A button without label or colour over the whole screen, so a click anywhere lands on it. It
  // fills the bar at once, and the splash then ends the same way as when the bar fills by itself.
  UiButton& skip = button(s, "SplashSkip", &l.object(), {0, 0, 1, 1}, "", Color::clear(),
                          [fill] { fill->fillAmount = 1; });
  skip.labelColor = Color::clear();
  skip.fillScreen = true;
  auto* splash = l.object().addComponent<LoadingCanvasMenu>();
  splash->fillImage = &bar;
  splash->MainCanvas = &mainCanvas;
  // With the canvas inactive, the menu's own buttons are out of play behind the splash. The splash
  // component was given the canvas above so that it can bring it back.
  mainCanvas.object().setActive(false);
}

}  // namespace

// Makes the next buildMainMenu open with the splash again; a menu already on screen does not
// change.
void resetMenuSplash() { splashShown = false; }

// The steps depend on their order. Components exist before the buttons that capture them, the
// dialogs then fill in the components' widget pointers, and the splash comes last because it
// switches the finished canvas off.
void buildMainMenu(Scene& s) {
  // The 3D backdrop comes in the background; the curtain covers the frames until it is in.
  UiLayer& curtainLayer = layer(s, "Curtain", nullptr, -10);
  backdrop(s, "CurtainImage", &curtainLayer.object());
  Object& loader = s.createObject("BackdropLoader");
  auto* adder = loader.addComponent<loadingscene>();
  adder->levelName = "MenuBackdrop";
  adder->loadobj = &curtainLayer.object();

  Object& ads = s.createObject("MenuAds");
  ads.addComponent<InterstitialSceneAd>();

  // The dialogs' back keys go first, so they close their dialog before the menu sees the key.
  Object& settingsObj = s.createObject("Settings");
  auto* sp = settingsObj.addComponent<SettingsPanel>();
  sp->sound_touch = AudioClips::get("click");
  settingsObj.addComponent<AudioSource>();
  // Sits on this early object instead of with its dialog, for the sake of the key order. Its layer
  // is still unset here and is filled in by buildResetConfirm further down.
  auto* resetBack = settingsObj.addComponent<BackKeyClose>();
  auto* about = settingsObj.addComponent<AboutPanel>();

  Object& menuObj = s.createObject("MainMenu");
  auto* mm = menuObj.addComponent<mainmenu>();
  mm->sound_touch = AudioClips::get("click");
  mm->audioSource = menuObj.addComponent<AudioSource>();
  menuObj.addComponent<MusicCue>()->track = "menu";
  auto* modes = menuObj.addComponent<ModeSelection>();
  auto* share = menuObj.addComponent<sharetext>();

  UiLayer& canvas = layer(s, "MainCanvas", nullptr, 10);
  Object* c = &canvas.object();
  UiImage& mark = image(s, "Logo", c, {0.2f, 0.05f, 0.6f, 0.2f}, kWhite, 0, &logo());
  mark.aspect = logoAspect();
  text(s, "Tagline", c, {0.2f, 0.245f, 0.6f, 0.05f}, "FOOTBALL PENALTIES  \xc2\xb7  FOOT TENNIS",
       0.032f, kGold);

  // Focus order follows creation: play first, then the sports, then the bar.
  UiButton& playBtn = button(
      s, "PlayButton", c, {0.36f, 0.34f, 0.28f, 0.15f}, "PLAY", kGreen, [mm] { mm->PlayLevel(); },
      0.075f);
  (void)playBtn;
  UiImage& progressCard = card(s, "ProgressCard", c, {0.355f, 0.515f, 0.29f, 0.065f});
  // Takes the function and not its result, so the line can follow the saved progress while the
  // menu is open.
  liveText(s, "ProgressText", &progressCard.object(), {0.03f, 0.1f, 0.94f, 0.8f}, progressLine,
           0.028f, kWhite);

  UiButton& fb = button(
      s, "FootballModeButton", c, {0.305f, 0.62f, 0.19f, 0.1f}, "FOOTBALL", kFootball,
      [modes] { modes->SelectMode(progress::kModeFootball); }, 0.032f);
  fb.labelColor = kWhite;
  UiButton& tn = button(
      s, "TennisModeButton", c, {0.505f, 0.62f, 0.19f, 0.1f}, "FOOT TENNIS", kTennis,
      [modes] { modes->SelectMode(progress::kModeTennis); }, 0.032f);
  tn.labelColor = kWhite;
  // Beside the buttons, outwards: over them they covered the labels on a 4:3 screen.
  image(s, "FootballModeIcon", &fb.object(), {-0.45f, 0.05f, 0.4f, 0.9f}, kWhite, 0,
        &ballIcon(true))
      .aspect = 1;
  // Child rects are fractions of the parent, so values outside 0 to 1 lie beside the button. This
  // icon starts 0.05 of a button width past the right edge; the football icon mirrors it, ending
  // at -0.05 on the left.
  image(s, "TennisModeIcon", &tn.object(), {1.05f, 0.05f, 0.4f, 0.9f}, kWhite, 0,
        &ballIcon(false))
      .aspect = 1;

  barButton(s, "SettingsButton", c, 0.02f, "SETTINGS", kGrey, [sp] { sp->open(); });
  barButton(s, "ShareButton", c, 0.142f, "SHARE", kBlue, [mm, share] {
    mm->Play_ButtonClickSound();
    share->shareText();
  });
  barButton(s, "RateButton", c, 0.264f, "RATE \xe2\x98\x85", kPurple, [mm] { mm->Rateus(); });
  barButton(s, "MoreGamesButton", c, 0.386f, "MORE GAMES", kOrange, [mm] { mm->more(); });
  barButton(s, "ResetButton", c, 0.508f, "RESET", kSlate, [mm, &s] {
    mm->Play_ButtonClickSound();
    // The dialog is built later in this function, so it is looked up by name when the button is
    // clicked. If the object or its layer is not found, the click only makes its sound. The
    // callback holds the scene by reference and must not outlive it.
    if (Object* o = s.find("ResetConfirm"))
      if (auto* l = o->getComponent<UiLayer>()) l->setEnabled(true);
  });
  barButton(s, "AboutButton", c, 0.63f, "ABOUT", kTeal, [about] { about->open(); });
  barButton(s, "ExitButton", c, 0.868f, "EXIT", kRed, [mm] { mm->Exiitscreen(); });
  // Fits between ABOUT, which ends at 0.742, and EXIT, which starts at 0.868.
  text(s, "Version", c, {0.75f, 0.9f, 0.105f, 0.05f}, std::string("v") + Constids::VERSION,
       0.022f, Color(1, 1, 1, 0.5f), TextAlign::Right);

  buildSettingsPanel(s, *sp);
  buildAboutPanel(s, *about);
  buildExitScreen(s, *mm);
  buildResetConfirm(s, *mm, *resetBack);
  buildShareNotice(s, menuObj);
  // On later visits this block is passed over and the canvas simply stays active.
  if (!splashShown) {
    splashShown = true;
    buildSplash(s, canvas);
  }
}

// ------------------------------------------------------------------ the backdrop

void buildMenuBackdrop(Scene& s) {
  // Each object made below hangs under this root, directly or through another child, so the
  // backdrop can be moved or switched as one.
  Object& root = s.createObject("Backdrop");
  Object& sun = s.createObject("BackdropSun", &root);
  sun.setEulerAngles({48, 28, 0});
  sun.addComponent<Light>()->intensity = 1.1f;

  // The painter captures by value, so it holds no reference to this function's locals if it runs
  // after the function has returned.
  Texture& grass = Assets::texture("MenuGrass", [=](Texture& tex) {
    procedural::grass(tex, Color::rgb(96, 172, 74), Color::rgb(74, 148, 58), 14, 512, 5);
  });
  Material& pitch = material("MenuPitch", kWhite);
  pitch.mainTexture = &grass;
  // The uvScale repeats the grass picture seven times along each side, where a single copy would
  // be stretched over all 70 units.
  localMeshObject(s, &root, "BackdropPitch", MeshKind::Plane, {0, 0, 6}, {70, 1, 70}, &pitch)
      .getComponent<MeshRenderer>()
      ->uvScale = {7, 7};
  Material& line = material("MenuLine", Color::rgb(245, 245, 240));
  // The markings are thin boxes, 0.02 high and centred at 0.01, so they rest on the ground with
  // their tops just above it. Level with the pitch, the two surfaces would flicker through each
  // other.
  localMeshObject(s, &root, "BackdropBoxLine", MeshKind::Box, {0, 0.01f, 3.5f},
                  {16.5f, 0.02f, 0.12f}, &line);
  // Centred at 6.2 and 5.5 long, a side line runs from 3.45 to 8.95, which joins the front line at
  // 3.5 to the goal line at 9.
  localMeshObject(s, &root, "BackdropBoxSideL", MeshKind::Box, {-8.2f, 0.01f, 6.2f},
                  {0.12f, 0.02f, 5.5f}, &line);
  localMeshObject(s, &root, "BackdropBoxSideR", MeshKind::Box, {8.2f, 0.01f, 6.2f},
                  {0.12f, 0.02f, 5.5f}, &line);
  localMeshObject(s, &root, "BackdropGoalLine", MeshKind::Box, {0, 0.01f, 9}, {40, 0.02f, 0.12f},
                  &line);

  // The goal.
  Material& post = material("MenuPost", kWhite);
  // gw is half the goal's width, since the posts stand at -gw and +gw, while gh is the full
  // height. That gives 7.32 by 2.44, the size of a real goal in metres.
  const float gz = 9, gw = 3.66f, gh = 2.44f;
  localMeshObject(s, &root, "BackdropPostL", MeshKind::Cylinder, {-gw, gh * 0.5f, gz},
                  {0.12f, gh, 0.12f}, &post);
  localMeshObject(s, &root, "BackdropPostR", MeshKind::Cylinder, {gw, gh * 0.5f, gz},
                  {0.12f, gh, 0.12f}, &post);
  // The extra 0.12 is half a post's thickness at each end, so the bar reaches the outer edges of
  // both posts.
  localMeshObject(s, &root, "BackdropBar", MeshKind::Box, {0, gh, gz},
                  {2 * gw + 0.12f, 0.12f, 0.12f}, &post);
  Texture& netTex = Assets::texture(
      "MenuNet", [=](Texture& tex) { procedural::net(tex, Color::rgb(240, 240, 240), 20, 0.1f); });
  Material& net = material("MenuNetMat", kWhite);
  net.mainTexture = &netTex;
  // Lets the boards and the stand show through the gaps between the strings.
  net.transparent = true;
  localMeshObject(s, &root, "BackdropNetBack", MeshKind::Box, {0, gh * 0.5f, gz + 1.6f},
                  {2 * gw, gh, 0.02f}, &net)
      .getComponent<MeshRenderer>()
      ->uvScale = {4, 1.4f};
  // Centred 0.8 behind the goal line and 1.6 deep, this sheet spans from the bar at 9 to the back
  // net at 10.6.
  localMeshObject(s, &root, "BackdropNetTop", MeshKind::Box, {0, gh, gz + 0.8f},
                  {2 * gw, 0.02f, 1.6f}, &net);

  // Boards and stands behind the goal.
  Texture& boards = Assets::texture("MenuBoards", [=](Texture& tex) {
    procedural::stripes(tex, Color::rgb(20, 90, 200), Color::rgb(250, 200, 40), 10);
  });
  Material& boardMat = material("MenuBoardsMat", kWhite);
  boardMat.mainTexture = &boards;
  localMeshObject(s, &root, "BackdropBoards", MeshKind::Box, {0, 0.45f, 13}, {60, 0.9f, 0.2f},
                  &boardMat)
      .getComponent<MeshRenderer>()
      ->uvScale = {6, 1};
  // The same stand and crowd as the matches' ground, so the menus show the stadium played in.
  Object& stadium = s.createObject("BackdropStadium", &root);
  auto* crowd = stadium.addComponent<Crowd>();
  crowd->seed = 17;
  crowd->shirts = {Color::rgb(30, 110, 220), Color::rgb(250, 250, 250), Color::rgb(250, 200, 40),
                   Color::rgb(230, 60, 40),  Color::rgb(40, 170, 90),   Color::rgb(255, 140, 30)};
  // The stand begins at 14.5, behind the boards at 13, and is turned by 180 degrees to look back
  // at the goal and the camera. The crowd's seed and shirts are set before stand() receives it.
  StandSpec behind;
  behind.front = {0, 0, 14.5f};
  behind.facing = 180;
  behind.length = 80;
  behind.rows = 10;
  behind.firstSeat = 1.4f;
  behind.roof = false;  // a roof would sit behind the title
  stand(s, &stadium, "BackdropStand", behind,
        {&material("MenuStandSteps", Color::rgb(150, 160, 182)),
         &material("MenuStandWall", Color::rgb(84, 108, 160)),
         &material("MenuStandRoof", Color::rgb(232, 236, 244))},
        *crowd);

  // The ball on the spot and the two sides' first characters.
  Material& ballMat = material("MenuBallMat", kWhite);
  ballMat.mainTexture = &footballTexture();
  // A diameter of 0.22 with the centre at 0.11 makes the ball just touch the pitch.
  Object& ball = localMeshObject(s, &root, "BackdropBall", MeshKind::Sphere, {0.4f, 0.11f, 2.2f},
                                 {0.22f, 0.22f, 0.22f}, &ballMat);
  ball.getComponent<MeshRenderer>()->castShadow = true;

  // Side 0 is the user's and side 1 the rival's. The first record of each is read only after its
  // list is found not to be empty; an empty list leaves that figure out and the rest of the scene
  // stands.
  const auto& users = tennisRecords(0);
  const auto& rivals = tennisRecords(1);
  if (!users.empty()) {
    Object& hero = s.createObject("BackdropHero", &root);
    hero.setPosition({-4.6f, 0, 1.0f});
    hero.setRotation(Quat::euler(0, 160, 0));
    // Marking the state as looping keeps the hero celebrating for as long as the menu is open. It
    // is also made the default state, so he starts with it; the rival keeps the animator's own
    // settings.
    personAnimator(hero).loopStates.insert("celebrate");
    hero.getComponent<Animator>()->defaultState = "celebrate";
    person(hero, *users[0], "Hero");
  }
  if (!rivals.empty()) {
    Object& rival = s.createObject("BackdropRival", &root);
    rival.setPosition({4.8f, 0, 2.2f});
    // 160 for the hero and 200 here are both 20 degrees off 180, so the two figures are turned as
    // mirror images.
    rival.setRotation(Quat::euler(0, 200, 0));
    personAnimator(rival);
    person(rival, *rivals[0], "Rival");
  }

  // A camera rig that drifts slowly from side to side.
  Object& rig = s.createObject("BackdropRig", &root);
  // The camera is a child of the rig, 9.5 behind it, so it stands at z -6.5 and swings on an arc
  // around the rig. The swing angle makes the Turntable sway, where the loading screen's ball,
  // with a speed alone, keeps turning.
  rig.setPosition({0, 0, 3});
  auto* sway = rig.addComponent<Turntable>();
  sway->swingDegrees = 7;
  sway->degreesPerSecond = 9;
  Object& camObj = s.createObject("BackdropCamera", &rig);
  camObj.setLocalPosition({0, 2.1f, -9.5f});
  // Called after the position is set, since the direction depends on where the camera stands. The
  // target is at z 3 + 4 = 7 and height 1.9, a little below the camera's 2.1, which keeps the view
  // almost level.
  camObj.lookAt(rig.position() + Vec3{0, 1.9f, 4});
  auto* cam = camObj.addComponent<Camera>();
  cam->fieldOfView = 50;
  cam->framedAspect = 16.0f / 9.0f;  // the characters at the sides stay in view at 4:3
  cam->background = Color::rgb(118, 176, 232);
}

// There is no 3D object for the camera to show; it supplies the background colour, and the icon's
// rect covers the whole layer above it.
void buildAppIcon(Scene& s) {
  Object& cam = s.createObject("IconCamera");
  cam.addComponent<Camera>()->background = Color::rgb(18, 26, 52);
  UiLayer& l = layer(s, "IconLayer", nullptr, 0);
  image(s, "Icon", &l.object(), {0, 0, 1, 1}, kWhite, 0, &appIcon());
}

}  // namespace zd::content
