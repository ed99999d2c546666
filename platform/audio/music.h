#pragma once
// Music: Standard MIDI files from data/music ("menu", "win", "lose") played by the mixer
// through a General MIDI soundfont; the web build plays recordings of them (data/music/*.ogg,
// made with the same soundfont when it is built). Nothing is loaded without a sound device; the
// track asked for is still kept, so tests and headless runs can read what would play. With a
// device the tracks are loaded in the background (a MIDI load reads the whole soundfont, far
// longer than a frame), and a track asked for before it is ready starts as soon as it is.
#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/runtime.h"

namespace zd {

class Music {
 public:
  static constexpr const char* kTracks[] = {"menu", "win", "lose"};

  // Plays the track, looping or once. Asked for again while it plays, it goes on untouched;
  // any other track is cut. Unknown names stop the music.
  static void play(std::string_view track, bool loop, int fadeInMs = 0);
  static void stop(int fadeOutMs = 0);
  // The track last asked for ("" after stop()), whether or not a device plays it.
  static const std::string& current();
  static bool looping();
  static int plays();  // how many times a track was (re)started since the program began

  // The soundfont in use, or "" when none was found (then a device plays no music; the web
  // build needs none).
  static const std::string& soundFont();
  // Starts a track asked for while it was loading. Called once a frame (MusicModule).
  static void poll();
};

// A scene's music: on scene start, plays `track` (looping unless told otherwise), or fades the
// music out when `track` is empty. Screens that share a track keep it going between them.
class MusicCue : public Component {
 public:
  std::string track;
  bool loop = true;
  int fadeMs = 600;

  void start() override;
};

// Calls Music::poll() at the end of every frame.
class MusicModule : public FrameModule {
 public:
  void endFrame() override { Music::poll(); }
};

}  // namespace zd
