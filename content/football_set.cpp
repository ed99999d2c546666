/*
 * Builds the football part of a match as one object tree under "FootballSet": pitch, stands, goal,
 * tagged volumes, figures, ball, cameras and the components that run a shot. Small builders create
 * the scenery and hand back pointers, and buildFootballSet then joins ball, keeper, detection,
 * cameras and turn control by those pointers, so a piece must exist before another can refer to
 * it. The goal line at z = 0 is the shared origin, and the constants below feed both the drawn
 * meshes and the colliders, which keeps what is seen and what is hit together. When a GameManager
 * is given it receives the handles it works with. The tree is returned inactive.
 */
#include "content/football_set.h"

#include <string>
#include <vector>

#include "content/build_helpers.h"
#include "content/kits.h"
#include "content/menu_style.h"
#include "content/stands.h"
#include "game/football/aim_marker.h"
#include "game/football/goal_cheer.h"
#include "game/football/ground_tap.h"
#include "game/football/kick_rules.h"
#include "game/football/shoot.h"
#include "game/football/shot_sound.h"
#include "game/football/triggerpannel.h"
#include "game/football/triggerplayer.h"
#include "game/match/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/kick/camera_manager.h"
#include "platform/kick/camera_switch.h"
#include "platform/kick/computer_shooter.h"
#include "platform/kick/computer_shot_driver.h"
#include "platform/kick/free_kick_wall.h"
#include "platform/kick/goal_detection.h"
#include "platform/kick/goal_success_mark.h"
#include "platform/kick/goalkeeper.h"
#include "platform/kick/keeper_control.h"
#include "platform/kick/slow_motion.h"
#include "platform/kick/turn_controller.h"
#include "platform/physics/physics.h"
#include "platform/render/assets.h"
#include "platform/render/character_model.h"
#include "platform/render/crowd.h"
#include "platform/render/framing.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/procedural.h"

