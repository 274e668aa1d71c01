#pragma once

#include <cstdint>

namespace tarnwick {

// Little-endian 16-bit words, as the game's files store them.
inline std::uint16_t GetU16(const unsigned char* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

inline void PutU16(char* at, std::uint16_t value) {
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>(value >> 8);
}

// A number in 7-bit groups, low first, the high bit set on all but the last: small numbers take
// one byte. Writes at `out` and answers where it ends.
template <typename Out>
Out PutVarint(Out out, std::uint64_t value) {
  while (value >= 0x80) {
    *out++ = static_cast<std::uint8_t>(value | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<std::uint8_t>(value);
  return out;
}

}  // namespace tarnwick
