// Recovery side files ("<id>.json"): text that reads, written again and read back, describes the
// same map; text that does not read leaves the description as it was.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/recovery/recovery_info.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tarnwick::RecoveryInfo untouched;
  untouched.MapName = "untouched";
  untouched.WrittenAtMs = 7;
  tarnwick::RecoveryInfo info = untouched;
  if (!tarnwick::ParseRecoveryInfo(text, info).Ok()) {
    if (!(info == untouched)) std::abort();
    return 0;
  }
  const std::string written = tarnwick::RecoveryInfoJson(info);
  tarnwick::RecoveryInfo again;
  if (!tarnwick::ParseRecoveryInfo(written, again).Ok() || !(again == info)) std::abort();
  return 0;
}
