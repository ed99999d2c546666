#include "content/main_scene.h"

#include <algorithm>
#include <memory>

#include "content/football_set.h"
#include "content/match_ui.h"
#include "content/tennis_set.h"
#include "game/ads/ads_script.h"
#include "game/football/success_camera.h"
#include "game/levels/level_catalogue.h"
#include "game/match/game_manager.h"
#include "game/match/match_sound.h"
#include "game/menus/gameplay.h"
#include "game/menus/watchvideo.h"
#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "platform/ads/banner_interstitial_service.h"
#include "platform/ads/interstitial_scene_ad.h"
#include "platform/ads/rewarded_video_service.h"
#include "platform/audio/audio.h"
#include "platform/audio/music.h"
#include "platform/kick/goal_detection.h"
#include "platform/render/assets.h"
#include "platform/render/character_model.h"
#include "platform/render/framing.h"
#include "platform/render/mesh_renderer.h"
#include "platform/core/screen.h"
#include "platform/scene/object.h"
#include "platform/ui/ui.h"

namespace zd::content {

namespace {

// What the steps hand on to each other; made afresh by the first step of every build.
struct Build {
  GameManager* gm = nullptr;
  MatchSound* sound = nullptr;
  Object* football = nullptr;
  Object* tennis = nullptr;
};

Material& flatMaterial(const char* name, Color c) {
  Material& m = Assets::material(name);
  m.color = c;
  return m;
}

Object& box(Scene& s, const std::string& name, Object* parent, Vec3 pos, Vec3 size, Material& m) {
  Object& o = s.createObject(name, parent);
  o.setPosition(pos);
  auto* r = o.addComponent<MeshRenderer>();
  r->mesh = MeshKind::Box;
  r->size = size;
  r->material = &m;
  return o;
}

AudioSource* soundSource(Scene& s, const char* name, Object* parent, const char* clip) {
  auto* src = s.createObject(name, parent).addComponent<AudioSource>();
  src->clip = AudioClips::get(clip);
  return src;
}

void matchController(Scene& s, Build& b) {
  Object& light = s.createObject("Sun");
  light.setEulerAngles({50, -30, 0});
  light.addComponent<Light>()->intensity = 1.05f;

  Object& ads = s.createObject("Ads");
  ads.addComponent<AdsScript>();
  ads.addComponent<InterstitialSceneAd>();

  Object& o = s.createObject("GameManager");
  GameManager* gm = o.addComponent<GameManager>();
  o.addComponent<watchvideo>()->reward = [gm] { gm->nextLevel(); };  // the skip offer's video
  gm->sounds = {soundSource(s, "LoseSound", &o, "lose"), soundSource(s, "WinSound", &o, "win")};
  gm->tennis.hitEase = AudioClips::get("kickSoft");
  gm->tennis.hitHard = AudioClips::get("kickHard");
  gm->tennis.HitOnlySound = AudioClips::get("tap");
  gm->tennis.rightSound = AudioClips::get("right");
  gm->tennis.wrongSound = AudioClips::get("wrong");
  gm->cameras.assign(2, nullptr);
  b.gm = gm;

  // The menus' music gives way to the match's own sounds.
  Object& atmosphere = s.createObject("MatchSound");
  atmosphere.addComponent<MusicCue>()->fadeMs = 900;
  auto* sound = atmosphere.addComponent<MatchSound>();
  sound->match = gm;
  sound->referee = soundSource(s, "Referee", &atmosphere, "whistleStart");
  sound->referee->volume = 0.65f;
  sound->startWhistle = AudioClips::get("whistleStart");
  sound->endWhistle = AudioClips::get("whistleEnd");
  b.sound = sound;
}

// The crowd and the ball's hits on the goal (only football listens for those).
void crowdSound(Scene& s, Build& b, GoalDetection* goal) {
  MatchSound& sound = *b.sound;
  Object& atmosphere = sound.object();
  sound.crowd = soundSource(s, "CrowdBed", &atmosphere, "crowdBed");
  sound.reactions = soundSource(s, "CrowdReactions", &atmosphere, "cheer");
  sound.reactions->volume = 0.8f;
  sound.ballHits = soundSource(s, "BallHits", &atmosphere, "post");
  sound.cheer = AudioClips::get("cheer");
  sound.groan = AudioClips::get("groan");
  sound.postHit = AudioClips::get("post");
  sound.netHit = AudioClips::get("net");
  if (goal) sound.frameParts = goal->frameParts;
  sound.keeper = b.gm->football.goalkeeper;
}

// The largest part of the screen beside the end popup's panel where a standing figure fits:
// right or left of it on a wide screen (under the HUD's top band), below or above it on a tall
// one. The popup dims what it leaves free but hides what is behind it.
ScreenArea besideThePopup(Object* panel) {
  auto* e = panel ? panel->getComponent<UiElement>() : nullptr;
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  if (!e || w <= 0 || h <= 0) return {};
  const PixelRect r = e->screenRect();
  const float left = r.x / w, right = (r.x + r.w) / w;
  const float top = 1 - r.y / h, bottom = 1 - (r.y + r.h) / h;
  const ScreenArea candidates[] = {{right, 0.03f, 1, 0.75f},
                                   {0, 0.03f, left, 0.75f},
                                   {0, 0.02f, 1, bottom},
                                   {0, top, 1, 0.98f}};
  ScreenArea best;
  float bestSize = 0;
  for (const ScreenArea& a : candidates) {
    // A standing figure is about half as wide as it is tall.
    const float size = std::min((a.top - a.bottom) * h, (a.right - a.left) * w * 2);
    if (size > bestSize + 1) {
      bestSize = size;
      best = a;
    }
  }
  return bestSize > 0.2f * h ? best : ScreenArea{};
}

// An orbit camera standing `front` units before the character, waiting for the match end.
Object& successCamera(Scene& s, const char* name, Object* parent, Object* character, float front) {
  Object& cam = s.createObject(name, parent);
  const Vec3 at = character ? character->position() : Vec3{};
  cam.setPosition(at + Vec3{0, 1.9f, front});
  cam.lookAt(at + Vec3{0, 1.0f, 0});
  auto* view = cam.addComponent<Camera>();
  view->depth = 50;  // above the play cameras while it orbits
  view->setEnabled(false);
  auto* orbit = cam.addComponent<SuccessCamera>();
  orbit->Player = character;
  orbit->view = view;
  orbit->setEnabled(false);
  // The orbit starts from where the match left the character, beside it (never behind the
  // goal line, so never through a net), and the 120 degrees before the won popup end 30 degrees
  // off its front.
  auto* framing = cam.addComponent<FrameOnSwitch>();
  framing->view = view;
  framing->figure = character ? character->getComponent<CharacterModel>() : nullptr;
  framing->side = character ? character->forward() : Vec3::forward();
  framing->sweepStart = -90;
  framing->area = [&s] { return besideThePopup(s.find("WonPopupPanel")); };
  return cam;
}

// Level 17 hides the goal. Level 26 marks the ground behind the line, where the ball has to
// land.
void footballExtras(Scene& s, Build& b) {
  GameManager& gm = *b.gm;
  Vec3 left{-3.66f, 0, 0}, right{3.66f, 0, 0}, line{0, 0, 0}, back{0, 0, 2};
  auto* goal = s.findComponent<GoalDetection>(true);
  crowdSound(s, b, goal);
  if (goal) {
    if (goal->leftPost) left = goal->leftPost->position();
    if (goal->rightPost) right = goal->rightPost->position();
    if (goal->goalLine) line = goal->goalLine->position();
    if (goal->netBack) back = goal->netBack->position();
  }

  // The rules switch it on in level 17 and hide the goal's meshes; it draws nothing itself,
  // so the goal stays truly hidden rather than outlined.
  Object& cubes = s.createObject("CubeStop", b.football);
  cubes.setActive(false);
  gm.football.cubestop = &cubes;

  Material& tapMat = flatMaterial("tapzone", Color::rgb(80, 230, 255, 150));
  const float depth = std::max(0.5f, back.z - line.z);
  Object& tap =
      box(s, "TapZone", b.football, {(left.x + right.x) * 0.5f, 0.02f, line.z + depth * 0.5f},
          {std::max(1.0f, right.x - left.x), 0.02f, depth}, tapMat);
  tap.setActive(false);
  gm.football.tapp = &tap;

  // Circle the shooter in shooting levels (when the set names one), the keeper otherwise.
  const FootballRow* row = footballRow(progress::store().getInt(progress::kLevelKey));
  Object* shooter = s.find("Shooter");
  Object* character = row && row->userShoots && shooter ? shooter : gm.football.goalkeeper;
  const bool facesGoal = character == shooter && shooter;
  gm.cameras[0] =
      &successCamera(s, "FootballSuccessCamera", b.football, character, facesGoal ? 4.5f : -5.0f);
}

void tennisExtras(Scene& s, Build& b) {
  GameManager& gm = *b.gm;
  const int level = progress::store().getInt(progress::kLevelKey);
  const TennisRow* row = tennisRow(level);
  const int index = row && row->fixedCharacter ? 1 : gameplay::player;
  Object* user = index >= 0 && index < static_cast<int>(gm.tennis.Players.size())
                     ? gm.tennis.Players[static_cast<std::size_t>(index)]
                     : nullptr;
  gm.cameras[1] = &successCamera(s, "TennisSuccessCamera", b.tennis, user, 4.5f);
}

// The skip offer's watch button: with nothing to show, say so instead of doing nothing.
void watchVideo(GameManager* gm) {
  if (!RewardedVideoService::isReady(watchvideo::kPlacement) &&
      !BannerInterstitialService::hasPreloadedInterstitial()) {
    if (Object* notice = gm->popups[GameManager::kVideoNotAvailable]) notice->setActive(true);
    return;
  }
  if (auto* w = gm->object().getComponent<watchvideo>()) w->watchVideo();
}

}  // namespace

std::vector<SceneStep> mainSceneSteps() {
  auto b = std::make_shared<Build>();
  return {
      [b](Scene& s) {
        *b = Build{};
        matchController(s, *b);
      },
      [b](Scene& s) {
        b->football = &buildFootballSet(s, b->gm);
        footballExtras(s, *b);
      },
      [b](Scene& s) {
        b->tennis = &buildTennisSet(s, b->gm);
        tennisExtras(s, *b);
      },
      [b](Scene& s) {
        GameManager* gm = b->gm;
        buildMatchUi(s, *gm, {b->football, b->tennis}, [gm] { watchVideo(gm); });
      },
  };
}

}  // namespace zd::content
