// libFuzzer entry: the words after `zandrivo store`, NUL-separated, on a scratch store.
#include <sanitizer/common_interface_defs.h>

#include <cstdio>
#include <cstdlib>

#include "fuzz/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string complaint = zd::fuzz::checkStoreCommand(zd::fuzz::text(data, size));
  if (!complaint.empty()) {
    // Through the sanitizer's report stream: it stays open when -close_fd_mask hides stderr.
    __sanitizer_report_error_summary(("fuzz check failed: " + complaint).c_str());
    std::abort();
  }
  return 0;
}
