/*
 * Turns text into numbers, file titles and tokens. ParseIntDef strips one sign and one hexadecimal
 * prefix, then ParseMagnitude accepts the rest only if it consists wholly of digits of the base,
 * so a blank anywhere gives the default. The string form of SplitToken wraps the view form, whose
 * results point into the caller's text and must not outlive it.
 */
#include "core/util/text_helpers.h"

#include <limits>

namespace tarnwick {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Magnitude of the digits in `text`, as an unsigned 64-bit value; false on a bad digit,
// no digits or overflow of 64 bits.
bool ParseMagnitude(std::string_view text, unsigned base, std::uint64_t& magnitude) {
  if (text.empty()) return false;
  std::uint64_t value = 0;
  for (char c : text) {
    const int digit = base == 16 ? HexValue(c) : (IsDigit(c) ? c - '0' : -1);
    if (digit < 0) return false;
    // Tested before multiplying, because an unsigned product would wrap unnoticed: value * base +
    // digit fits exactly when value is at most (max - digit) / base, rounded down.
    if (value > (std::numeric_limits<std::uint64_t>::max() - static_cast<unsigned>(digit)) / base)
      return false;
    value = value * base + static_cast<unsigned>(digit);
  }
  magnitude = value;
  return true;
}

}  // namespace

std::int32_t ParseIntDef(std::string_view text, std::int32_t def) {
  if (text.empty()) return def;
  const char first = text.front();
  if (!IsDigit(first) && first != '+' && first != '-') return def;

  bool negative = false;
  if (first == '+' || first == '-') {
    negative = first == '-';
    text.remove_prefix(1);
  }
  // Only one sign has been removed, so "+-5" fails on its second sign, and a bare "0x" or "$"
  // fails for want of digits; both give `def`.
  bool hex = false;
  if (!text.empty() && text.front() == '$') {
    hex = true;
    text.remove_prefix(1);
  } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    hex = true;
    text.remove_prefix(2);
  }

  std::uint64_t magnitude = 0;
  if (!ParseMagnitude(text, hex ? 16 : 10, magnitude)) return def;
  if (!hex) {
    // Decimal must fit a signed 64-bit number.
    const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) +
                                (negative ? 1u : 0u);
    if (magnitude > limit) return def;
  }
  // Two's complement negation and truncation, done unsigned so nothing overflows.
  const std::uint64_t bits = negative ? (~magnitude + 1u) : magnitude;
  // Keeps the low 32 bits: "4294967301" gives 5, and "-$1" gives -1. Hexadecimal may use all 64
  // bits, so "$FFFFFFFFFFFFFFFF" is also -1.
  const auto low = static_cast<std::uint32_t>(bits);
  return static_cast<std::int32_t>(low);
}

std::string FileTitle(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
  const std::size_t lastDot = name.rfind('.');
  if (lastDot == std::string_view::npos) return std::string(name);
  const std::string_view extension = name.substr(lastDot);
  // The search runs from the front, so a trailing dot cuts at the first dot: "a.b." gives "a".
  return std::string(name.substr(0, name.find(extension)));
}

std::string SplitToken(std::string_view text, std::string& token, std::string_view dividers) {
  std::string_view view;
  const std::string_view rest = SplitToken(text, view, dividers);
  // `token` is overwritten before `rest` is copied, so `text` must not view the characters of
  // `token`.
  token.assign(view);
  return std::string(rest);
}

std::string_view SplitToken(std::string_view text, std::string_view& token, std::string_view dividers) {
  token = {};
  if (text.size() >= 20479) return {};
  // The reader splits with one divider: a plain comparison is much cheaper than a search.
  const auto isDivider = [dividers](char c) {
    return dividers.size() == 1 ? c == dividers.front() : dividers.find(c) != std::string_view::npos;
  };
  std::size_t start = 0;
  while (start < text.size() && isDivider(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size() && !isDivider(text[end])) ++end;
  token = text.substr(start, end - start);
  // Drops just the one divider that ended the token: ",,a,,b" split at "," gives "a" and leaves
  // ",b", whose leading divider the next call skips.
  return end == text.size() ? std::string_view() : text.substr(end + 1);
}

}  // namespace tarnwick
