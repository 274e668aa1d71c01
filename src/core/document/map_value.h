#pragma once

#include <cstdint>

#include "core/document/cell_grid.h"

namespace tarnwick {

// A whole map and nothing of its editing: the grid, the size and the scramble word. Map files
// are read into values and written from them; MapDocument holds one and edits it, and a map
// that only has to be held (a trial read, a copy for another thread) is a value of its own.
//
// A copy has cells of its own and copies only the rows the source uses; a move or a swap hands
// the grid over without copying a cell or allocating one.
//
// Reads check their bounds: outside them a read answers as an empty cell does.
class MapValue {
 public:
  static constexpr int MaxMapSize = 999;

  // An empty map of 200 x 200 cells with the scramble word 0, as the editor starts.
  MapValue() = default;
  MapValue(const MapValue& other);
  MapValue& operator=(const MapValue& other);
  // The source is left without a grid: it may only be assigned to or destroyed.
  MapValue(MapValue&& other) noexcept = default;
  // The two maps change places: the source holds the one this held.
  MapValue& operator=(MapValue&& other) noexcept;
  ~MapValue() = default;

  void Swap(MapValue& other) noexcept;
  friend void swap(MapValue& a, MapValue& b) noexcept { a.Swap(b); }

  // The same size, word and cells, those the grid keeps beyond the size included.
  friend bool operator==(const MapValue& a, const MapValue& b);

  const CellGrid& MapGrid() const { return grid_; }
  std::int32_t MapWidth() const { return width_; }
  std::int32_t MapHeight() const { return height_; }
  // The scramble word of the map file read last; the next save uses it.
  std::uint16_t XorWord() const { return xorWord_; }

  // Reads, bounds 0..998.
  std::int32_t GetFrontMark(std::int32_t x, std::int32_t y) const;
  bool GetDoorInfo(std::int32_t x, std::int32_t y, std::uint8_t& light, std::uint8_t& doorIndex,
                   std::uint8_t& doorOffset) const;
  std::int32_t GetAniFrameCount(std::int32_t x, std::int32_t y) const;
  std::int32_t GetObjectNumber(std::int32_t x, std::int32_t y) const;
  std::int32_t GetBackImage(std::int32_t x, std::int32_t y) const;
  std::int32_t GetMiddleImage(std::int32_t x, std::int32_t y) const;
  std::int32_t GetBigTilePiece(std::int32_t x, std::int32_t y) const;
  std::int32_t GetBigTileSet(std::int32_t x, std::int32_t y) const;
  // Any cell of the grid (0..1010); null outside it.
  const MapCell* CellAt(std::int32_t x, std::int32_t y) const;

  // The bounds of the reads and of most writes (0..998), and of SetBackImage and
  // SetMiddleImage (0..999).
  static bool InReadRange(std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x <= MaxMapSize - 1 && y <= MaxMapSize - 1;
  }
  static bool InWideRange(std::int64_t x, std::int64_t y) {
    return x >= 0 && y >= 0 && x <= MaxMapSize && y <= MaxMapSize;
  }

  // For whoever makes a whole map (a reader, a join, a merge): the grid to write, as CellGrid
  // marks it, the size and the word. The size is taken as given.
  CellGrid& Grid() { return grid_; }
  void SetSize(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
  }
  void SetXorWord(std::uint16_t word) { xorWord_ = word; }

 private:
  CellGrid grid_;
  std::int32_t width_ = 200;
  std::int32_t height_ = 200;
  std::uint16_t xorWord_ = 0;
};

}  // namespace tarnwick
