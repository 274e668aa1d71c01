#include "cli/shown_text.h"

namespace tarnwick::cli {

std::string Shown(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += Hex[byte >> 4];
      shown += Hex[byte & 0xF];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace tarnwick::cli
