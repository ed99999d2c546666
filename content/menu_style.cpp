/*
 * Creates the UI blocks the menu and match screens are put together from, and paints their
 * pictures in code. A block function makes an object under the given parent, fills in its
 * component and returns it for further tuning; popup, card, backdrop and liveText are built from
 * the simpler ones. A picture function gives Assets::texture a name and a painter, which draws on
 * a Canvas from back to front and writes the result to the texture. Shapes are signed distances,
 * negative inside, so max intersects two shapes, min joins them and fabs turns an outline into a
 * band. Names identify the pictures, so two different ones must not share a name.
 */
#include "content/menu_style.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "game/progress/keys.h"
#include "game/progress/progress.h"
#include "platform/render/assets.h"
#include "platform/render/canvas.h"
#include "platform/render/procedural.h"
#include "platform/scene/object.h"
#include "platform/ui/text_feed.h"

namespace zd::content::menu {

// ================================================================== UI blocks

Object& node(Scene& s, const std::string& name, Object* parent, UiRect rect) {
  // Sets a rectangle and nothing to draw, for grouping children that are laid out and switched
  // together.
  Object& o = s.createObject(name, parent);
  o.addComponent<UiElement>()->rect = rect;
  return o;
}

// Returns the layer component; callers that need a parent for children take its object().
UiLayer& layer(Scene& s, const std::string& name, Object* parent, int sortOrder) {
  Object& o = s.createObject(name, parent);
  auto* l = o.addComponent<UiLayer>();
  l->sortOrder = sortOrder;
  return *l;
}

UiImage& image(Scene& s, const std::string& name, Object* parent, UiRect rect, Color color,
               float corner, Texture* texture) {
  Object& o = s.createObject(name, parent);
  auto* img = o.addComponent<UiImage>();
  img->rect = rect;
  img->color = color;
  img->cornerRadius = corner;
  img->texture = texture;
  return *img;
}

UiText& text(Scene& s, const std::string& name, Object* parent, UiRect rect, std::string str,
             float size, Color color, TextAlign align) {
  Object& o = s.createObject(name, parent);
  auto* t = o.addComponent<UiText>();
  t->rect = rect;
  t->text = std::move(str);
  t->fontSize = size;
  t->color = color;
  t->align = align;
  return *t;
}

// The label colour is the same for all buttons made here. Other settings, such as focus or aspect,
// are left for the caller to change through the returned reference.
UiButton& button(Scene& s, const std::string& name, Object* parent, UiRect rect, std::string label,
                 Color color, std::function<void()> onClick, float labelSize) {
  Object& o = s.createObject(name, parent);
  auto* b = o.addComponent<UiButton>();
  b->rect = rect;
  b->label = std::move(label);
  b->color = color;
  b->labelColor = kInk;
  b->labelSize = labelSize;
  b->onClick = std::move(onClick);
  return *b;
}

// Gives back two objects with different uses: the root shows or hides the whole popup, and the
// panel is the parent for its contents, whose rectangles are then fractions of the panel.
Popup popup(Scene& s, const std::string& name, Object* parent, const std::string& title,
            Color ribbon, float panelWidth, float panelHeight) {
  Object& root = s.createObject(name, parent);
  UiImage& dim = image(s, name + "Dim", &root, {0, 0, 1, 1}, kDim);
  // Takes the pointer's hits over the whole screen, so a press beside the panel does not reach the
  // buttons behind the popup.
  dim.raycastTarget = true;
  dim.fillScreen = true;
  // Equal margins centre the panel: a height of 0.74 leaves 0.13 above and below.
  const float left = (1 - panelWidth) * 0.5f, top = (1 - panelHeight) * 0.5f;
  // Sticks out by 0.005 of the width and 0.009 of the height on each side, which is about the same
  // thickness on a 16:9 screen. It is made before the panel so that only this rim stays visible.
  image(s, name + "Frame", &root,
        {left - 0.005f, top - 0.009f, panelWidth + 0.01f, panelHeight + 0.018f}, kPanelEdge, 0.07f);
  UiImage& panel =
      image(s, name + "Panel", &root, {left, top, panelWidth, panelHeight}, kPanel, 0.07f);
  panel.raycastTarget = true;
  Object* p = &panel.object();
  image(s, name + "Ribbon", p, {0.07f, 0.05f, 0.86f, 0.18f}, ribbon, 0.3f);
  text(s, name + "Title", p, {0.07f, 0.05f, 0.86f, 0.18f}, title, 0.06f, kWhite);
  return {&root, p};
}

// Returns the inner body, which is a child of the edge. Hiding or moving the returned image alone
// leaves the edge where it was; use its parent for the whole card.
UiImage& card(Scene& s, const std::string& name, Object* parent, UiRect rect, Color color) {
  UiImage& edge = image(s, name + "Edge", parent, rect, kPanelEdge, 0.16f);
  // The inset is a fraction of the edge's own size, larger in height because cards are expected to
  // be wider than tall: 0.004 at each side, 0.012 above and below.
  UiImage& body = image(s, name, &edge.object(), {0.004f, 0.012f, 0.992f, 0.976f}, color, 0.16f);
  return body;
}

UiImage& backdrop(Scene& s, const std::string& name, Object* parent) {
  UiImage& bg = image(s, name, parent, {0, 0, 1, 1}, kWhite, 0, &backdropGradient());
  bg.raycastTarget = true;
  bg.fillScreen = true;
  return bg;
}

// Asks the source once for the starting text, then hands it to a TextFeed on the same object. That
// first call must come before the source is moved away. An empty source gives an empty text, and
// whatever the source captures must live as long as the text does.
UiText& liveText(Scene& s, const std::string& name, Object* parent, UiRect rect,
                 std::function<std::string()> source, float size, Color color, TextAlign align) {
  UiText& t = text(s, name, parent, rect, source ? source() : std::string(), size, color, align);
  auto* feed = t.object().addComponent<TextFeed>();
  feed->target = &t;
  feed->source = std::move(source);
  return t;
}

// ================================================================== pictures

namespace {

using namespace paint;

// --- balls

// The ball as the matches draw it: its pattern on a lit sphere seen along -z, turned by `turn`.
void drawBall(Canvas& c, float cx, float cy, float r, Color (*at)(Vec3), Quat turn) {
  // The box has to hold all that is drawn below: the dark rim reaches r + 3, and one more pixel
  // leaves room for its soft edge.
  const Within area(c, cx - r - 4, cy - r - 4, cx + r + 4, cy + r + 4);
  c.fill([&](float x, float y) { return sdCircle(x, y, cx, cy, r + 3); },
         [](float, float) { return Color(0.05f, 0.06f, 0.1f, 0.9f); });
  const Vec3 light = Vec3{-0.45f, 0.55f, 0.7f}.normalized();
  c.fill([&](float x, float y) { return sdCircle(x, y, cx, cy, r); },
         [&](float x, float y) {
           // Turns the pixel into a point on a unit sphere; y is flipped because the canvas counts
           // downwards. With r = 30, a pixel 18 to the right of the centre gives nx = 0.6 and a
           // depth of 0.8. Pixels on the rim can fall slightly outside the circle, so the clamps
           // and the max keep the square root from getting a negative number.
           const float nx = std::clamp((x - cx) / r, -1.0f, 1.0f);
           const float ny = std::clamp((cy - y) / r, -1.0f, 1.0f);
           const Vec3 n{nx, ny, std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny))};
           // Only the pattern is looked up with the turned normal. The light uses the unturned
           // one, so the highlight stays at the upper left however the ball is turned.
           const Color base = at(turn * n);
           // Brightness runs from 0.55 on the dark side to 1.05 facing the light, and the shine
           // adds up to 0.35 in a small spot. A white patch could reach 1.4, hence the cap at 1
           // for each channel.
           const float lit = 0.55f + 0.5f * std::max(0.0f, dot(n, light));
           const float shine = std::pow(std::max(0.0f, dot(n, light)), 24.0f) * 0.35f;
           return Color(std::min(1.0f, base.r * lit + shine), std::min(1.0f, base.g * lit + shine),
                        std::min(1.0f, base.b * lit + shine), 1);
         });
}

