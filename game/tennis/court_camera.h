#pragma once
// The foot-tennis camera: behind and above the user's character, looking down the court. It
// keeps a set distance behind the character as it walks back, and behind a ball that gets deep
// into the user's half, so the back of the half is in view when play is there; it never comes
// nearer the net than where the scene put it. On a narrow (portrait) screen it also slides
// sideways after the character.
#include <vector>

#include "platform/scene/component.h"

namespace zd {

class CourtCamera : public Component {
 public:
  std::vector<Object*> follow;  // the first one switched on is followed
  float behind = 12;            // metres behind the followed character, along z
  float lookAhead = 22;         // the camera looks at the floor this far in front of itself
  float lookY = 0;
  float rate = 4;               // per second: how quickly it closes the gap
  Object* ball = nullptr;       // watched while it is in play below watchBelowZ
  float ballBehind = 11;
  float watchBelowZ = -1e9f;
  // A screen narrower than this (width / height) cannot hold the court's width around the
  // character: the camera then slides sideways after it, the more the narrower the screen.
  float framedAspect = 16.0f / 9.0f;

  void start() override;
  void lateUpdate() override;
  // Where the camera wants to be for a character at `z`, and at `x` on this screen.
  float wantedZ(float userZ) const;
  float wantedX(float userX) const;

 private:
  void place(float z);
  float startZ_ = 0;
  float z_ = 0;
  float x_ = 0;
};

}  // namespace zd
