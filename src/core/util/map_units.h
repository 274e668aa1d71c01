#pragma once

#include <cstdint>

namespace tarnwick {

// The sizes and numberings every part of the editor shares.

// A cell is 48 x 32 pixels at zoom 1; big tiles cover 2 x 2 cells.
inline constexpr int CellWidth = 48;
inline constexpr int CellHeight = 32;

// Image number = set x set size + piece, in the big-tile and small-tile libraries.
inline constexpr int BigTileSetSize = 50;
inline constexpr int SmallTileSetSize = 60;

// Image references keep 15 bits; bit 15 of BackImage and FrontImage is a mark.
inline constexpr std::uint16_t ImageMask = 0x7FFF;

// Marker images of the small-tile library: a light, an ExtraImage and a FrontMark.
inline constexpr int MarkLight = 57;
inline constexpr int MarkExtra = 58;
inline constexpr int MarkFront = 59;

// ObjectNumber = object library x 65535 + image index (not 65536); -1 is no object.
inline constexpr std::int32_t ObjectNumberMultiplier = 65535;
inline constexpr int ObjectLibraryCount = 18;
inline constexpr std::int32_t NoObject = -1;

constexpr std::int64_t EncodeObjectNumber(std::int64_t library, std::int64_t image) {
  return library * ObjectNumberMultiplier + image;
}

// The image index within its library (signed remainder, as the numbering is signed).
constexpr std::int32_t ObjectImageOf(std::int32_t objectNumber) { return objectNumber % ObjectNumberMultiplier; }

// The object library (0 = "Objects.qbl" .. 17 = "Objects18.qbl") an object number draws from;
// numbers outside the eighteen libraries draw from the first.
constexpr int ObjectLibraryOf(std::int32_t objectNumber) {
  const std::int32_t library = objectNumber / ObjectNumberMultiplier;
  return (library >= 0 && library < ObjectLibraryCount) ? library : 0;
}

}  // namespace tarnwick
