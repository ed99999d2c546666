/*
 * Turns button presses and slider drags into Settings calls, then redraws its labels, percentages
 * and sliders from Settings::current(). The panel keeps no copy of a value: refresh() reads them
 * all back after each change and on every frame while the panel is open. Widgets may be left null,
 * since the helpers that write to them skip a null pointer. Clicks are silent until start() has
 * found an audio source, unless one was assigned beforehand.
 */
#include "game/menus/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/settings/settings.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/scene/object.h"
#include "platform/ui/back_key_close.h"
#include "platform/ui/ui.h"

namespace zd {

namespace {

// Compares first because refresh() runs each frame while the panel is open, and an unchanged label
// then costs no assignment.
void label(UiButton* b, const std::string& text) {
  if (b && b->label != text) b->label = text;
}

void percent(UiText* t, int value) {
  if (!t) return;
  std::string v = std::to_string(value) + "%";
  if (t->text != v) t->text = v;
}

// The slider is set from the whole percent, so a drag to 0.456 stores 46 and refresh() puts the
// slider at 0.46.
void place(UiSlider* s, int value) {
  if (s) s->setValue(static_cast<float>(value) / 100.0f);
}

// Clamps before scaling, so 1.2 gives 100, and rounds rather than truncates: 0.456 becomes 46,
// where a plain cast would give 45.
int percentOf(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 100)); }

// While a slider is dragged the sound follows it; the file is written once, when it is let go.
void slide(int GameSettings::*field, void (*set)(int), float value, bool done) {
  if (done) {
    set(percentOf(value));
  } else {
    // This assignment bypasses the setter, so applyAudio() has to follow for the drag to be heard.
    Settings::current().*field = percentOf(value);
    Settings::applyAudio();
  }
}

}  // namespace

// Zero and negative caps both read as no cap; 60 gives "60 FPS".
std::string SettingsPanel::capLabel(int fps) {
  return fps <= 0 ? std::string("NONE") : std::to_string(fps) + " FPS";
}

std::string SettingsPanel::adsLabel(AdFill fill) {
  switch (fill) {
    case AdFill::Quiet:
      return "QUIET";
    case AdFill::Fill:
      return "TEST: ALL";
    case AdFill::NoFill:
      return "TEST: NONE";
    case AdFill::Random:
      return "TEST: RANDOM";
  }
  // Reached only by a value that matches none of the four cases, such as one cast from an integer.
  return "QUIET";
}

// A missing device takes precedence over mute, so the row reads "NO DEVICE FOUND" whether or not
// the sound is muted.
std::string SettingsPanel::soundLabel(bool deviceFound, bool muted) {
  if (!deviceFound) return "NO DEVICE FOUND";
  return muted ? "MUTED" : "SOUND ON";
}

void SettingsPanel::start() {
  if (!audioSource) audioSource = object().getComponent<AudioSource>();
  // Disables the layer but leaves its object's active state alone; open() sets both.
  if (panel) panel->setEnabled(false);
  refresh();
}

void SettingsPanel::update() {
  if (!isOpen()) return;
  // The panel takes the back key for itself, so the menu behind it does not see it.
  if (Input::getKeyDown(Key::Escape)) {
    close();
    BackKeyClose::consumeBackKey();
  }
  // Refreshing each frame picks up changes made outside the panel, such as the M key's mute. It
  // also runs once more in the frame where Escape closed the panel.
  refresh();
}

// Needs both an enabled layer and an object active in the hierarchy, so a panel under a
// switched-off parent counts as closed and does not take the back key.
bool SettingsPanel::isOpen() const {
  return panel && panel->enabled() && panel->object().activeInHierarchy();
}

void SettingsPanel::open() {
  click();
  if (!panel) return;
  // The object must be active as well as the layer enabled, or isOpen() stays false and update()
  // ignores the back key.
  panel->object().setActive(true);
  panel->setEnabled(true);
  refresh();
}

void SettingsPanel::close() {
  click();
  if (panel) panel->setEnabled(false);
}

void SettingsPanel::volumeDown() {
  Settings::setVolume(Settings::current().volume - kVolumeStep);
  // Clicking after the new volume is set lets the player hear the result of the step.
  click();
  refresh();
}