// A pentagon faces the viewer, as on a printed ball.
Quat footballTurn() {
  // The golden ratio, which places the face centres of the ball's solid at points like (0, 1, g).
  const float g = (1 + std::sqrt(5.0f)) / 2;
  // From the view axis (+z) to the pentagon centre (0, 1, g), then a tilt for life.
  const Vec3 to = Vec3{0, 1, g}.normalized();
  // Normalised, the z part is about 0.851, so the angle is about 31.7 degrees.
  const float angle = std::acos(to.z) * 180 / kPi;
  // The right-hand turn acts first. It spins about the view axis and leaves that axis in place, so
  // the pentagon tilts by 8 degrees but stays in the middle.
  return Quat::axisAngle(Vec3::right(), -angle) * Quat::axisAngle(Vec3::forward(), 8);
}

void drawFootball(Canvas& c, float cx, float cy, float r) {
  drawBall(c, cx, cy, r, procedural::footballAt, footballTurn());
}

void drawTennisBall(Canvas& c, float cx, float cy, float r) {
  // Turned so the seam runs across the face in an S.
  drawBall(c, cx, cy, r, procedural::tennisBallAt,
           Quat::axisAngle(Vec3::up(), 60) * Quat::axisAngle(Vec3::right(), 30));
}

// Everything scales with size except the 4 pixel outline. The centre given is that of the whole
// lock, not of its body.
void drawPadlock(Canvas& c, float cx, float cy, float size, Color metal, Color shade) {
  const Within area(c, cx - size * 0.5f, cy - size * 0.5f, cx + size * 0.5f, cy + size * 0.5f);
  // bw and bh are half sizes. For a size of 200 the body is 144 by 108 and centred 24 below cy,
  // and the shackle's top lies 89 above cy, so the lock with its outline stays inside the 100
  // pixels the box allows.
  const float bw = size * 0.36f, bh = size * 0.27f, by = cy + size * 0.12f;
  const float sr = size * 0.22f, st = size * 0.075f, sy = by - bh;
  const Color edge = Color::rgb(24, 28, 40);
  // The shackle: an arch over the body.
  auto shackle = [&](float x, float y, float grow) {
    // The shackle is a ring centred on the body's top edge. Its lower half reaches 59 pixels down
    // for a size of 200 and disappears behind the body, 108 high, which is why the body must be
    // painted later. grow thickens the ring on both sides for the outline.
    const float ring = std::fabs(sdCircle(x, y, cx, sy, sr)) - st - grow;
    return y > sy + size * 0.02f ? std::max(ring, std::fabs(x - cx) - sr - st - grow) : ring;
  };
  // The dark shape, 4 pixels larger, goes down first and the metal covers its middle, leaving an
  // outline. The body below is done the same way.
  c.fill([&](float x, float y) { return shackle(x, y, 4); }, [&](float, float) { return edge; });
  c.fill([&](float x, float y) { return shackle(x, y, 0); },
         [&](float x, float) {
           return mix(mix(metal, kWhite, 0.25f), shade, clamp01((x - cx + sr) / (2 * sr)));
         });
  c.fill([&](float x, float y) { return sdRoundRect(x, y, cx, by, bw + 4, bh + 4, size * 0.09f); },
         [&](float, float) { return edge; });
  c.fill([&](float x, float y) { return sdRoundRect(x, y, cx, by, bw, bh, size * 0.07f); },
         [&](float, float y) { return mix(metal, shade, clamp01((y - (by - bh)) / (2 * bh))); });
  c.fill(
      [&](float x, float y) {
        return sdRoundRect(x, y, cx, by - bh * 0.55f, bw * 0.85f, bh * 0.22f, bh * 0.2f);
      },
      [](float, float) { return Color(1, 1, 1, 0.25f); });
  // The keyhole.
  c.fill(
      [&](float x, float y) {
        // A round hole and a narrow slot below it, joined into one shape.
        return std::min(sdCircle(x, y, cx, by - bh * 0.15f, size * 0.055f),
                        sdRoundRect(x, y, cx, by + bh * 0.25f, size * 0.025f, bh * 0.35f, 2));
      },
      [&](float, float) { return edge; });
}

