#pragma once
// The main menu's settings panel: the master, music and effects volumes and mute, full screen,
// vsync, a frame cap, the pause when the window loses focus and the offline ads. Every change
// applies at once and is saved (a dragged slider when it is let go).
#include <string>

#include "platform/ads/ad_fill.h"
#include "platform/scene/component.h"

namespace zd {

class UiLayer;
class UiText;
class UiButton;
class UiSlider;
class AudioSource;
struct AudioClip;

class SettingsPanel : public Component {
 public:
  UiLayer* panel = nullptr;  // hidden until open()
  UiText* volumeText = nullptr;
  UiText* musicText = nullptr;
  UiText* effectsText = nullptr;
  UiSlider* volumeSlider = nullptr;
  UiSlider* musicSlider = nullptr;
  UiSlider* effectsSlider = nullptr;
  UiButton* muteButton = nullptr;
  UiButton* fullscreenButton = nullptr;
  UiButton* vsyncButton = nullptr;
  UiButton* frameCapButton = nullptr;
  UiButton* focusPauseButton = nullptr;
  UiButton* adsButton = nullptr;
  AudioClip* sound_touch = nullptr;
  AudioSource* audioSource = nullptr;  // this object's when null

  void start() override;
  void update() override;

  void open();
  void close();
  bool isOpen() const;

  void volumeDown();
  void volumeUp();
  void musicDown();
  void musicUp();
  void effectsDown();
  void effectsUp();
  // A slider moved to `value` (0..1); saved once `done`.
  void slideVolume(float value, bool done);
  void slideMusic(float value, bool done);
  void slideEffects(float value, bool done);
  void toggleMute();
  void toggleFullscreen();
  void toggleVsync();
  void nextFrameCap();
  void togglePauseOnFocus();
  void nextAds();  // quiet, fill, nofill, random, quiet...

  static constexpr int kVolumeStep = 10;
  // "ON"/"OFF" style labels, for tests and the panel.
  static std::string onOff(bool on) { return on ? "ON" : "OFF"; }
  static std::string capLabel(int fps);
  static std::string adsLabel(AdFill fill);
  // The sound row: whether a device was found, then mute.
  static std::string soundLabel(bool deviceFound, bool muted);

 private:
  void refresh();
  void click();
};

}  // namespace zd
