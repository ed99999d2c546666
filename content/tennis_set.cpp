#include "content/tennis_set.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/build_helpers.h"
#include "content/kits.h"
#include "content/menu_style.h"
#include "content/stands.h"
#include "game/match/game_manager.h"
#include "game/progress/player_data.h"
#include "game/tennis/ball.h"
#include "game/tennis/bot.h"
#include "game/tennis/court_camera.h"
#include "game/tennis/kick_flash.h"
#include "game/tennis/landing_marker.h"
#include "game/tennis/player.h"
#include "game/tennis/point_cheer.h"
#include "game/tennis/reach_cue.h"
#include "game/tennis/shot_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/joystick/joystick.h"
#include "platform/physics/physics.h"
#include "platform/render/assets.h"
#include "platform/render/character_model.h"
#include "platform/render/crowd.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural.h"
#include "platform/ui/ui.h"

namespace zd::content {

namespace {

// The match controller keeps the rally's score; without one nothing is reported.
RallyScorer* scorer(GameManager* gm) { return gm ? &gm->tennis : nullptr; }

// The court, along +z from the user's end to the opponent's. The user's half ends at the
// character's line (Player::kHalfCourtZ); the strip between it and the net is no-go for the
// user, which keeps volleys at the net out of the game.
constexpr float kHalfWidth = 7.5f;
constexpr float kBackZ = -27.0f;  // the user's back wall
constexpr float kFrontZ = 21.0f;  // the opponent's back wall
constexpr float kNetZ = -3.0f;
constexpr float kNetHeight = 0.95f;
constexpr float kWallHeight = 9.0f;  // tall enough that no kick flies over it
constexpr float kWallShown = 2.2f;   // the part of a wall drawn when it lights up
constexpr float kLowWall = 3.6f;     // the back boundaries end here; above them the "Wall"s
constexpr Vec3 kUserStart{0, 0, -19};
// How near the walls a character may walk: the ball between it and a wall stays in play.
constexpr float kWallGap = 0.4f;
constexpr Vec3 kBotStart{0, 0, 13};
// The user serves every point: the ball drops from this height into the user's hit zone
// (Ball::servers), wherever the character stands; this spot is the fallback.
constexpr Vec3 kServeSpot{0, 4.2f, -18.6f};
constexpr float kBallRadius = 0.26f;
constexpr int kCharacterTypes = 2;
constexpr int kSkins = 4;

// ------------------------------------------------------------------ looks

// ------------------------------------------------------------------ skin records

// The sides' record names; their kits are content/kits.cpp's.
const char* const kSideNames[2] = {"Side0", "Side1"};

struct Records {
  std::array<std::array<PlayerData, kCharacterTypes>, 2> data;
  std::array<std::vector<PlayerData*>, 2> lists;
};

// The records live for the whole run; their materials and skins are looked up afresh each
// time, so they follow the asset registry even if it was cleared in between.
Records& records() {
  static Records r;
  for (int side = 0; side < 2; ++side) {
    r.lists[side].clear();
    for (int type = 0; type < kCharacterTypes; ++type) {
      PlayerData& d = r.data[side][type];
      d.side = side;
      d.type = type;
      std::string base = std::string(kSideNames[side]) + "Type" + std::to_string(type);
      d.texture2Ds.clear();
      for (int k = 0; k < kSkins; ++k)
        d.texture2Ds.push_back(&sideSkin(side, type, k, base + "Skin" + std::to_string(k)));
      bool fresh = !Assets::findMaterial(base);
      d.material = &Assets::material(base);
      if (fresh) d.material->mainTexture = d.texture2Ds[0];
      r.lists[side].push_back(&d);
    }
  }
  return r;
}

// ------------------------------------------------------------------ the arena

// Around the court: an apron, boards, four stands with a crowd, floodlights, and open land with
// hills to the horizon. Drawn only: nothing of it has a collider, and all of it stands beyond
// the walls that keep the ball in.
Crowd& buildArena(Scene& s, Object* root) {
  Object& o = s.createObject("TennisArena", root);
  // The ground as frames around the court, none under another: a software rasteriser would
  // shade every layer.
  auto ring = [&](const std::string& name, Vec2 innerLo, Vec2 innerHi, Vec2 outerLo, Vec2 outerHi,
                  float y, Material* m) {
    auto strip = [&](float x0, float z0, float x1, float z1) {
      meshObject(s, &o, name, MeshKind::Plane, {(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f},
                 {x1 - x0, 1, z1 - z0}, m);
    };
    strip(outerLo.x, outerLo.y, innerLo.x, outerHi.y);
    strip(innerHi.x, outerLo.y, outerHi.x, outerHi.y);
    strip(innerLo.x, outerLo.y, innerHi.x, innerLo.y);
    strip(innerLo.x, innerHi.y, innerHi.x, outerHi.y);
  };
  const Vec2 courtLo{-kHalfWidth, kBackZ}, courtHi{kHalfWidth, kFrontZ};
  const Vec2 apronLo{-14.5f, -41}, apronHi{14.5f, 35};
  ring("TennisApron", courtLo, courtHi, apronLo, apronHi, -0.03f,
       &material("TennisApron", Color::rgb(52, 134, 108)));
  ring("TennisLand", apronLo, apronHi, {-260, -263}, {260, 257}, -0.06f,
       &material("TennisLand", Color::rgb(112, 168, 98)));

  Material& board = material("TennisBoard", Color::rgb(28, 92, 200));
  Material& trim = material("TennisBoardTrim", Color::rgb(250, 204, 48));
  auto boards = [&](const std::string& name, Vec3 centre, Vec3 size) {
    meshObject(s, &o, name, MeshKind::Box, centre, size, &board);
    meshObject(s, &o, name + "Trim", MeshKind::Box, {centre.x, size.y + 0.06f, centre.z},
               {size.x + 0.02f, 0.12f, size.z + 0.02f}, &trim);
  };
  boards("TennisBoardsLeft", {-11.2f, 0.45f, -3}, {0.25f, 0.9f, 70});
  boards("TennisBoardsRight", {11.2f, 0.45f, -3}, {0.25f, 0.9f, 70});
  boards("TennisBoardsFar", {0, 0.45f, 31.5f}, {22.6f, 0.9f, 0.25f});
  boards("TennisBoardsBack", {0, 0.45f, -38}, {22.6f, 0.9f, 0.25f});

  auto* crowd = o.addComponent<Crowd>();
  crowd->seed = 4;
  crowd->shirts = {Color::rgb(30, 110, 220), Color::rgb(250, 250, 250), Color::rgb(250, 200, 40),
                   Color::rgb(235, 60, 50),  Color::rgb(40, 170, 90),   Color::rgb(245, 140, 30),
                   Color::rgb(120, 60, 200), Color::rgb(90, 200, 255),  Color::rgb(210, 40, 90)};
  StandLook look{&material("TennisStandSteps", Color::rgb(156, 166, 188)),
                 &material("TennisStandWall", Color::rgb(84, 108, 160)),
                 &material("TennisStandRoof", Color::rgb(232, 236, 244))};
  for (float side : {-1.0f, 1.0f}) {
    StandSpec along;
    along.front = {side * 12.5f, 0, -3};
    along.facing = side < 0 ? 90 : -90;
    along.length = 68;
    along.rows = 12;
    stand(s, &o, side < 0 ? "TennisStandLeft" : "TennisStandRight", along, look, *crowd);
  }
  StandSpec far;
  far.front = {0, 0, 33};
  far.facing = 180;
  far.length = 24;
  far.rows = 14;
  stand(s, &o, "TennisStandFar", far, look, *crowd);
  StandSpec back = far;  // behind the camera: seen from the end of a match
  back.front = {0, 0, -47};
  back.facing = 0;
  back.rows = 10;
  stand(s, &o, "TennisStandBack", back, look, *crowd);

  cornerFloodlights(s, &o, "TennisFloodlight", "Tennis", 17, 34, -44, 24, {0, 0, -3});

  // Hills on the horizon, far enough that the haze softens them.
  Material& hillA = material("TennisHillNear", Color::rgb(98, 146, 104));
  Material& hillB = material("TennisHillFar", Color::rgb(112, 150, 150));
  for (int k = 0; k < 14; ++k) {
    float a = (k + 0.5f) * 2 * kPi / 14;
    float r = 190 + 25 * std::sin(k * 2.3f);
    float w = 110 + 30 * std::cos(k * 1.7f), h = 34 + 14 * std::sin(k * 3.1f);
    Object& hill = meshObject(s, &o, "TennisHill", MeshKind::Sphere,
                              {r * std::sin(a), -h * 0.15f, -3 + r * std::cos(a)}, {w, h, w * 0.5f},
                              k % 2 ? &hillA : &hillB);
    hill.setRotation(Quat::euler(0, a / kDeg2Rad, 0));
  }
  return *crowd;
}

// ------------------------------------------------------------------ the court

void buildCourt(Scene& s, Object* root) {
  Texture& clay = Assets::texture(
      "TennisCourt", [=](Texture& tex) { procedural::plain(tex, Color::rgb(58, 118, 176)); });

  // The floor: every bounce on it is a "court" contact, inside the lines or out.
  const float length = kFrontZ - kBackZ;
  const float midZ = (kFrontZ + kBackZ) * 0.5f;
  Object& floor =
      meshObject(s, root, "TennisCourtFloor", MeshKind::Box, {0, -0.25f, midZ},
                 {2 * kHalfWidth, 0.5f, length}, &texturedMaterial("TennisCourtFloor", clay));
  floor.tag = "court";
  boxCollider(floor, {2 * kHalfWidth, 0.5f, length}, 0.0f, 0.3f);

  Material& line = material("TennisLine", Color::rgb(245, 245, 240));
  auto lineAt = [&](const std::string& name, Vec3 pos, Vec3 size) {
    meshObject(s, root, name, MeshKind::Box, pos, size, &line);
  };
  lineAt("TennisSidelineL", {-kHalfWidth + 0.1f, 0.005f, midZ}, {0.12f, 0.01f, length});
  lineAt("TennisSidelineR", {kHalfWidth - 0.1f, 0.005f, midZ}, {0.12f, 0.01f, length});
  lineAt("TennisBaseline", {0, 0.005f, kBackZ + 0.6f}, {2 * kHalfWidth, 0.01f, 0.12f});
  lineAt("TennisFarBaseline", {0, 0.005f, kFrontZ - 0.6f}, {2 * kHalfWidth, 0.01f, 0.12f});
  lineAt("TennisCentreLine", {0, 0.005f, midZ}, {0.1f, 0.01f, length});
  // Where the user's half ends: the character cannot step over it.
  Material& limit = material("TennisLimitLine", Color::rgb(255, 214, 64));
  meshObject(s, root, "TennisHalfCourtLine", MeshKind::Box,
             {0, 0.006f, Player::kHalfCourtZ + 0.08f}, {2 * kHalfWidth, 0.012f, 0.16f}, &limit);

  // The net: a see-through mesh on two posts, and its two faces as the rules see them.
  Texture& netTex = Assets::texture("TennisNet", [=](Texture& tex) {
    procedural::net(tex, Color::rgb(235, 235, 235), 24, 0.1f);
  });
  Material& netMat = texturedMaterial("TennisNetMesh", netTex);
  netMat.transparent = true;
  meshObject(s, root, "TennisNetMesh", MeshKind::Box, {0, kNetHeight * 0.5f, kNetZ},
             {2 * kHalfWidth, kNetHeight, 0.03f}, &netMat)
      .getComponent<MeshRenderer>()
      ->uvScale = {12, 1};
  meshObject(s, root, "TennisNetTape", MeshKind::Box, {0, kNetHeight, kNetZ},
             {2 * kHalfWidth, 0.07f, 0.05f}, &line);
  Material& post = material("TennisPost", Color::rgb(60, 60, 66));
  for (float x : {-kHalfWidth - 0.1f, kHalfWidth + 0.1f})
    meshObject(s, root, "TennisNetPost", MeshKind::Cylinder, {x, kNetHeight * 0.5f + 0.05f, kNetZ},
               {0.12f, kNetHeight + 0.1f, 0.12f}, &post);

  Material& netHit = material("TennisNetHit", Color(1, 0.25f, 0.2f, 0.75f));
  const struct {
    const char* name;
    const char* tag;
    float dz;
  } faces[] = {{"TennisNetPlayerSide", "playerside", -0.06f},
               {"TennisNetOppSide", "oppside", 0.06f}};
  for (auto& f : faces) {
    Object& face = meshObject(s, root, f.name, MeshKind::Box, {0, kNetHeight * 0.5f, kNetZ + f.dz},
                              {2 * kHalfWidth, kNetHeight, 0.1f}, &netHit);
    face.tag = f.tag;
    face.meshVisible = false;
    boxCollider(face, {2 * kHalfWidth, kNetHeight, 0.12f}, 0.1f);
  }

  // The walls, hidden until the ball touches them. Each half is fenced by the boundary of its
  // side (the back wall below kLowWall and the side walls up to the net), so a ball that gets
  // past a character lights up that character's boundary. Above the back boundaries a "Wall"
  // catches balls that fly over everyone: a winner for whoever kicked it.
  auto wall = [&](const std::string& name, const char* tag, Vec3 centre, Vec3 size, float shown,
                  Color c) {
    Object& w = s.createObject(name, root);
    w.tag = tag;
    w.setPosition(centre);
    w.meshVisible = false;
    auto* mr = w.addComponent<MeshRenderer>();
    mr->mesh = MeshKind::Box;
    mr->material = &material(name, c);
    // Only the lower band is drawn, so a wall lit up between the camera and the court does
    // not hide the play.
    mr->size = {size.x, shown, size.z};
    mr->offset = {0, shown * 0.5f - size.y * 0.5f, 0};
    boxCollider(w, size, 0.3f);
  };
  const Color boundary = Color::rgb(255, 244, 228);
  const float across = 2 * kHalfWidth + 1;
  const float high = kWallHeight - kLowWall;
  wall("TennisPlayerWall", "PlayerWall", {0, kLowWall * 0.5f, kBackZ - 0.25f},
       {across, kLowWall, 0.5f}, kWallShown, boundary);
  wall("TennisOpponentWall", "OpponentWall", {0, kLowWall * 0.5f, kFrontZ + 0.25f},
       {across, kLowWall, 0.5f}, kWallShown, boundary);
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (kHalfWidth + 0.25f);
    const char* lr = side < 0 ? "Left" : "Right";
    const float userLen = kNetZ - kBackZ, botLen = kFrontZ - kNetZ;
    wall(std::string("TennisPlayerWall") + lr, "PlayerWall",
         {x, kWallHeight * 0.5f, kBackZ + userLen * 0.5f}, {0.5f, kWallHeight, userLen}, kWallShown,
         boundary);
    wall(std::string("TennisOpponentWall") + lr, "OpponentWall",
         {x, kWallHeight * 0.5f, kNetZ + botLen * 0.5f}, {0.5f, kWallHeight, botLen}, kWallShown,
         boundary);
  }
  const Color winner = Color::rgb(255, 214, 64);
  wall("TennisWallBack", "Wall", {0, kLowWall + high * 0.5f, kBackZ - 0.25f}, {across, high, 0.5f},
       0.35f, winner);
  wall("TennisWallFar", "Wall", {0, kLowWall + high * 0.5f, kFrontZ + 0.25f}, {across, high, 0.5f},
       0.35f, winner);
}

// ------------------------------------------------------------------ the characters

Animator& characterAnimator(Object& o) {
  auto* a = o.addComponent<Animator>();
  a->states = {{"idle", Pose::Idle},
               {"forehand", Pose::Forehand},
               {"backhand", Pose::Backhand},
               {"run", Pose::Run}};
  a->defaultState = "idle";
  a->stateLength = 0.55f;
  return *a;
}

void characterLook(Object& o, PlayerData& record, const std::string& kind) {
  auto* model = o.addComponent<CharacterModel>();
  model->skin = record.material;
  wear(*model, sideLook(record.side, record.type), "Tennis" + kind);
  model->number = 0;  // the shirt texture carries the number
}

// The hit zone: a box in front of the feet, from just above the ground to above the head. It
// starts clear of the floor so the physics world does not test the zone against the floor every
// step; the ball's centre never comes that low, so the ball meets the zone as before.
constexpr float kZoneFloorGap = 0.12f;  // beyond the broadphase's padding of both boxes
static_assert(kZoneFloorGap < kBallRadius);
Collider& hitZone(Object& o, float width, float depth, float height, float forward) {
  Collider& c = boxCollider(o, {width, height - kZoneFloorGap, depth}, 0, 0.6f,
                            {0, (height + kZoneFloorGap) * 0.5f, forward});
  c.isTrigger = true;
  return c;
}

struct TennisTuning {
  // The scene's own shot values, played until the level task runs (2 s after set-up).
  Shot topSpin{6, 15};
  Shot flat{5, 16};
  // Hit zones. The user's width is replaced by its level; the opponent's stays.
  float userZoneWidth = 1.3f, userZoneDepth = 1.8f, userZoneHeight = 3.2f, userZoneForward = 0.4f;
  // Zone centres sit `forward` in front of the feet, along the character's facing.
  float botZoneWidth = 1.5f, botZoneDepth = 1.6f, botZoneHeight = 3.2f, botZoneForward = 0.3f;
};

// The parts both characters share, in the order they were always added: poses, look, sound.
Animator& characterParts(Object& o, PlayerData& record, const std::string& look) {
  Animator& anim = characterAnimator(o);
  characterLook(o, record, look);
  o.addComponent<AudioSource>();
  return anim;
}

void shotsFor(Object& o, const TennisTuning& tune) {
  auto* shots = o.addComponent<ShotManager>();
  shots->topSpin = tune.topSpin;
  shots->flat = tune.flat;
}

Object& buildUser(Scene& s, Object* root, int type, GameManager* gm, Joystick* stick, Object* aim,
                  const std::vector<Object*>& targets, Object* ball, const TennisTuning& tune,
                  LandingMarker* marker, KickFlash* flash) {
  PlayerData& record = records().data[0][type];
  Object& o = s.createObject("TennisPlayer" + std::to_string(type), root);
  o.setPosition(kUserStart);
  Animator& anim = characterParts(o, record, "User" + std::to_string(type));
  hitZone(o, tune.userZoneWidth, tune.userZoneDepth, tune.userZoneHeight, tune.userZoneForward);
  shotsFor(o, tune);
  auto* p = o.addComponent<Player>();
  p->animatorPlayer = &anim;
  p->_gM = scorer(gm);
  p->joystick = stick;
  p->aimTarget = aim;
  p->targets = targets;
  p->ball = ball;
  p->minX = -kHalfWidth + kWallGap;
  p->maxX = kHalfWidth - kWallGap;
  p->minZ = kBackZ + kWallGap;
  p->kickFlash = flash;

  // The hit zone's footprint on the floor; the cue sizes it from the zone itself.
  Object& reach = s.createObject("TennisReach" + std::to_string(type), &o);
  auto* look = reach.addComponent<MeshRenderer>();
  look->mesh = MeshKind::Plane;
  look->material = &material("TennisReach" + std::to_string(type), Color(1, 1, 1, 0.25f), true);
  auto* cue = reach.addComponent<ReachCue>();
  cue->player = p;
  cue->ball = ball;
  cue->marker = marker;
  cue->ballRadius = kBallRadius;
  o.setActive(false);  // the level set-up switches on the one in use
  return o;
}

Object& buildBot(Scene& s, Object* root, int type, GameManager* gm,
                 const std::vector<Object*>& targets, Object* ball, const TennisTuning& tune) {
  PlayerData& record = records().data[1][type];
  Object& o = s.createObject("TennisBot" + std::to_string(type), root);
  o.setPosition(kBotStart);
  o.setRotation(Quat::euler(0, 180, 0));  // faces the user
  Animator& anim = characterParts(o, record, "Bot" + std::to_string(type));
  hitZone(o, tune.botZoneWidth, tune.botZoneDepth, tune.botZoneHeight, tune.botZoneForward);
  shotsFor(o, tune);
  auto* b = o.addComponent<Bot>();
  b->_gM = scorer(gm);
  b->animator = &anim;
  b->ball = ball;
  b->targets = targets;
  o.setActive(false);
  return o;
}

// ------------------------------------------------------------------ the joystick

Object& buildJoystick(Scene& s, Object* root) {
  Object& o = s.createObject("TennisJoystick", root);
  auto* layer = o.addComponent<UiLayer>();
  layer->sortOrder = 5;
  Object& baseObj = s.createObject("JoystickBase", &o);
  auto* base = baseObj.addComponent<UiImage>();
  // In the corner, small and faint: the court around the character stays in sight.
  base->rect = {0.015f, 0.74f, 0.16f, 0.24f};
  base->aspect = 1;
  base->color = Color(1, 1, 1, 0.16f);
  base->cornerRadius = 0.5f;
  base->raycastTarget = true;
  Object& knobObj = s.createObject("JoystickKnob", &baseObj);
  auto* knob = knobObj.addComponent<UiImage>();
  knob->rect = {0.3f, 0.3f, 0.4f, 0.4f};
  knob->color = Color(1, 1, 1, 0.6f);
  knob->cornerRadius = 0.5f;
  auto* stick = o.addComponent<Joystick>();
  stick->base = base;
  stick->knob = knob;
  stick->setSpeed(6);
  // The stick keeps the character on the court.
  stick->horizontal.min = -kHalfWidth + 0.4f;
  stick->horizontal.max = kHalfWidth - 0.4f;
  // The whole half, up to its back wall: the camera follows the character back.
  stick->vertical.min = kBackZ + kWallGap;
  return o;
}

}  // namespace

const std::vector<PlayerData*>& tennisRecords(int side) {
  return records().lists[side == 1 ? 1 : 0];
}

Object& buildTennisSet(Scene& scene, GameManager* gm) {
  const TennisTuning tune;
  Object& root = scene.createObject("TennisSet");

  buildCourt(scene, &root);
  Crowd& crowd = buildArena(scene, &root);

  // The ball: bouncy, kicked by setting its velocity, put back by its own reset.
  Object& ballObj = scene.createObject("TennisBall", &root);
  ballObj.tag = "Ball";
  ballObj.setPosition(kServeSpot);
  ballBody(ballObj, {kBallRadius, 0.45f, 0.4f, 0.72f, 0.25f},
           &texturedMaterial("TennisBall", menu::tennisBallTexture()));
  ballObj.getComponent<MeshRenderer>()->castShadow = true;
  ballObj.addComponent<AudioSource>();
  auto* ball = ballObj.addComponent<Ball>();
  ball->_gM = scorer(gm);
  ball->BallHitGround = AudioClips::get("bounce");

  Object& camObj = scene.createObject("TennisCamera", &root);
  // Behind the user and high enough to see the whole width of the court around the character
  // (the stick sits in a corner below the near sidelines), looking down the court. It follows
  // the user back to the back wall.
  camObj.setPosition({0, 11, kUserStart.z - 14});
  camObj.lookAt({0, 0, kUserStart.z + 8});
  auto* courtCam = camObj.addComponent<CourtCamera>();
  courtCam->behind = 14;
  courtCam->lookAhead = 22;
  // A ball that gets past the user stays on screen until it meets the back wall.
  courtCam->ball = &ballObj;
  courtCam->ballBehind = 12;
  courtCam->rate = 6;
  courtCam->watchBelowZ = Player::kHalfCourtZ;
  auto* cam = camObj.addComponent<Camera>();
  cam->fieldOfView = 46;
  cam->depth = 1;
  cam->background = Color::rgb(120, 180, 235);

  // Where the user's kicks go: the aim point while progress is low, then the target points.
  // Both lie short, just past the net, so a kick from the side of the court crosses it and
  // the slower opponents cannot follow; the fast ones can.
  Object& aim =
      meshObject(scene, &root, "TennisAimTarget", MeshKind::Cylinder, {0, 0.02f, 4},
                 {1.1f, 0.02f, 1.1f}, &material("TennisAim", Color(1, 0.85f, 0.1f, 0.55f)));
  std::vector<Object*> userTargets;
  for (Vec3 p :
       {Vec3{-3, 0, 5}, Vec3{3, 0, 5}, Vec3{-1.5f, 0, 8}, Vec3{1.5f, 0, 8}, Vec3{0, 0, 6}}) {
    Object& t = scene.createObject("TennisUserTarget", &root);
    t.setPosition(p);
    userTargets.push_back(&t);
  }
  // Where the opponent's kicks go, on the user's half: wide enough that the user has to run.
  std::vector<Object*> botTargets;
  for (Vec3 p : {Vec3{-4.5f, 0, -12}, Vec3{4.5f, 0, -12}, Vec3{-2, 0, -14}, Vec3{2, 0, -14},
                 Vec3{0, 0, -11}}) {
    Object& t = scene.createObject("TennisBotTarget", &root);
    t.setPosition(p);
    botTargets.push_back(&t);
  }

  Object& stickObj = buildJoystick(scene, &root);
  auto* stick = stickObj.getComponent<Joystick>();

  // Where the ball will come down on the user's half.
  Object& markObj =
      meshObject(scene, &root, "TennisLandingMarker", MeshKind::Cylinder, {0, 0.02f, -15},
                 {1, 0.015f, 1}, &material("TennisLandingMarker", Color::white(), true));
  markObj.meshVisible = false;
  auto* marker = markObj.addComponent<LandingMarker>();
  marker->ball = &ballObj;
  marker->ballRadius = kBallRadius;
  marker->minX = -kHalfWidth;
  marker->maxX = kHalfWidth;
  marker->minZ = kBackZ;
  marker->maxZ = kNetZ;
  marker->reachTop = tune.userZoneHeight;
  marker->away = Color(1, 0.93f, 0.25f, 0.8f);
  marker->inReach = Color(0.3f, 1, 0.35f, 0.85f);
  marker->size = 0.9f;

  Object& flashObj = meshObject(scene, &root, "TennisKickFlash", MeshKind::Sphere, {0, 1, -15},
                                {1, 1, 1}, &material("TennisKickFlash", Color::white(), true));
  auto* flash = flashObj.addComponent<KickFlash>();
  flashObj.getComponent<MeshRenderer>()->material->unlit = true;

  std::vector<Object*> users, bots;
  std::vector<Player*> userPlayers;
  for (int type = 0; type < kCharacterTypes; ++type) {
    users.push_back(&buildUser(scene, &root, type, gm, stick, &aim, userTargets, &ballObj, tune,
                               marker, flash));
    userPlayers.push_back(users.back()->getComponent<Player>());
    bots.push_back(&buildBot(scene, &root, type, gm, botTargets, &ballObj, tune));
  }
  ball->servers = userPlayers;
  marker->players = userPlayers;
  courtCam->follow = users;

  if (gm) {
    auto* cheer = crowd.object().addComponent<PointCheer>();
    cheer->crowd = &crowd;
    cheer->points = &gm->tennis.playerScore;
    gm->tennis.TennisGameObjs.push_back(&root);
    gm->tennis.ball = ball;
    gm->tennis.Players = users;
    gm->tennis.Bots = bots;
    gm->joystick = &stickObj;
    gm->playerData = records().lists[0];
    gm->enemyData = records().lists[1];
    // The kick and point sounds, unless the match scene brought its own.
    if (!gm->tennis.hitEase) gm->tennis.hitEase = AudioClips::get("kickSoft");
    if (!gm->tennis.hitHard) gm->tennis.hitHard = AudioClips::get("kickHard");
    if (!gm->tennis.HitOnlySound) gm->tennis.HitOnlySound = AudioClips::get("tap");
    if (!gm->tennis.rightSound) gm->tennis.rightSound = AudioClips::get("right");
    if (!gm->tennis.wrongSound) gm->tennis.wrongSound = AudioClips::get("wrong");
  }

  root.setActive(false);
  return root;
}

}  // namespace zd::content