// Keeps 2 pixels free on every side so the edge can fade out within the canvas. frame() starts
// from the same margin; change both together.
void roundedTile(Canvas& c, Color top, Color bottom, float radius) {
  const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
  c.fill(
      [&](float x, float y) {
        return sdRoundRect(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 2, h * 0.5f - 2, radius);
      },
      [&](float, float y) { return mix(top, bottom, y / h); });
}

// Covers the height from 0.06 to 0.5 and fades to nothing exactly at the half, so its lower edge
// leaves no visible line.
void gloss(Canvas& c, float radius) {
  const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
  c.fill(
      [&](float x, float y) {
        return sdRoundRect(x, y, w * 0.5f, h * 0.28f, w * 0.5f - 12, h * 0.22f, radius * 0.7f);
      },
      [&](float, float y) { return Color(1, 1, 1, 0.16f * (1 - y / (h * 0.5f))); });
}

void frame(Canvas& c, float radius, Color color, float width) {
  const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
  c.fill(
      [&](float x, float y) {
        return std::fabs(sdRoundRect(x, y, w * 0.5f, h * 0.5f, w * 0.5f - 2 - width * 0.5f,
                                     h * 0.5f - 2 - width * 0.5f, radius)) -
               width * 0.5f;
      },
      [&](float, float) { return color; });
}

}  // namespace

