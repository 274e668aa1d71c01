#include "cli/shown_text.h"

namespace tarnwick::cli {

namespace {

// Longer texts keep their head and their tail: the start names the place, the end often says
// what was expected.
constexpr std::size_t MaxWholeBytes = 400;
constexpr std::size_t HeadBytes = 300;
constexpr std::size_t TailBytes = 100;

std::string Escaped(std::string_view text) {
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

// A cut inside a UTF-8 character moves back to where the character starts.
std::size_t CharacterStart(std::string_view text, std::size_t at) {
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return at;
}

}  // namespace

std::string Shown(std::string_view text) {
  if (text.size() <= MaxWholeBytes) return Escaped(text);
  const std::size_t headEnd = CharacterStart(text, HeadBytes);
  const std::size_t tailStart = CharacterStart(text, text.size() - TailBytes);
  return Escaped(text.substr(0, headEnd)) + "..." + Escaped(text.substr(tailStart));
}

}  // namespace tarnwick::cli