namespace zd::content {

namespace {

// The goal stands at the origin, its line along x at z = 0, the pitch towards -z.
constexpr float kGoalHalfWidth = 3.66f;  // post centres
// Shared by the drawn posts, their colliders and the detection markers: 3.66 - 0.06 = 3.60 is the
// inner face of a post, so the open mouth is 7.20 wide.
constexpr float kPostRadius = 0.06f;
constexpr float kBarHeight = 2.44f;
constexpr float kNetDepth = 2.0f;
// The height equals kBallRadius, so the ball just rests on the ground, whose top is y = 0. Change
// the two together.
constexpr Vec3 kSpot{0, 0.16f, -24};
constexpr float kBallRadius = 0.16f;
constexpr float kKeeperZ = -0.5f;
// The finger steers the ball until it is this close to the line.
constexpr float kControlLine = 5.0f;
// Side volumes for the keeper's steps lie under the pitch, where the ball never goes: only the
// aim marker's sensor reaches them.
constexpr float kSensorDepth = -3.0f;

// An invisible tagged trigger box between two corners.
Object& volume(Scene& s, Object* parent, const std::string& name, const char* tag, Vec3 lo,
               Vec3 hi) {
  Object& o = s.createObject(name, parent);
  o.tag = tag;
  // The box is centred between the corners and sized by their difference, so lo must be the
  // smaller corner on each axis. KeeperMoveLeft, from {1.2, -3.5, -2} to {8, -2.5, 2}, gets centre
  // {4.6, -3, 0} and size {6.8, 1, 4}.
  o.setPosition((lo + hi) * 0.5f);
  boxCollider(o, hi - lo).isTrigger = true;
  return o;
}

// ------------------------------------------------------------------ pitch and stadium

void buildPitch(Scene& s, Object* root) {
  Texture& grass = Assets::texture("FootballGrass", [=](Texture& tex) {
    procedural::grass(tex, Color::rgb(96, 170, 72), Color::rgb(74, 146, 56), 12, 512, 11);
  });
  // Seen from the spot it is magnified almost everywhere; far off its grain is noise anyway.
  grass.softwareMipmaps = false;
  Object& pitch = meshObject(s, root, "FootballPitch", MeshKind::Plane, {0, 0, -20}, {80, 1, 90},
                             &texturedMaterial("FootballPitch", grass));
  // The stripes run across the pitch, as mown from touchline to touchline.
  pitch.getComponent<MeshRenderer>()->uvScale = {1, 1.5f};

  // The ground the ball bounces on: a thick slab whose top is y = 0.
  Object& ground = s.createObject("FootballGround", root);
  ground.tag = "Ground";
  ground.setPosition({0, -0.5f, -20});
  boxCollider(ground, {80, 1, 90}, 0.45f, 0.5f);

  Material& line = material("FootballLine", Color::rgb(246, 246, 240));
  // A painted line between two points, given in either order; their heights are ignored. The
  // direction with no extent is widened to 0.12: SixYardLeft becomes 0.12 by 5.5, centred at z =
  // -2.75. At 0.01 thick and centred at 0.006, it spans 0.001 to 0.011 and so clears the pitch
  // plane at y = 0.
  auto stripe = [&](const std::string& name, Vec3 a, Vec3 b) {
    Vec3 c = (a + b) * 0.5f;
    Vec3 size{std::max(0.12f, std::fabs(b.x - a.x)), 0.01f, std::max(0.12f, std::fabs(b.z - a.z))};
    meshObject(s, root, name, MeshKind::Box, {c.x, 0.006f, c.z}, size, &line);
  };
  stripe("GoalLine", {-30, 0, 0}, {30, 0, 0});
  stripe("SixYardLeft", {-9.16f, 0, 0}, {-9.16f, 0, -5.5f});
  stripe("SixYardRight", {9.16f, 0, 0}, {9.16f, 0, -5.5f});
  stripe("SixYardFront", {-9.16f, 0, -5.5f}, {9.16f, 0, -5.5f});
  stripe("BoxLeft", {-20.16f, 0, 0}, {-20.16f, 0, -16.5f});
  stripe("BoxRight", {20.16f, 0, 0}, {20.16f, 0, -16.5f});
  stripe("BoxFront", {-20.16f, 0, -16.5f}, {20.16f, 0, -16.5f});
  meshObject(s, root, "PenaltyMark", MeshKind::Cylinder, {0, 0.006f, -11}, {0.25f, 0.01f, 0.25f},
             &line);
  // One millimetre higher than the painted lines, which puts its top at 0.012, just under the
  // ball's shadow disc, whose underside is at 0.0125.
  meshObject(s, root, "BallSpot", MeshKind::Cylinder, {kSpot.x, 0.007f, kSpot.z},
             {0.45f, 0.01f, 0.45f}, &line);

  // Boards behind the goal ("grill") and stands above them, for a ground to look at.
  Texture& boards = Assets::texture("FootballBoards", [=](Texture& tex) {
    procedural::stripes(tex, Color::rgb(20, 90, 200), Color::rgb(250, 200, 40), 10);
  });
  Object& grill = meshObject(s, root, "AdBoards", MeshKind::Box, {0, 0.5f, 7}, {44, 1, 0.2f},
                             &texturedMaterial("FootballBoards", boards));
  grill.getComponent<MeshRenderer>()->uvScale = {4, 1};
  grill.tag = "grill";
  // The collider matches the drawn board, so a ball that gets past the goal bounces off it where
  // it is seen to.
  boxCollider(grill, {44, 1, 0.2f}, 0.3f);

  // Drawn only, without a collider, unlike the board behind the goal.
  meshObject(s, root, "FarBoards", MeshKind::Box, {0, 0.5f, -55}, {44, 1, 0.2f},
             &texturedMaterial("FootballBoards", boards))
      .getComponent<MeshRenderer>()
      ->uvScale = {4, 1};
  // Boards along the touchlines: drawn only, far outside any shot.
  for (float x : {-33.0f, 33.0f})
    meshObject(s, root, "SideBoards", MeshKind::Box, {x, 0.5f, -24}, {0.2f, 1, 58},
               &texturedMaterial("FootballBoards", boards))
        .getComponent<MeshRenderer>()
        ->uvScale = {5, 1};
}

// The ground around the pitch: four stands full of people, and floodlights at the corners.
Crowd& buildStadium(Scene& s, Object* root) {
  Object& o = s.createObject("Stadium", root);
  auto* crowd = o.addComponent<Crowd>();
  crowd->seed = 17;
  o.addComponent<GoalCheer>()->crowd = crowd;
  crowd->shirts = {Color::rgb(30, 110, 220), Color::rgb(30, 110, 220), Color::rgb(250, 250, 250),
                   Color::rgb(250, 200, 40), Color::rgb(230, 60, 40),  Color::rgb(40, 170, 90),
                   Color::rgb(255, 140, 30), Color::rgb(90, 200, 255), Color::rgb(200, 60, 160)};
  StandLook look{&material("FootballStandSteps", Color::rgb(150, 160, 182)),
                 &material("FootballStandWall", Color::rgb(84, 108, 160)),
                 &material("FootballStandRoof", Color::rgb(232, 236, 244))};
  StandSpec behind;  // behind the goal, the one the kicker looks at
  behind.front = {0, 0, 9.5f};
  behind.facing = 180;
  behind.length = 74;
  behind.rows = 12;
  // The front row above the crossbar as the kicker sees it: the goal stands out against a
  // plain wall, not against faces.
  behind.firstSeat = 2.7f;
  stand(s, &o, "GoalStand", behind, look, *crowd);
  // Copied from the goal stand, so the length of 74 carries over; a change to that one reaches
  // this stand too unless it is set again here.
  StandSpec far = behind;  // behind the kicker, the keeper's view
  far.front = {0, 0, -57.5f};
  far.facing = 0;
  far.rows = 12;
  far.firstSeat = 1.2f;
  stand(s, &o, "FarStand", far, look, *crowd);
  for (float side : {-1.0f, 1.0f}) {
    StandSpec along;
    along.front = {side * 36.5f, 0, -24};
    // A yaw of 90 looks along +x and -90 along -x, so the stand at x = -36.5 and the one at x =
    // 36.5 both face the pitch.
    along.facing = side < 0 ? 90 : -90;
    along.length = 62;
    along.rows = 10;
    stand(s, &o, side < 0 ? "LeftStand" : "RightStand", along, look, *crowd);
  }
  cornerFloodlights(s, &o, "Floodlight", "Football", 43, 16, -64, 30, {0, 0, -20});
  return *crowd;
}

// ------------------------------------------------------------------ the goal

struct GoalParts {
  // These pointers hold bare marker objects whose positions are measured against, not the drawn
  // posts and bar; those go into the two lists below.
  Object* leftPost = nullptr;
  Object* rightPost = nullptr;
  Object* bar = nullptr;
  Object* line = nullptr;
  Object* back = nullptr;
  std::vector<Object*> frame;  // posts and bar: their touch is a post touch
  std::vector<Object*> shown;  // what level 17 hides
};

GoalParts buildGoal(Scene& s, Object* root) {
  GoalParts g;
  Object& goal = s.createObject("Goal", root);
  Material& white = material("FootballPost", Color::rgb(250, 250, 250));

  auto post = [&](const std::string& name, float x) -> Object& {
    Object& o = meshObject(s, &goal, name, MeshKind::Cylinder, {x, kBarHeight * 0.5f, 0},
                           {2 * kPostRadius, kBarHeight, 2 * kPostRadius}, &white);
    o.tag = "Post";
    auto* c = o.addComponent<Collider>();
    c->shape = ColliderShape::Capsule;
    c->radius = kPostRadius;
    // One radius longer at each end than the drawn post, 2.44 + 0.12 = 2.56, so the rounded caps
    // do not shorten the straight side the ball hits.
    c->height = kBarHeight + 2 * kPostRadius;
    c->material.bounciness = 0.5f;
    return o;
  };
  // Left and right are the kicker's, who looks along +z: left is -x. The keeper faces the other
  // way, so its left is +x.
  Object& left = post("GoalPostLeft", -kGoalHalfWidth);
  Object& right = post("GoalPostRight", kGoalHalfWidth);
  Object& bar =
      meshObject(s, &goal, "GoalBar", MeshKind::Box, {0, kBarHeight, 0},
                 {2 * kGoalHalfWidth + 2 * kPostRadius, 2 * kPostRadius, 2 * kPostRadius}, &white);
  bar.tag = "Post";
  // Only 7.32 wide where the mesh is 7.44: the box ends at the post centres, and the post capsules
  // cover the corners.
  boxCollider(bar, {2 * kGoalHalfWidth, 2 * kPostRadius, 2 * kPostRadius}, 0.5f);
  g.frame = {&left, &right, &bar};

  // The net: see-through meshes with solid "Net" faces behind them.
  Texture& netTex = Assets::texture("FootballNet", [=](Texture& tex) {
    procedural::net(tex, Color(0.95f, 0.95f, 0.95f, 0.7f), 10, 0.08f);
  });
  Material& netMat = texturedMaterial("FootballNet", netTex, Color::white(), true);
  auto net = [&](const std::string& name, Vec3 pos, Vec3 size, Vec2 uv) -> Object& {
    Object& o = meshObject(s, &goal, name, MeshKind::Box, pos, size, &netMat);
    o.getComponent<MeshRenderer>()->uvScale = uv;
    o.tag = "Net";
    // Almost no bounce and high friction, so a ball that reaches the net loses its speed there
    // instead of springing back out.
    boxCollider(o, size, 0.05f, 0.9f);
    return o;
  };
  const float w = 2 * kGoalHalfWidth;
  // The centre is pushed back by half the thickness, so the front face lies exactly at kNetDepth
  // and the box spans z = 2.0 to 2.1. The extra 0.2 of width laps it over the side nets and leaves
  // no slit at the corners.
  Object& back = net("GoalNetBack", {0, kBarHeight * 0.5f, kNetDepth + 0.05f},
                     {w + 0.2f, kBarHeight, 0.1f}, {6, 2});
  Object& top = net("GoalNetTop", {0, kBarHeight + 0.05f, kNetDepth * 0.5f + 0.05f},
                    {w + 0.2f, 0.1f, kNetDepth + 0.1f}, {6, 2});
  Object& sideL = net("GoalNetLeft", {-kGoalHalfWidth - 0.1f, kBarHeight * 0.5f, kNetDepth * 0.5f},
                      {0.1f, kBarHeight, kNetDepth}, {2, 2});
  Object& sideR = net("GoalNetRight", {kGoalHalfWidth + 0.1f, kBarHeight * 0.5f, kNetDepth * 0.5f},
                      {0.1f, kBarHeight, kNetDepth}, {2, 2});
  // Only the drawn pieces are listed. The markers are separate objects, so hiding these leaves the
  // positions used by the detection and the keeper in place.
  g.shown = {&left, &right, &bar, &back, &top, &sideL, &sideR};
  // The keeper's view stands inside the goal: its nets would cover the picture with their grid.
  auto* inside = goal.addComponent<HideFromInside>();
  inside->parts = {&back, &top, &sideL, &sideR};
  // The box must contain the BackView camera, which stands at {0, 2.1, 1.8}: below the bar at 2.44
  // and in front of the net at 2.0. A view moved further back than 2.0 would fall outside it.
  inside->min = {-kGoalHalfWidth, 0, 0};
  inside->max = {kGoalHalfWidth, kBarHeight, kNetDepth};

  // Markers for the goal detection: inner faces of the posts, underside of the bar.
  auto marker = [&](const std::string& name, Vec3 p) -> Object* {
    Object& o = s.createObject(name, &goal);
    o.setPosition(p);
    return &o;
  };
  // With the post radius taken off, the markers stand at x = -3.60 and 3.60 and the bar's at y =
  // 2.38.
  g.leftPost = marker("MarkLeftPost", {-kGoalHalfWidth + kPostRadius, 0, 0});
  g.rightPost = marker("MarkRightPost", {kGoalHalfWidth - kPostRadius, 0, 0});
  g.bar = marker("MarkBar", {0, kBarHeight - kPostRadius, 0});
  g.line = marker("MarkGoalLine", {0, 0, 0});
  g.back = marker("MarkNetBack", {0, 0, kNetDepth});
  return g;
}

// The tagged volumes the goal-area rules read.
void buildVolumes(Scene& s, Object* root) {
  Object& v = s.createObject("GoalAreaVolumes", root);
  const float in = kGoalHalfWidth - kPostRadius;
  // 3.78, a little beyond the post's outer face at 3.72. The post itself, from 3.60 to 3.72, lies
  // in neither the goal volume nor the far-side ones.
  const float out = kGoalHalfWidth + 0.12f;
  // Begins 0.1 behind the line, so the front of the ball must be that far over before it touches
  // the volume.
  volume(s, &v, "GoalVolume", "goal", {-in, 0, 0.1f}, {in, kBarHeight - kPostRadius, kNetDepth});
  // Everything beyond the line outside the goal belongs to the far side.
  volume(s, &v, "OppSideLeft", "oppside", {-40, -1, 0.1f}, {-out, 30, 30});
  volume(s, &v, "OppSideRight", "oppside", {out, -1, 0.1f}, {40, 30, 30});
  volume(s, &v, "OppSideOver", "oppside", {-out, kBarHeight + 0.14f, 0.1f}, {out, 30, 30});
  // The net's back face is at 2.10 and this starts at 2.12; the volume above starts at 2.58, over
  // the top net's 2.54. These gaps keep a ball lying inside the net from touching the far side as
  // well as the goal.
  volume(s, &v, "OppSideBehind", "oppside", {-out, -1, kNetDepth + 0.12f}, {out, 30, 30});
  // A ball that comes back towards the kicker or runs far wide ends on the user's side.
  volume(s, &v, "PlayerSideBack", "playerside", {-40, -1, -60}, {40, 30, -26.5f});
  // The side volumes start at z = -26.5, where the back one ends, and run to 0.1, where the
  // far-side ones begin, so a wide ball finds no gap along the way. The spot at z = -24 is 2.5
  // clear of the back volume.
  volume(s, &v, "PlayerSideLeft", "playerside", {-40, -1, -26.5f}, {-16, 30, 0.1f});
  volume(s, &v, "PlayerSideRight", "playerside", {16, -1, -26.5f}, {40, 30, 0.1f});
  // The keeper's side volumes (its left is +x), under the pitch with the aim sensor.
  volume(s, &v, "KeeperMoveLeft", "move left", {1.2f, kSensorDepth - 0.5f, -2},
         {8, kSensorDepth + 0.5f, 2});
  // The strip between x = -1.2 and 1.2 belongs to neither side, so an aim near the middle calls
  // for no step. The sensor is 0.2 wide and touches a volume once its centre is 1.1 from the
  // middle.
  volume(s, &v, "KeeperMoveRight", "move right", {-8, kSensorDepth - 0.5f, -2},
         {-1.2f, kSensorDepth + 0.5f, 2});
}

// The marks that flash where a goal went in: top, left, right, centre, the corners.
GoalSuccessMark* buildSuccessMarks(Scene& s, Object* root) {
  Object& o = s.createObject("GoalSuccessMarks", root);
  auto* marks = o.addComponent<GoalSuccessMark>();
  Material& glow = material("FootballGoalMark", Color(1, 0.86f, 0.2f, 0.55f));
  glow.unlit = true;
  const float w = 2 * kGoalHalfWidth, h = kBarHeight;
  struct Zone {
    const char* name;
    // Shares of the goal mouth: u runs from the left post to the right, v from the ground to the
    // bar. The six zones tile the whole mouth without overlap.
    float u0, u1, v0, v1;
  } zones[] = {{"MarkTop", 0.3f, 0.7f, 0.62f, 1},     {"MarkLeft", 0, 0.3f, 0, 0.62f},
               {"MarkRight", 0.7f, 1, 0, 0.62f},      {"MarkCentre", 0.3f, 0.7f, 0, 0.62f},
               {"MarkLeftCorner", 0, 0.3f, 0.62f, 1}, {"MarkRightCorner", 0.7f, 1, 0.62f, 1}};
  std::vector<Object*> list(6, nullptr);
  // The list slot for each entry of zones, in the same order, so the two tables must be edited
  // together. The values must be distinct and below 6, the size of the list, or a slot stays null
  // or the write lands outside it.
  const int order[] = {kAreaTop,    kAreaLeft,       kAreaRight,
                       kAreaCentre, kAreaLeftCorner, kAreaRightCorner};
  for (int i = 0; i < 6; ++i) {
    const Zone& z = zones[i];
    // MarkLeft covers u 0 to 0.3 and v 0 to 0.62, so its centre is x = -3.66 + 7.32 * 0.15 =
    // -2.562 and y = 2.44 * 0.31 = 0.756. The factor 0.96 on the size below leaves a thin gap
    // between neighbours.
    Vec3 c{-kGoalHalfWidth + w * (z.u0 + z.u1) * 0.5f, h * (z.v0 + z.v1) * 0.5f, 0.3f};
    Object& m = meshObject(s, &o, z.name, MeshKind::Box, c,
                           {w * (z.u1 - z.u0) * 0.96f, h * (z.v1 - z.v0) * 0.96f, 0.02f}, &glow);
    m.setActive(false);
    list[order[i]] = &m;
  }
  marks->marks = list;
  Object& post =
      meshObject(s, &o, "MarkPostTouch", MeshKind::Sphere, {0, 1, 0}, {0.7f, 0.7f, 0.7f}, &glow);
  post.setActive(false);
  marks->postMark = &post;
  return marks;
}

// ------------------------------------------------------------------ people

Animator& kickerAnimator(Object& o) {
  auto* a = o.addComponent<Animator>();
  a->states = {{"idle", Pose::Idle}, {"kick", Pose::Kick}, {"run", Pose::Run}};
  // Ties the flag "go" to the state "kick", which must be one of the names listed above.
  a->boolStates = {{"go", "kick"}};
  a->defaultState = "idle";
  a->stateLength = 0.6f;
  return *a;
}

void dress(CharacterModel& m, Material* kit, const std::string& kind, const FigureLook& look) {
  // The kit material is kept by pointer, so a later change to its texture shows on the figure. The
  // kind goes into the name passed on, as in "FootballKicker", to tell the figures' materials
  // apart.
  m.skin = kit;
  wear(m, look, "Football" + kind);
}

// Outfit textures 0..4: the kits the rows put on the keeper (chmat) and the kicker (shootermat).
std::vector<Texture*> outfits() {
  // The position in this list is the outfit's number. The figures below take entries 1 and 2 as
  // their first shirts, so there must be at least three.
  std::vector<Texture*> list;
  for (int i = 0; i < kFootballOutfits; ++i) list.push_back(&footballOutfit(i));
  return list;
}

}  // namespace

// gm may be null: the set is then built whole, but nothing is handed to a manager and the ground
// tap gets no condition of its own.
Object& buildFootballSet(Scene& scene, GameManager* gm) {
  Object& root = scene.createObject("FootballSet");
  std::vector<Texture*> shirts = outfits();

  buildPitch(scene, &root);
  buildStadium(scene, &root);
  GoalParts goal = buildGoal(scene, &root);
  buildVolumes(scene, &root);
  GoalSuccessMark* successMark = buildSuccessMarks(scene, &root);

  // Camera and its two views.
  Object& camObj = scene.createObject("FootballCamera", &root);
  auto* cam = camObj.addComponent<Camera>();
  cam->fieldOfView = 32;
  cam->depth = 1;
  cam->background = Color::rgb(118, 176, 232);
  Object& front = scene.createObject("FrontView", &root);
  front.setPosition({0, 3.0f, -31.5f});
  front.lookAt({0, 0.4f, -11});
  Object& back = scene.createObject("BackView", &root);
  // From inside the goal, over the keeper's shoulders.
  back.setPosition({0, 2.1f, 1.8f});
  back.lookAt({0, 0.7f, -14});

  // The shot frame at the origin and the ball in it.
  Object& frame = scene.createObject("ShotFrame", &root);
  Object& ballObj = scene.createObject("Ball", &frame);
  ballObj.tag = "Ball";
  ballObj.setPosition(kSpot);
  // The spec is filled by position: radius, mass, angular drag, bounce, friction. Reordering the
  // fields of BallSpec would silently change the ball.
  Rigidbody* rb = &ballBody(ballObj, {kBallRadius, 0.43f, 0.3f, 0.55f, 0.4f},
                            &texturedMaterial("FootballBall", menu::footballTexture()));
  auto* trail = ballObj.addComponent<Trail>();
  // A trail of zero duration shows nothing at the start; the shooter gets the trail as its effect
  // further down.
  trail->time = 0;
  trail->width = 0.2f;
  trail->color = Color(1, 1, 1, 0.55f);
  auto* ballSound = ballObj.addComponent<AudioSource>();
  auto* shotSound = ballObj.addComponent<ShotSound>();
  shotSound->source = ballSound;
  shotSound->clip = AudioClips::get("kickHard");

  // A child of the root and not of the ball, so it does not roll with it; the shooter gets both
  // and can place one under the other.
  Object& shadow =
      meshObject(scene, &root, "BallShadow", MeshKind::Cylinder, {kSpot.x, 0.015f, kSpot.z},
                 {0.36f, 0.005f, 0.36f}, &material("FootballShadow", Color(0, 0, 0, 0.35f)));

  Object& aim =
      meshObject(scene, &root, "AimMarker", MeshKind::Cylinder, {0, 0.02f, -0.9f},
                 {0.7f, 0.01f, 0.7f}, &material("FootballAim", Color(1, 0.85f, 0.1f, 0.6f)));
  Object& sensor = scene.createObject("AimSensor", &aim);
  // The marker lies at y = 0.02, so this offset puts the sensor at exactly -3, the middle height
  // of the keeper's side volumes. As a child it follows the marker sideways.
  sensor.setLocalPosition({0, kSensorDepth - 0.02f, 0});
  boxCollider(sensor, {0.2f, 0.2f, 0.2f});
  sensor.addComponent<Rigidbody>()->isKinematic = true;

  // The kicker behind the ball, a little to its left.
  Object& kicker = scene.createObject("Shooter", &root);
  kicker.setPosition({-0.75f, 0, kSpot.z - 1.1f});
  // Figures face +z unturned; 28 degrees swings this one towards the ball, which lies 0.75 to its
  // right and 1.1 ahead.
  kicker.setRotation(Quat::euler(0, 28, 0));
  Animator& kickAnim = kickerAnimator(kicker);
  Material& shooterMat = Assets::material("FootballShooterShirt");
  // Taken straight from the registry, not through the material helper, which would reset it on
  // each build. The default shirt is set only when there is none, so an outfit already chosen
  // survives a rebuild.
  if (!shooterMat.mainTexture) shooterMat.mainTexture = shirts[1];
  auto* kickerLook = kicker.addComponent<CharacterModel>();
  dress(*kickerLook, &shooterMat, "Kicker", content::kickerLook());
  kickerLook->number = 0;  // the shirt texture carries the number

  // The keeper on its line, facing the kicker.
  Object& keeper = scene.createObject("Goalkeeper", &root);
  keeper.tag = "Player";
  keeper.setPosition({0, 0, kKeeperZ});
  keeper.setRotation(Quat::euler(0, 180, 0));
  auto* keeperAnim = keeper.addComponent<Animator>();
  keeperAnim->states = {
      {"idle", Pose::Idle}, {"dive_left", Pose::DiveLeft}, {"dive_right", Pose::DiveRight}};
  keeperAnim->defaultState = "idle";
  keeperAnim->stateLength = 1.2f;
  Material& keeperMat = Assets::material("FootballKeeperShirt");
  if (!keeperMat.mainTexture) keeperMat.mainTexture = shirts[2];
  auto* keeperLook = keeper.addComponent<CharacterModel>();
  dress(*keeperLook, &keeperMat, "Keeper", content::keeperLook());
  keeperLook->gloves = &material("FootballGloves", Color::rgb(60, 230, 90));
  keeperLook->number = 0;  // the shirt texture carries the number
  keeperLook->height = 1.88f;
  auto* keeperCol = keeper.addComponent<Collider>();
  keeperCol->shape = ColliderShape::Capsule;
  keeperCol->radius = 0.36f;
  // Taller than the drawn figure's 1.88, so the keeper also stops balls a little above its head.
  keeperCol->height = 2.15f;
  keeperCol->center = {0, 1.08f, 0};
  keeperCol->material.bounciness = 0.3f;
  // Kinematic: code moves the keeper, and the ball bounces off without pushing it.
  keeper.addComponent<Rigidbody>()->isKinematic = true;
  auto* keeperControl = keeper.addComponent<KeeperControl>();
  auto* goalkeeper = keeper.addComponent<Goalkeeper>();
  auto* keeperPanel = keeper.addComponent<GoalkeeperPanel>();
  auto* controlPanel = keeper.addComponent<KeeperControlPanel>();
  (void)keeperPanel;
  // The control and the goalkeeper point at each other, so both components are added before either
  // is wired.
  keeperControl->keeper = &keeper;
  keeperControl->goalkeeper = goalkeeper;
  keeperControl->stepSize = 0.5f;
  controlPanel->control = keeperControl;
  goalkeeper->ball = rb;
  goalkeeper->control = keeperControl;
  goalkeeper->animator = keeperAnim;
  goalkeeper->goalLine = goal.line;
  goalkeeper->leftPost = goal.leftPost;
  goalkeeper->rightPost = goal.rightPost;

  // The toolkit pieces.
  Object& kit = scene.createObject("PenaltyKit", &root);
  auto* cameras = kit.addComponent<CameraManager>();
  cameras->mainCamera = cam;
  cameras->frontView = &front;
  cameras->backView = &back;
  // The same angle the camera was created with; keep the two equal, or the picture would change
  // its zoom when the front view is next applied.
  cameras->frontFieldOfView = 32;
  cameras->backFieldOfView = 52;
  cameras->ball = rb;
  // Starts the camera in the front view, so the first picture is right before any switch of views.
  camObj.setPosition(front.position());
  camObj.setRotation(front.rotation());

  auto* detection = kit.addComponent<GoalDetection>();
  detection->leftPost = goal.leftPost;
  detection->rightPost = goal.rightPost;
  detection->bar = goal.bar;
  detection->goalLine = goal.line;
  detection->netBack = goal.back;
  // The drawn posts and bar, which carry the colliders, whereas the fields above take the bare
  // markers.
  detection->frameParts = goal.frame;
  detection->ball = rb;
  detection->successMark = successMark;

  auto* slow = kit.addComponent<SlowMotion>();
  slow->ball = rb;
  slow->goalLine = goal.line;

  auto* wall = kit.addComponent<FreeKickWall>();
  for (int i = 0; i < 4; ++i) {
    Object& p = scene.createObject("WallPlayer" + std::to_string(i), &root);
    auto* m = p.addComponent<CharacterModel>();
    // The same material name on each pass, so the four players share one material.
    dress(*m, &texturedMaterial("FootballWallShirt", wallKit()), "Wall", sideLook(0, 0));
    auto* c = p.addComponent<Collider>();
    c->shape = ColliderShape::Capsule;
    c->radius = 0.3f;
    c->height = 1.8f;
    c->center = {0, 0.9f, 0};
    p.tag = "Obstacle";
    // The wall starts hidden, in keeping with wallKick being false below.
    p.setActive(false);
    wall->players.push_back(&p);
  }

  Object& switchObj = scene.createObject("CameraChanger", &root);
  auto* camSwitch = switchObj.addComponent<CameraSwitch>();
  camSwitch->manager = cameras;

  // The ball's behaviours: the computer shooter (the swipe shooter underneath) and the rules.
  auto* shooter = ballObj.addComponent<ComputerShooter<Shoot>>();
  shooter->Shootterr = &kickAnim;
  shooter->_ballControlLimit = kControlLine;
  shooter->_goalKeeper = &keeper;
  shooter->_ballTarget = &aim;
  shooter->_ball = rb;
  shooter->_ballShadow = &shadow;
  shooter->_effect = trail;
  shooter->_enableTouch = true;
  shooter->_isInTutorial = false;
  shooter->keeperControl = keeperControl;
  shooter->goal = detection;

  auto* turns = kit.addComponent<TurnController>();
  turns->shooter = shooter;
  turns->slowMotion = slow;
  turns->keeperControl = keeperControl;
  turns->goalkeeper = goalkeeper;
  turns->goalDetection = detection;
  turns->wall = wall;
  turns->cameraManager = cameras;
  turns->wallKick = false;
  turns->wallTarget = {0, 0, 0};

  auto* pannel = ballObj.addComponent<triggerpannel>();
  pannel->turnController = turns;

  auto* aimer = aim.addComponent<AimMarker>();
  aimer->shooter = shooter;
  // Placed on the sensor and not on the marker, because it is the sensor's collider that meets the
  // side volumes under the pitch.
  auto* stepper = sensor.addComponent<triggerplayer>();
  stepper->keeperControl = keeperControl;

  Object& driverObj = scene.createObject("DemoShootAI", &root);
  auto* driver = driverObj.addComponent<ComputerShotDriver>();
  driver->delay = 2.2f;
  driver->shooter = shooter;
  driver->keeperControl = keeperControl;
  driver->cameraSwitch = camSwitch;
  driver->kicker = &kickAnim;

  auto* groundTap = kit.addComponent<GroundTapRule>();
  // The lambda keeps the address of gm->football, so the manager must outlive this set. It looks
  // up tapp at each call, so tapp may be filled in or replaced after the build, and a null one
  // counts as off.
  if (gm)
    groundTap->on = [fm = &gm->football] { return fm->tapp && fm->tapp->activeInHierarchy(); };
  groundTap->goal = detection;
  groundTap->ball = &ballObj;

  // Comes after the wiring above because it takes the finished detection, keeper, turns, driver
  // and ground tap together.
  kick_rules::install(detection, goalkeeper, turns, driver, groundTap);

  if (gm) {
    gm->football.FootballGameObjs = {&root};
    gm->football.goalkeeper = &keeper;
    gm->football.camerachanger = &switchObj;
    gm->football.demoshootai = &driverObj;
    gm->football.goalparts = goal.shown;
    gm->football.characters = shirts;
    // The very materials the two figures wear, so a texture put on chmat or shootermat from the
    // list above changes the shirt at once.
    gm->football.chmat = &keeperMat;
    gm->football.shootermat = &shooterMat;
  }

  // Switched off only after everything is wired; the caller gets a hidden set and must activate it
  // to start play.
  root.setActive(false);
  return root;
}

}  // namespace zd::content
