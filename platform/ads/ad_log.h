#pragma once
// The diagnostic line of an ad request: "ad <service> <request>". Identifiers never go here.
#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace zd {

inline void adLog(std::string_view service, std::string_view request) {
  std::string line = "ad ";
  line += service;
  line += ' ';
  line += request;
  debugLog(line);
}

inline const char* yesNo(bool b) { return b ? "yes" : "no"; }

}  // namespace zd
