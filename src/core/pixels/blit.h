#pragma once

#include <cstdint>

#include "core/pixels/surface.h"

namespace tarnwick {

// Pixels that hold pure black are left out by keyed blits: the libraries' transparent colour.
inline constexpr std::uint32_t TransparentKey = ColourBlack;

// A read-only picture of 0xFFRRGGBB pixels, rows top-down without padding.
struct PixelView {
  int Width = 0;
  int Height = 0;
  const std::uint32_t* Pixels = nullptr;
};

// The region of a surface a blit may change: Left/Top included, Right/Bottom excluded.
struct ClipRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

enum class BlitMode : std::uint8_t { Opaque, Keyed };

// An image dimension times zoom, rounded to nearest with halves to even. A zoom that is not a
// positive finite number gives 0; results are held to a size no surface reaches, so callers may
// add them to coordinates in 64 bits without overflow.
std::int64_t ScaledSize(int size, double zoom);

// The source row or column that offset `offset` (0 <= offset < size) of a `size`-long stretch
// of `sourceSize` pixels shows: offset * sourceSize / size, never out of range.
std::int64_t ScaledSourceIndex(std::int64_t offset, int sourceSize, std::int64_t size);

// Draws `source` stretched to `width` x `height` with its top-left corner at (x, y) of `target`,
// nearest neighbour (destination column d takes source column d * sourceWidth / width), changing
// only pixels inside `clip` and the surface. Keyed mode leaves out source pixels equal to
// TransparentKey. When the size equals the source size every row is a straight copy.
void BlitScaled(Surface& target, const ClipRect& clip, std::int64_t x, std::int64_t y, const PixelView& source,
                std::int64_t width, std::int64_t height, BlitMode mode);

// The whole surface as a clip rectangle.
inline ClipRect FullClip(const Surface& surface) { return {0, 0, surface.Width(), surface.Height()}; }

}  // namespace tarnwick