Texture& levelIcon(int level) {
  // The level, counted from 0, is part of the name, so each level has its own picture. The painter
  // holds a copy of it and does not depend on when it is run.
  return Assets::texture("MenuLevelIcon" + std::to_string(level), [level](Texture& t) {
    const int S = 256;
    Canvas c(S, S);
    const bool football = progress::isFootballLevel(level);
    const float radius = 40;
    if (football) {
      roundedTile(c, Color::rgb(104, 206, 96), Color::rgb(34, 122, 54), radius);
      // Mown stripes.
      for (int band = 0; band < 6; ++band) {
        const float y0 = static_cast<float>(band) * S / 6.0f;
        // Only bands 0, 2 and 4 are lightened, starting at about 0, 85 and 171, each about 43
        // pixels high. Each is cut to the tile's shape, so none sticks out at the round corners.
        if (band % 2) continue;
        c.fill(
            [&](float x, float y) {
              return std::max(
                  sdRoundRect(x, y, S * 0.5f, S * 0.5f, S * 0.5f - 2, S * 0.5f - 2, radius),
                  std::fabs(y - y0 - S / 12.0f) - S / 12.0f);
            },
            [](float, float) { return Color(1, 1, 1, 0.07f); });
      }
      // The penalty box lines.
      c.fill(
          [&](float x, float y) {
            // The rectangle is centred near the bottom edge and runs off the canvas: its top is at
            // about 179 and its bottom at about 323. So only three sides of the box are seen, cut
            // off 6 pixels inside the tile.
            return std::max(
                std::fabs(sdRoundRect(x, y, S * 0.5f, S * 0.98f, S * 0.3f, S * 0.28f, 2)) - 2.5f,
                sdRoundRect(x, y, S * 0.5f, S * 0.5f, S * 0.5f - 6, S * 0.5f - 6, radius));
          },
          [](float, float) { return Color(1, 1, 1, 0.35f); });
    } else {
      roundedTile(c, Color::rgb(86, 164, 255), Color::rgb(26, 72, 178), radius);
      // Court lines and the net.
      c.fill(
          [&](float x, float y) {
            return std::max(
                std::fabs(sdRoundRect(x, y, S * 0.5f, S * 0.5f, S * 0.36f, S * 0.38f, 2)) - 2.5f,
                -1.0f);
          },
          [](float, float) { return Color(1, 1, 1, 0.3f); });
      c.fill(
          [&](float x, float y) {
            // The net is a bar 6 pixels thick that reaches 0.4 of the width to each side, a little
            // past the court lines at 0.36.
            return std::max(std::fabs(y - S * 0.5f) - 3.0f, std::fabs(x - S * 0.5f) - S * 0.4f);
          },
          [](float, float) { return Color(1, 1, 1, 0.45f); });
    }
    // The gloss and the frame come before the ball and the number, which would otherwise be veiled
    // by them.
    gloss(c, radius);
    frame(c, radius, Color(1, 1, 1, 0.55f), 5);
    if (football)
      drawFootball(c, S * 0.79f, S * 0.2f, 30);
    else
      drawTennisBall(c, S * 0.79f, S * 0.2f, 30);
    TextLook look;
    look.top = kWhite;
    look.bottom = Color::rgb(228, 236, 255);
    look.outline = Color::rgb(18, 26, 52, 235);
    look.outlineWidth = 7;
    look.shadowOffset = 6;
    const std::string number = std::to_string(level + 1);
    // Two digits need a smaller size to fit: level index 8 shows "9" at 150, index 9 shows "10" at
    // 132. The number sits below the middle to leave the upper right corner to the ball.
    drawText(c, textField(number, number.size() > 1 ? 132.0f : 150.0f, 16), S * 0.5f, S * 0.58f,
             look);
    c.write(t, "MenuLevelIcon" + std::to_string(level));
  });
}

