#pragma once
// The arena cheers the user's points: it watches a count of them, read only.
#include "platform/scene/component.h"

namespace zd {

class Crowd;

class PointCheer : public Component {
 public:
  Crowd* crowd = nullptr;
  const int* points = nullptr;  // the user's points in the match
  float seconds = 1.6f;

  void update() override;

 private:
  int last_ = -1;
};

}  // namespace zd
