#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/document/map_cell.h"

namespace tarnwick {

// A copied piece of a map: a rectangle of whole cells and which of them belong to the piece (a
// selection of several rectangles leaves holes in its bounds). Column by column, as the grid is,
// so that copying and pasting move whole runs of a column at a time. A window draws it as a
// stamp from Cell and Holds.
//
// The clip keeps every field of its cells but the trailer, which is always 0 here, and a cell
// outside the piece is always empty: two clips of the same piece compare equal.
class CellClip {
 public:
  // No piece: 0 x 0.
  CellClip() = default;
  // A piece of `width` x `height` empty cells, none of them belonging to it yet. Unchecked:
  // both are 0 or more.
  CellClip(std::int32_t width, std::int32_t height);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // Unchecked: 0 <= col < Width(), 0 <= row < Height().
  const MapCell& Cell(std::int32_t col, std::int32_t row) const { return cells_[Index(col, row)]; }
  bool Holds(std::int32_t col, std::int32_t row) const { return holds_[Index(col, row)] != 0; }
  // Column `col`: Height() cells and as many flags (1: the cell belongs to the piece).
  const MapCell* Column(std::int32_t col) const { return &cells_[Index(col, 0)]; }
  const std::uint8_t* HoldsColumn(std::int32_t col) const { return &holds_[Index(col, 0)]; }

  // The cell becomes part of the piece with these fields (its trailer is dropped).
  void Put(std::int32_t col, std::int32_t row, const MapCell& cell);
  // Rows [first, end) of column `col` become part of the piece, copied from `cells`.
  void PutRows(std::int32_t col, std::int32_t first, std::int32_t end, const MapCell* cells);

  bool operator==(const CellClip&) const;

 private:
  std::size_t Index(std::int32_t col, std::int32_t row) const {
    return static_cast<std::size_t>(col) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(row);
  }

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::vector<MapCell> cells_;
  std::vector<std::uint8_t> holds_;
};

}  // namespace tarnwick
