/*
 * Copies, swaps, compares and reads a whole map. Move assignment goes through Swap, while copying
 * goes through the grid's CopyFrom. The readers of a cell's fields share the fixed bounds of
 * InReadRange, not the map's width and height, so a cell beyond the size can still be read. Image
 * readers answer one less than the stored number, so a stored 0 gives -1, just as a read out of
 * bounds does.
 */
#include "core/document/map_value.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/document/map_cell.h"

namespace tarnwick {

MapValue::MapValue(const MapValue& other) : width_(other.width_), height_(other.height_), xorWord_(other.xorWord_) {
  grid_.CopyFrom(other.grid_);
}

MapValue& MapValue::operator=(const MapValue& other) {
  if (this == &other) return *this;
  grid_.CopyFrom(other.grid_);
  width_ = other.width_;
  height_ = other.height_;
  xorWord_ = other.xorWord_;
  return *this;
}

MapValue& MapValue::operator=(MapValue&& other) noexcept {
  Swap(other);
  return *this;
}

void MapValue::Swap(MapValue& other) noexcept {
  grid_.Swap(other.grid_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(xorWord_, other.xorWord_);
}

bool operator==(const MapValue& a, const MapValue& b) {
  if (a.width_ != b.width_ || a.height_ != b.height_ || a.xorWord_ != b.xorWord_) return false;
  // Outside the rows either grid uses, both are empty.
  for (int x = 0; x < CellGrid::Size; ++x) {
    // Rows used by either grid are compared: with [2, 5) in one and [4, 9) in the other, that is
    // [2, 9).
    const int first = std::min(a.grid_.UsedFirst(x), b.grid_.UsedFirst(x));
    const int end = std::max(a.grid_.UsedEnd(x), b.grid_.UsedEnd(x));
    if (first < end && std::memcmp(a.grid_.Column(x) + first, b.grid_.Column(x) + first,
                                   static_cast<std::size_t>(end - first) * sizeof(MapCell)) != 0)
      return false;
  }
  return true;
}

std::int32_t MapValue::GetFrontMark(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return 0;
  // The masked bits are answered unshifted, so callers should test for non-zero.
  return grid_.At(x, y).FrontImage & FrontMark;
}

bool MapValue::GetDoorInfo(std::int32_t x, std::int32_t y, std::uint8_t& light, std::uint8_t& doorIndex,
                           std::uint8_t& doorOffset) const {
  // On false the three outputs keep what the caller had in them.
  if (!InReadRange(x, y)) return false;
  const MapCell& cell = grid_.At(x, y);
  light = cell.Light;
  doorIndex = cell.DoorIndex;
  doorOffset = cell.DoorOffset;
  return true;
}

std::int32_t MapValue::GetAniFrameCount(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return 0;
  return grid_.At(x, y).AniFrame & 0x7F;
}

std::int32_t MapValue::GetObjectNumber(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return -1;
  return ObjectNumberOf(grid_.At(x, y));
}

std::int32_t MapValue::GetBackImage(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return -1;
  return grid_.At(x, y).BackImage - 1;
}

std::int32_t MapValue::GetMiddleImage(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return -1;
  return grid_.At(x, y).MiddleImage - 1;
}

std::int32_t MapValue::GetBigTilePiece(std::int32_t x, std::int32_t y) const {
  return GetBackImage(x, y) % BigTileSetSize;
}

std::int32_t MapValue::GetBigTileSet(std::int32_t x, std::int32_t y) const {
  // Division truncates toward zero, so with sets larger than one image the -1 of an empty cell
  // gives set 0, while GetBigTilePiece gives -1.
  return GetBackImage(x, y) / BigTileSetSize;
}

const MapCell* MapValue::CellAt(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= CellGrid::Size || y >= CellGrid::Size) return nullptr;
  return &grid_.At(x, y);
}

}  // namespace tarnwick
