#pragma once

#include <cstdint>

namespace tarnwick {

// Division rounding towards minus infinity, for pixel and tile positions left or above the origin.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The low byte of a number, as the game's byte fields keep it (two's complement).
constexpr std::uint8_t LowByte(std::int64_t value) { return static_cast<std::uint8_t>(static_cast<std::uint64_t>(value)); }

}  // namespace tarnwick
