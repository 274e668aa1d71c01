#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick {

// Reads a number typed by a user or stored in a text file. Gives `def` when the text is empty,
// does not start with a digit, "+" or "-", or is not a whole 64-bit number; otherwise the low
// 32 bits. Decimal, or hexadecimal written "0x.." or "$.." (after an optional sign).
std::int32_t ParseIntDef(std::string_view text, std::int32_t def);

// The file name without folder (either separator) and without its extension, cut where the
// extension first occurs: "a.map.map" gives "a".
std::string FileTitle(std::string_view path);

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Spaces and control characters, which the game's text files treat alike.
constexpr bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

constexpr std::int32_t MinOf(std::int32_t a, std::int32_t b) { return a < b ? a : b; }

// Takes the first run of non-divider characters of `text` into `token` and returns what follows
// the divider that ends it. Texts of 20479 characters or more give two empty strings.
std::string SplitToken(std::string_view text, std::string& token, std::string_view dividers);
// The same on views into `text`, without copying.
std::string_view SplitToken(std::string_view text, std::string_view& token, std::string_view dividers);

}  // namespace tarnwick
