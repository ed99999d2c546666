#pragma once
// The main menu's About screen: the game's version, its licence and the credits of every
// third-party asset, read from the CREDITS file the game ships so there is one text of them.
#include <string>
#include <string_view>

#include "platform/scene/component.h"

namespace zd {

class UiLayer;
class UiText;

class AboutPanel : public Component {
 public:
  UiLayer* panel = nullptr;  // hidden until open()
  UiText* versionText = nullptr;
  UiText* licenceText = nullptr;
  UiText* creditsText = nullptr;

  void start() override;
  void update() override;

  void open();  // reads the credits again, so an edited file shows at once
  void close();
  bool isOpen() const;

  static std::string versionLine();  // "VERSION 0.1.0"
  static std::string licenceLine();
  // The credits as the screen shows them: the file's hard-wrapped lines joined into
  // paragraphs, each all-capitals heading and each "- " item on a line of its own.
  static std::string creditsForScreen(std::string_view file);
  // CREDITS read from where the game's files are (platform/core/data_files.h), or a line
  // saying it is missing.
  static std::string readCredits();
  static constexpr const char* kMissing = "The CREDITS file was not found beside the game.";
};

}  // namespace zd
