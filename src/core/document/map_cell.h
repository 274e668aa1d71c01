#pragma once

#include <cstdint>

namespace tarnwick {

// One map cell, laid out exactly as its 15-byte record in map and segment files.
#pragma pack(push, 1)
struct MapCell {
  std::uint16_t BackImage;    // big-tile image + 1; bit 15 is BackMark
  std::uint16_t ExtraImage;   // carried from files; a boundary for the attribute fill
  std::uint16_t MiddleImage;  // small-tile image + 1
  std::uint16_t FrontImage;   // object image + 1 within ObjectLibrary; bit 15 is FrontMark
  std::uint8_t DoorIndex;     // door number in bits 0..6; bit 7 is DoorCore
  std::uint8_t DoorOffset;
  std::uint8_t AniFrame;      // frame count in bits 0..6; bit 7 is AniAlpha
  std::uint8_t AniTick;
  std::uint8_t ObjectLibrary;
  std::uint8_t Light;
  std::uint8_t Trailer;
};
#pragma pack(pop)
static_assert(sizeof(MapCell) == 15, "a cell is stored as 15 bytes");

inline constexpr std::uint16_t BackMark = 0x8000;
inline constexpr std::uint16_t FrontMark = 0x8000;
inline constexpr std::uint8_t DoorCore = 0x80;
inline constexpr std::uint8_t AniAlpha = 0x80;

// Object numbers are library x 65535 + image index (not 65536).
inline constexpr std::int32_t ObjectNumberMultiplier = 65535;
inline constexpr int ObjectLibraryCount = 18;

// The object library (0 = "Objects.qbl" .. 17 = "Objects18.qbl") an object number draws from.
constexpr int ObjectLibraryOf(std::int32_t objectNumber) {
  const std::int32_t library = objectNumber / ObjectNumberMultiplier;
  return (library >= 0 && library < ObjectLibraryCount) ? library : 0;
}

}  // namespace tarnwick
