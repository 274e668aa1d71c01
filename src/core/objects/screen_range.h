#pragma once

#include <cstdint>

namespace tarnwick {

// Offsets of set entries come from files and may be anything. Drawn positions are worked out
// in 64 bits; one this far from the origin cannot be on any screen, so it is not drawn, and
// every drawn position fits an int with room for the picture's size.
inline constexpr std::int64_t FarthestDrawnPixel = std::int64_t{1} << 24;

constexpr bool OnAnyScreen(std::int64_t pixel) { return pixel >= -FarthestDrawnPixel && pixel <= FarthestDrawnPixel; }

}  // namespace tarnwick
