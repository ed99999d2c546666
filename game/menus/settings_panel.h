#pragma once
// The main menu's settings panel: sound volume and mute, full screen, vsync, a frame cap, the
// pause when the window loses focus and the offline ads. Every change applies at once and is
// saved.
#include <string>

#include "platform/ads/ad_fill.h"
#include "platform/scene/component.h"

namespace zd {

class UiLayer;
class UiText;
class UiButton;
class AudioSource;
struct AudioClip;

class SettingsPanel : public Component {
 public:
  UiLayer* panel = nullptr;  // hidden until open()
  UiText* volumeText = nullptr;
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
