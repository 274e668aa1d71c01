#pragma once

#include <cstdint>
#include <vector>

#include "core/document/cell_rect.h"

namespace tarnwick {

// Gathers the cells one change touched and gives them back as a few rectangles. Cells are
// grouped in blocks of 8 x 8: each block contributes the bounding box of its cells, boxes of
// blocks side by side in a row of blocks are joined, and equal spans of neighbouring block rows
// are joined again. So one cell stays one cell, a 2 x 2 block stays exact, and a change of the
// whole map is one rectangle. Every cell added lies inside the region; a rectangle may hold a
// few unchanged cells between changed ones, never farther than a block from them.
class RegionBuilder {
 public:
  static constexpr int BlockSize = 8;

  RegionBuilder();

  // A cell of the grid (0 <= col, row < CellGrid::Size).
  void Add(int col, int row);
  // Rows [first, end) of a column of the grid, as Add of each (first < end).
  void AddRows(int col, int first, int end);
  // The region of the cells added since the last call; empties the builder.
  CellRegion Take();

 private:
  struct Box {
    std::int16_t Left, Top, Right, Bottom;  // half-open; Left >= Right when the block is untouched
  };

  std::vector<Box> boxes_;
  std::vector<std::int32_t> touchedBlocks_;
};

}  // namespace tarnwick
