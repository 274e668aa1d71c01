#include "cli/shown_text.h"

#include <cstdint>

namespace tarnwick::cli {

namespace {

// Longer texts keep their head and their tail: the start names the place, the end often says
// what was expected.
constexpr std::size_t MaxWholeBytes = 400;
constexpr std::size_t HeadBytes = 300;
constexpr std::size_t TailBytes = 100;

constexpr char Hex[] = "0123456789ABCDEF";

void AppendByteEscape(std::string& shown, unsigned char byte) {
  shown += "\\x";
  shown += Hex[byte >> 4];
  shown += Hex[byte & 0xF];
}

// The length of the UTF-8 sequence that starts `text` and its code point; 0 when the bytes are no
// well-formed sequence (a stray continuation byte, a sequence cut short, an overlong form).
std::size_t DecodeUtf8(std::string_view text, std::uint32_t& codePoint) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  std::uint32_t low = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1F;
    low = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0F;
    low = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07;
    low = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  if (codePoint < low || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

// Control characters of both sets (C0 and DEL as \xNN, C1 as \u0080..\u009F) and bytes that are
// no UTF-8 (as \xNN); everything else as it stands.
std::string Escaped(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) {
        AppendByteEscape(shown, byte);
      } else {
        shown += text.front();
      }
      text.remove_prefix(1);
      continue;
    }
    std::uint32_t codePoint = 0;
    const std::size_t length = DecodeUtf8(text, codePoint);
    if (length == 0) {
      AppendByteEscape(shown, byte);
      text.remove_prefix(1);
    } else if (codePoint <= 0x9F) {
      shown += "\\u00";
      shown += Hex[codePoint >> 4];
      shown += Hex[codePoint & 0xF];
      text.remove_prefix(length);
    } else {
      shown.append(text.substr(0, length));
      text.remove_prefix(length);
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
