#pragma once
// The selection screen's controller: the character and skin of each side, the skin shop with
// its score balance, the video unlock and the tutorial panels. Its class-wide selection state
// travels to the match.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/task.h"

namespace zd {

class InterstitialSceneAd;
class PlayerData;
class UiText;
class UiLayer;
class UiButton;
class AudioSource;
class CharacterModel;
struct AudioClip;
struct Texture;
struct Material;

class gameplay : public Component {
 public:
  // Selection state: 0 until the selection screen changes it; kept across scene changes.
  static inline int player = 0;   // the user's character number
  static inline int enemy = 0;    // the opponent's character number
  static inline int count = 0;    // the user's skin index
  static inline int opcount = 0;  // the opponent's skin index

  static void resetSelection() { player = enemy = count = opcount = 0; }

  // Shop prices of the user's skins 1 to 3; 0 for a skin with no price.
  static int skinPrice(int skin);

  InterstitialSceneAd* fbads = nullptr;  // found in the scene at start
  std::vector<Object*> players;          // entry k: user character k, carrying an Itemdb
  std::vector<Object*> enemies;          // entry k: opponent character k, carrying an Itemdb
  std::vector<Texture*> playerTexture2Ds;
  std::vector<Texture*> enemyTexture2Ds;
  PlayerData* Playerdb = nullptr;
  PlayerData* Enemydb = nullptr;
  Material* playerMat = nullptr;
  Material* enemyMat = nullptr;
  std::vector<std::string> playerSelectAnimName;  // selection animation of user character k
  std::vector<AudioClip*> selectedSound;          // selection sound of character k; may be empty
  Object* prices = nullptr;                       // the price tags
  UiText* score = nullptr;                        // shows scorecount
  UiLayer* buycar = nullptr;                      // the purchase confirmation
  UiLayer* maincanvas = nullptr;
  UiLayer* notEnoughscr = nullptr;  // not enough score; also offers the video
  UiButton* buy = nullptr;
  UiButton* play = nullptr;
  AudioClip* sound_touch = nullptr;
  UiLayer* notavail = nullptr;
  int scorecount = 0;           // the screen's copy of "TotalScore"
  Object* Lock = nullptr;       // over the user's character while its skin is locked
  Object* enemyLock = nullptr;  // over the opponent's character
  std::vector<Object*> enemySideButtons;
  CharacterModel* enemyMesh = nullptr;  // the opponent's visible model
  Material* Silhouette = nullptr;       // on enemyMesh while the opponent side is closed
  UiButton* secondPlayerBtn = nullptr;
  UiButton* secondEnemyBtn = nullptr;
  std::vector<Object*> tutorialsPanel;  // panels 0 to 5
  int p = 0;                            // step position in the user's skins
  int pe = 0;                           // step position in the opponent's skins
  AudioSource* audioSource = nullptr;   // the screen's sound source; this object's when null

  void awake() override;
  void start() override;
  void update() override;

  void selectPlayerType(int typeId);
  void selectEnemyType(int typeId);
  void nextteam();
  void backteam();
  void nextenemy();
  void backenemy();
  void playerselect();
  void BUYCAR();
  void DNTBUYCAR();
  void OK();
  void buyflycar();
  void PopUpOk();
  void watchVideo();
  void ifVideoWatched();
  void ifVideoNotWatched();
  void playlevel();
  void SwitchOffTutorialPanel(int panel);
  void Play_ButtonClickSound();

  Task loadLevelSelect();

 private:
  void selectionFeedback(int k);
  void showUserSkin();
  void showEnemySkin();
  void buySkin(int skin, bool hidePrices);
  void showTutorial(int panel, bool show);
  void refreshScore();
};

}  // namespace zd
