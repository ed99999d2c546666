#pragma once
// Shares an invitation to the game through the system's share function, and a notice that
// tells the player where the text went.
#include <string>

#include "platform/scene/component.h"

namespace zd {

class UiText;

class sharetext : public Component {
 public:
  // The store's web page of an app, ending in the parameter that names it.
  static constexpr const char* kStoreAppPage = "https://play.google.com/store/apps/details?id=";

  sharetext();

  std::string subject;
  std::string body;

  void shareText();
};

// Shows its object's children while the system's share notice lasts.
class ShareNotice : public Component {
 public:
  Object* panel = nullptr;  // switched on while the notice lasts
  UiText* message = nullptr;

  void update() override;
};

}  // namespace zd
