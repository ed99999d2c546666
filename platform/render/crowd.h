#pragma once
// Spectators drawn as one instanced batch: each is a card standing on its seat, facing its own
// way, cut out of a shared figure sheet and coloured in the shader. The seats are laid out from
// blocks the first time they are asked for (by the renderer), so a run without a window spends
// nothing on them. `excitement` moves everyone at once: 0 sits, 1 is on its feet, jumping with
// its arms up; each member rises at its own threshold, so a stand gets up in a ripple.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace zd {

// Rows of seats: `seats` along `along`, `rows` stepping by `rowStep` (up and back).
struct CrowdBlock {
  Vec3 origin;   // the first seat of the front row, at seat height
  Vec3 along;    // from one seat to the next
  Vec3 rowStep;  // from one row to the one behind it
  int seats = 0;
  int rows = 0;
  float facing = 0;   // degrees about y; 0 looks along +z
  float fill = 0.9f;  // share of the seats taken
};

struct CrowdMember {
  Vec3 seat;
  float facing = 0;  // radians about y
  Color shirt;
  float height = 1;  // of the card
  float phase = 0;   // 0..1: when it rises, its skin and hair, its bounce
  bool mirrored = false;
  // Where the card starts, as a share of its height: the lower part of anyone behind the front
  // row is hidden by the row in front, and not drawing it spares a software rasteriser most
  // of the crowd's overdraw.
  float crop = 0;
};

// A run of members laid out together: a few seats across all the rows of one block, so a
// renderer can leave out whatever its camera cannot see. The box holds every card of the run
// at any excitement.
struct CrowdSpan {
  std::size_t first = 0, count = 0;
  Vec3 lo, hi;
};
// Seats across one span.
constexpr int kCrowdSpanSeats = 12;

// True when the box lies wholly outside one side of the view (clip space of `viewProj`).
bool outsideView(const Mat4& viewProj, Vec3 lo, Vec3 hi);

// The card spans this share of its height across and this share up: narrower and lower for a
// seated figure, which is what most of them are most of the time.
constexpr float kCrowdCardWidth = 0.7f;
constexpr float kCrowdCardTop = 0.95f;
constexpr float kCrowdSeatedWidth = 0.56f;
constexpr float kCrowdSeatedTop = 0.83f;

class Crowd : public Component {
 public:
  std::vector<CrowdBlock> blocks;
  std::vector<Color> shirts{Color::white()};  // picked from at random
  std::uint32_t seed = 1;
  float height = 1.2f;      // the card of a seated spectator
  float excitement = 0;     // 0 seated .. 1 on their feet and cheering
  float calm = 0;           // the excitement it settles back to
  float riseRate = 3;       // excitement per second, getting up
  float settleRate = 0.5f;  // and sitting down again

  Crowd();
  // Asks for the figure sheet, so a loading screen can draw it before the first frame.
  void awake() override;
  // Up on their feet for `seconds` (scaled time), then settling back to calm.
  void cheer(float seconds = 2.5f);
  bool cheering() const { return cheerLeft_ > 0; }
  void update() override;
  // Laid out on the first call; the same seed gives the same crowd.
  const std::vector<CrowdMember>& members();
  // The members in runs, in their order; laid out with them.
  const std::vector<CrowdSpan>& spans();
  // Tells the renderer which crowd this is: never reused by another crowd, new after relayout().
  std::uint64_t serial() const { return serial_; }
  // After changing the blocks, shirts or seed.
  void relayout();

  bool laidOut() const { return laidOut_; }
  // How far a member's feet are raised at this excitement (metres), before the bounce.
  static float rise(float excitement, float phase, float height);

 private:
  std::vector<CrowdMember> members_;
  std::vector<CrowdSpan> spans_;
  bool laidOut_ = false;
  std::uint64_t serial_ = 0;
  float cheerLeft_ = 0;
};

// The figure sheet: a seated figure with its arms down in the left half, arms raised in the
// right. Channels are weights, not colours: red the shirt, green the skin, blue the hair, alpha
// the figure (whatever alpha the others leave is trousers); the shader mixes the member's own
// colours from them.
struct Texture;
void drawCrowdSheet(Texture& t, int frameSize = 128);
// The sheet every crowd draws with, in the asset registry; its pixels are made when first
// needed (Texture::drawPending), never in a run without a window.
Texture& crowdSheet();

}  // namespace zd
