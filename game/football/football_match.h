#pragma once
// The football half of the match scene: the pieces a football level switches on, dresses and
// reads, its set-up from the level's catalogue row and the rules judged every frame. The match
// controller owns it and keeps the latches, the popups and the end sequences.
#include <functional>
#include <vector>

namespace zd {

class Object;
class UiText;
struct Texture;
struct Material;
struct FootballRow;

class FootballMatch {
 public:
  std::vector<Object*> FootballGameObjs;
  Object* tapp = nullptr;
  UiText* score = nullptr;      // the football count lives only in this text
  UiText* triesleft = nullptr;  // refreshed from Tries every frame and parsed back
  Object* camerachanger = nullptr;
  Object* goalkeeper = nullptr;
  int winval = 0;
  bool shootbyuser = false;
  std::vector<Texture*> characters;
  Material* chmat = nullptr;
  Object* demoshootai = nullptr;
  Material* shootermat = nullptr;
  Object* tut = nullptr;
  std::vector<Object*> goalparts;
  Object* cubestop = nullptr;

  void switchOnSet();
  // The level's row applied to the scene; `playTutorial` runs the tutorial on `tut`.
  void setUp(const FootballRow& row, UiText* instructions,
             const std::function<void(Object*)>& playTutorial);

  struct Verdict {
    bool won = false;         // the count reached the level's target
    bool outOfTries = false;  // the tries text shows none left
  };
  // One frame of the rules: the user-shot flag, the tries text, a goal booked into the count,
  // the keeper's mode and level (`row` may be null).
  Verdict judge(const FootballRow* row);
};

}  // namespace zd
