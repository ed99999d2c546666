#pragma once
// The diagnostic line of an ad request: "ad <service> <request>", the request given in parts.
// Identifiers never go here. Built in room of its own: a match asks for ads as it runs.
#include <string_view>

#include "platform/core/fixed_text.h"
#include "platform/core/log.h"

namespace zd {

template <class... Parts>
void adLog(std::string_view service, const Parts&... request) {
  FixedText<256> line;
  line.append("ad ").append(service).append(" ");
  (line.append(std::string_view(request)), ...);
  debugLog(line.view());
}

inline const char* yesNo(bool b) { return b ? "yes" : "no"; }

}  // namespace zd