void SettingsPanel::volumeUp() {
  Settings::setVolume(Settings::current().volume + kVolumeStep);
  click();
  refresh();
}

void SettingsPanel::musicDown() {
  Settings::setMusicVolume(Settings::current().musicVolume - kVolumeStep);
  click();
  refresh();
}

void SettingsPanel::musicUp() {
  Settings::setMusicVolume(Settings::current().musicVolume + kVolumeStep);
  click();
  refresh();
}

void SettingsPanel::effectsDown() {
  Settings::setEffectsVolume(Settings::current().effectsVolume - kVolumeStep);
  click();
  refresh();
}

void SettingsPanel::effectsUp() {
  Settings::setEffectsVolume(Settings::current().effectsVolume + kVolumeStep);
  click();
  refresh();
}

void SettingsPanel::slideVolume(float value, bool done) {
  slide(&GameSettings::volume, &Settings::setVolume, value, done);
  // A drag in progress stays silent, as a click on each movement would repeat for the whole drag.
  if (done) click();  // heard at the new level
  refresh();
}

void SettingsPanel::slideMusic(float value, bool done) {
  slide(&GameSettings::musicVolume, &Settings::setMusicVolume, value, done);
  refresh();
}

void SettingsPanel::slideEffects(float value, bool done) {
  slide(&GameSettings::effectsVolume, &Settings::setEffectsVolume, value, done);
  if (done) click();
  refresh();
}

void SettingsPanel::toggleMute() {
  Settings::setMuted(!Settings::current().muted);
  click();
  refresh();
}

void SettingsPanel::toggleFullscreen() {
  click();
  Settings::toggleFullscreen();
  refresh();
}

void SettingsPanel::toggleVsync() {
  click();
  Settings::setVsync(!Settings::current().vsync);
  refresh();
}

void SettingsPanel::nextFrameCap() {
  click();
  const int now = Settings::current().frameCap;
  const int* steps = Settings::kCapSteps;
  const int n = static_cast<int>(std::size(Settings::kCapSteps));
  // Starts at the first step, so a cap that no step exceeds wraps round to it. Otherwise the loop
  // takes the first entry greater than the current cap, which also moves a value that is not
  // itself a step on to a listed one.
  int next = steps[0];
  for (int i = 0; i < n; ++i)
    if (steps[i] > now) {
      next = steps[i];
      break;
    }
  Settings::setFrameCap(next);
  refresh();
}

void SettingsPanel::togglePauseOnFocus() {
  click();
  Settings::setPauseOnFocusLoss(!Settings::current().pauseOnFocusLoss);
  refresh();
}

void SettingsPanel::nextAds() {
  click();
  static constexpr AdFill kOrder[] = {AdFill::Quiet, AdFill::Fill, AdFill::NoFill,
                                      AdFill::Random};
  const AdFill now = Settings::current().ads;
  std::size_t i = 0;
  while (i < std::size(kOrder) && kOrder[i] != now) ++i;
  // The modulo closes the cycle: Random is at index 3, and (3 + 1) % 4 gives 0, which is Quiet.
  Settings::setAds(kOrder[(i + 1) % std::size(kOrder)]);
  refresh();
}

void SettingsPanel::refresh() {
  const GameSettings& s = Settings::current();
  percent(volumeText, s.volume);
  percent(musicText, s.musicVolume);
  percent(effectsText, s.effectsVolume);
  place(volumeSlider, s.volume);
  place(musicSlider, s.musicVolume);
  place(effectsSlider, s.effectsVolume);
  // The label's device flag is the inverse of Audio::silent(), read anew on each refresh.
  label(muteButton, soundLabel(!Audio::silent(), s.muted));
  label(fullscreenButton, onOff(s.fullscreen));
  label(vsyncButton, onOff(s.vsync));
  label(frameCapButton, capLabel(s.frameCap));
  label(focusPauseButton, onOff(s.pauseOnFocusLoss));
  label(adsButton, adsLabel(s.ads));
}

void SettingsPanel::click() {
  if (audioSource) audioSource->playOneShot(sound_touch, 0.7f);
}

}  // namespace zd
