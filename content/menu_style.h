#pragma once
// The shared look of the menu screens: colours, the UI building blocks (layers, panels, texts,
// buttons) and the pictures drawn in code (level icons, the lock, the logo, the app icon).
#include <functional>
#include <string>

#include "platform/render/color.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/scene.h"
#include "platform/ui/ui.h"

namespace zd::content::menu {

// ------------------------------------------------------------------ colours

inline constexpr Color kDim = {0.02f, 0.03f, 0.08f, 0.66f};
inline constexpr Color kPanel = Color::rgb(24, 36, 70, 245);
inline constexpr Color kPanelEdge = Color::rgb(255, 255, 255, 40);
inline constexpr Color kCard = Color::rgb(14, 22, 44, 205);
inline constexpr Color kGold = Color::rgb(255, 206, 58);
inline constexpr Color kGreen = Color::rgb(92, 204, 72);
inline constexpr Color kRed = Color::rgb(226, 72, 64);
inline constexpr Color kBlue = Color::rgb(58, 140, 238);
inline constexpr Color kOrange = Color::rgb(250, 150, 40);
inline constexpr Color kPurple = Color::rgb(150, 92, 230);
inline constexpr Color kGrey = Color::rgb(176, 186, 204);
inline constexpr Color kSlate = Color::rgb(96, 110, 140);
inline constexpr Color kTeal = Color::rgb(40, 176, 170);
inline constexpr Color kInk = Color::rgb(34, 22, 6);
inline constexpr Color kWhite = Color::white();
inline constexpr Color kFootball = Color::rgb(70, 178, 82);
inline constexpr Color kTennis = Color::rgb(52, 128, 236);
// A star not earned yet: filled, so it reads at small sizes, and well below the gold.
inline constexpr Color kStarUnearned = Color::rgb(112, 124, 156);

// ------------------------------------------------------------------ UI blocks

// An object with a bare UI element: a box that children lay out in.
Object& node(Scene& s, const std::string& name, Object* parent, UiRect rect);
UiLayer& layer(Scene& s, const std::string& name, Object* parent, int sortOrder);
UiImage& image(Scene& s, const std::string& name, Object* parent, UiRect rect, Color color,
               float corner = 0, Texture* texture = nullptr);
UiText& text(Scene& s, const std::string& name, Object* parent, UiRect rect, std::string str,
             float size, Color color = kWhite, TextAlign align = TextAlign::Center);
UiButton& button(Scene& s, const std::string& name, Object* parent, UiRect rect, std::string label,
                 Color color, std::function<void()> onClick, float labelSize = 0.045f);

// A dimmed screen that swallows the pointer, with a panel and a coloured title ribbon. The
// panel's children lay out in the panel.
struct Popup {
  Object* root;
  Object* panel;
};
Popup popup(Scene& s, const std::string& name, Object* parent, const std::string& title,
            Color ribbon, float panelWidth = 0.48f, float panelHeight = 0.62f);

// A dark rounded card with a thin light edge.
UiImage& card(Scene& s, const std::string& name, Object* parent, UiRect rect, Color color = kCard);

// A full-window backdrop: the menu gradient with its soft light rays.
UiImage& backdrop(Scene& s, const std::string& name, Object* parent);

// A text that follows a value every frame.
UiText& liveText(Scene& s, const std::string& name, Object* parent, UiRect rect,
                 std::function<std::string()> source, float size, Color color = kWhite,
                 TextAlign align = TextAlign::Center);

// ------------------------------------------------------------------ pictures

Texture& levelIcon(int level);  // sport and number of level index `level`
Texture& lockTile();            // the level select's lock picture
Texture& tileGlow();            // a gold ring around a tile
Texture& padlock();             // a lock sign on a clear background
Texture& coin();
Texture& logo();     // the game's name
Texture& appIcon();  // 256 x 256
Texture& backdropGradient();
// The two balls, one design each wherever they are drawn: for sphere meshes, and as icons on a
// clear background (buttons, legends) painted from the same pattern.
Texture& footballTexture();
Texture& tennisBallTexture();
Texture& ballIcon(bool football);

}  // namespace zd::content::menu
