#pragma once

#include <cstdint>
#include <vector>

namespace tarnwick {

// What one cell of an object set receives, at an offset from the anchor cell. A plain value:
// every copy copies all eleven fields.
struct ObjectSetEntry {
  std::int32_t Dx = 0;
  std::int32_t Dy = 0;
  std::int32_t TileIndex = 0;        // big-tile image index; -1 = none
  std::int32_t ObjectRef = 0;        // ObjectNumber; -1 = none
  std::uint8_t Frames = 0;           // low 7 bits of AniFrame
  std::uint8_t Ticks = 0;            // AniTick
  std::uint8_t Alpha = 0;            // 0 or 1: AniAlpha
  std::uint8_t LightValue = 0;       // Light when non-zero
  std::uint8_t DoorValue = 0;        // door number in bits 0..6, DoorCore in bit 7
  std::uint8_t DoorOffsetValue = 0;  // DoorOffset, written with DoorValue
  std::uint8_t Marks = 0;            // bit 0 BackMark, bit 1 FrontMark

  friend bool operator==(const ObjectSetEntry&, const ObjectSetEntry&) = default;
};

// Mark bits of an entry.
inline constexpr std::uint8_t EntryBackMark = 1;
inline constexpr std::uint8_t EntryFrontMark = 2;

// A multi-cell arrangement; later entries are drawn over earlier ones.
struct ObjectSet {
  std::vector<ObjectSetEntry> Entries;

  friend bool operator==(const ObjectSet&, const ObjectSet&) = default;
};

}  // namespace tarnwick
