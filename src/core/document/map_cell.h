#pragma once

#include <cstdint>
#include <type_traits>

#include "core/util/map_units.h"

namespace tarnwick {

// A little-endian 16-bit field at any byte address. Cells are packed to their 15 file bytes,
// and this keeps every access (and every reference to a field) well-defined.
class U16Field {
 public:
  constexpr U16Field() = default;
  constexpr U16Field(std::uint16_t value) { Store(value); }  // NOLINT: used as a plain number
  constexpr operator std::uint16_t() const {                 // NOLINT: used as a plain number
    return static_cast<std::uint16_t>(bytes_[0] | (bytes_[1] << 8));
  }
  constexpr U16Field& operator=(std::uint16_t value) {
    Store(value);
    return *this;
  }
  constexpr U16Field& operator&=(std::uint16_t mask) { return *this = static_cast<std::uint16_t>(*this & mask); }
  constexpr U16Field& operator|=(std::uint16_t mask) { return *this = static_cast<std::uint16_t>(*this | mask); }
  constexpr U16Field& operator^=(std::uint16_t mask) { return *this = static_cast<std::uint16_t>(*this ^ mask); }

 private:
  constexpr void Store(std::uint16_t value) {
    bytes_[0] = static_cast<std::uint8_t>(value & 0xFF);
    bytes_[1] = static_cast<std::uint8_t>(value >> 8);
  }
  std::uint8_t bytes_[2];
};

// One map cell, laid out exactly as its 15-byte record in map and segment files.
struct MapCell {
  U16Field BackImage;    // big-tile image + 1; bit 15 is BackMark
  U16Field ExtraImage;   // carried from files; a boundary for the attribute fill
  U16Field MiddleImage;  // small-tile image + 1
  U16Field FrontImage;   // object image + 1 within ObjectLibrary; bit 15 is FrontMark
  std::uint8_t DoorIndex;     // door number in bits 0..6; bit 7 is DoorCore
  std::uint8_t DoorOffset;
  std::uint8_t AniFrame;      // frame count in bits 0..6; bit 7 is AniAlpha
  std::uint8_t AniTick;
  std::uint8_t ObjectLibrary;
  std::uint8_t Light;
  std::uint8_t Trailer;
};
static_assert(std::is_trivial_v<MapCell>, "cells are cleared and copied as bytes");
static_assert(sizeof(MapCell) == 15 && alignof(MapCell) == 1, "a cell is stored as 15 bytes");

inline constexpr std::uint16_t BackMark = 0x8000;
inline constexpr std::uint16_t FrontMark = 0x8000;
inline constexpr std::uint8_t DoorCore = 0x80;
inline constexpr std::uint8_t AniAlpha = 0x80;

// The cell's ObjectNumber: -1 for none (a FrontImage of 0 in library L gives L x 65535 - 1).
constexpr std::int32_t ObjectNumberOf(const MapCell& cell) {
  return cell.ObjectLibrary * ObjectNumberMultiplier + (cell.FrontImage & ImageMask) - 1;
}

}  // namespace tarnwick