// Has the same size, corner radius and frame width as levelIcon, so the two can take each other's
// place in a grid.
Texture& lockTile() {
  return Assets::texture("MenuLockTile", [](Texture& t) {
    const int S = 256;
    Canvas c(S, S);
    roundedTile(c, Color::rgb(92, 102, 128), Color::rgb(46, 52, 70), 40);
    gloss(c, 40);
    frame(c, 40, Color(1, 1, 1, 0.22f), 5);
    drawPadlock(c, S * 0.5f, S * 0.5f, S * 0.78f, Color::rgb(196, 204, 222),
                Color::rgb(120, 128, 150));
    c.write(t, "MenuLockTile");
  });
}

Texture& tileGlow() {
  return Assets::texture("MenuTileGlow", [](Texture& t) {
    const int S = 256;
    Canvas c(S, S);
    // The middle stays unpainted, so the tile underneath shows through. Both bands start 2 pixels
    // from the edge: gold reaches in to 14, and the white over it to 6.
    frame(c, 44, Color::rgb(255, 214, 70), 12);
    frame(c, 44, Color(1, 1, 1, 0.9f), 4);
    c.write(t, "MenuTileGlow");
  });
}

Texture& padlock() {
  return Assets::texture("MenuPadlock", [](Texture& t) {
    const int S = 256;
    Canvas c(S, S);
    drawPadlock(c, S * 0.5f, S * 0.5f, S * 0.95f, kGold, Color::rgb(214, 128, 24));
    c.write(t, "MenuPadlock");
  });
}

Texture& coin() {
  return Assets::texture("MenuCoin", [](Texture& t) {
    const int S = 128;
    Canvas c(S, S);
    const float m = S * 0.5f;
    c.fill([&](float x, float y) { return sdCircle(x, y, m, m, m - 3); },
           [](float, float) { return Color::rgb(150, 84, 10); });
    // The face is 6 pixels smaller in radius than the dark disc and sits 3 higher. This leaves 3
    // pixels of rim at the top and 9 at the bottom, which reads as the coin's thickness.
    c.fill([&](float x, float y) { return sdCircle(x, y, m, m - 3, m - 9); },
           [&](float, float y) {
             return mix(Color::rgb(255, 232, 110), Color::rgb(240, 160, 30), y / S);
           });
    c.fill([&](float x, float y) { return std::fabs(sdCircle(x, y, m, m - 3, m - 20)) - 2.5f; },
           [](float, float) { return Color::rgb(200, 120, 20, 200); });
    // The star's points reach about 27 pixels from its centre, well inside the engraved ring,
    // whose inner edge is at 41.5.
    auto s = star(m, m - 2, m * 0.42f, m * 0.18f);
    c.fill([&](float x, float y) { return sdPolygon(x, y, s); },
           [](float, float) { return Color::rgb(255, 250, 220); });
    c.write(t, "MenuCoin");
  });
}

Texture& logo() {
  return Assets::texture("MenuLogo", [](Texture& t) {
    // The lettering is made before the canvas because its size decides the canvas size.
    TextField f = textField("ZANDRIVO", 190, 22);
    // The extra 40 and 30 pixels give the outline and the shadow room around the letters. The
    // minimum keeps the canvas usable even for a very small field.
    const int w = std::max(64, f.w + 40), h = std::max(32, f.h + 30);
    Canvas c(w, h);
    TextLook look;
    look.top = Color::rgb(255, 242, 140);
    look.bottom = Color::rgb(255, 140, 20);
    look.outline = Color::rgb(16, 22, 58);
    look.outlineWidth = 12;
    look.shadow = Color(0, 0, 0, 0.45f);
    look.shadowOffset = 10;
    drawText(c, f, static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f - 4, look);
    c.write(t, "MenuLogo");
  });
}

Texture& appIcon() {
  return Assets::texture("MenuAppIcon", [](Texture& t) {
    const int S = 256;
    Canvas c(S, S);
    // Half pitch, half court, split on the diagonal.
    c.fill(
        [&](float x, float y) {
          return sdRoundRect(x, y, S * 0.5f, S * 0.5f, S * 0.5f - 4, S * 0.5f - 4, 52);
        },
        [&](float x, float y) {
          // The diagonal runs where x + y equals S. Each half has its own gradient from 0 to 1:
          // (64, 64) is halfway through the green, (192, 192) halfway through the blue.
          const bool pitch = x + y < S * 1.0f;
          return pitch ? mix(Color::rgb(110, 214, 96), Color::rgb(36, 130, 60), (x + y) / S)
                       : mix(Color::rgb(70, 150, 255), Color::rgb(26, 64, 170), (x + y - S) / S);
        });
    gloss(c, 52);
    drawFootball(c, S * 0.67f, S * 0.67f, 58);
    TextLook look;
    look.top = Color::rgb(255, 244, 150);
    look.bottom = Color::rgb(255, 140, 20);
    look.outline = Color::rgb(16, 22, 58);
    look.outlineWidth = 9;
    look.shadowOffset = 6;
    // Painted after the ball, so the letter lies on top where the two meet.
    drawText(c, textField("Z", 170, 18), S * 0.36f, S * 0.38f, look);
    frame(c, 52, Color(1, 1, 1, 0.5f), 5);
    c.write(t, "MenuAppIcon");
  });
}

Texture& backdropGradient() {
  return Assets::texture("MenuBackdrop", [](Texture& t) {
    const int W = 256, H = 256;
    Canvas c(W, H);
    // A distance of -1 everywhere counts as inside, so every pixel is painted and no transparent
    // edge is left.
    c.fill([](float, float) { return -1.0f; },
           [&](float x, float y) {
             // The glow is centred a quarter of the way down. The dark colour is reached at a
             // distance of 0.625: a top corner, at about 0.56, gives 0.89, while the bottom
             // centre, at 0.75, would give 1.2 and is clamped.
             const float k = clamp01(len((x - W * 0.5f) / W, (y - H * 0.25f) / H) * 1.6f);
             return mix(Color::rgb(48, 92, 178), Color::rgb(10, 16, 40), k);
           });
    c.write(t, "MenuBackdrop");
  });
}

// Uses the same pattern function as drawFootball, so a change to the pattern shows on this map and
// on the painted icons alike. The foot-tennis ball is paired in the same way.
Texture& footballTexture() {
  return Assets::texture("BallFootball",
                         [](Texture& t) { procedural::ballMap(t, procedural::footballAt, 256); });
}

Texture& tennisBallTexture() {
  return Assets::texture("BallTennis",
                         [](Texture& t) { procedural::ballMap(t, procedural::tennisBallAt, 128); });
}

// The flag picks the name as well as the drawing, and the two must agree, or one sport would get
// the other's ball.
Texture& ballIcon(bool football) {
  return Assets::texture(football ? "MenuFootballIcon" : "MenuTennisIcon", [football](Texture& t) {
    const int S = 128;
    Canvas c(S, S);
    if (football)
      drawFootball(c, S * 0.5f, S * 0.5f, S * 0.42f);
    else
      drawTennisBall(c, S * 0.5f, S * 0.5f, S * 0.42f);
    c.write(t, football ? "MenuFootballIcon" : "MenuTennisIcon");
  });
}

}  // namespace zd::content::menu
