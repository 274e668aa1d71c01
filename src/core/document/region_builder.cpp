/*
 * Gathers single cells and column runs into a short list of rectangles. The grid is divided into
 * square blocks, each with one bounding box that AddRows grows; Take joins neighbouring boxes and
 * leaves the builder empty for the next round. The rectangles cover every added cell, but may also
 * cover cells between them that were never added.
 */
#include "core/document/region_builder.h"

#include <algorithm>

#include "core/document/cell_grid.h"

namespace tarnwick {

namespace {

constexpr int BlocksPerSide = (CellGrid::Size + RegionBuilder::BlockSize - 1) / RegionBuilder::BlockSize;

}  // namespace

// An empty box has its edges reversed, so the first cell's min and max set all four sides.
RegionBuilder::RegionBuilder()
    : boxes_(static_cast<std::size_t>(BlocksPerSide) * BlocksPerSide, Box{CellGrid::Size, CellGrid::Size, 0, 0}) {}

void RegionBuilder::Add(int col, int row) { AddRows(col, row, row + 1); }

// The column and rows index the boxes directly, so they must lie inside the grid; an empty run
// adds nothing.
void RegionBuilder::AddRows(int col, int first, int end) {
  // The part of the run inside each block it crosses.
  for (int top = first; top < end;) {
    // With blocks of 64 rows, [60, 130) would split into [60, 64), [64, 128) and [128, 130).
    const int bottom = std::min(end, (top / BlockSize + 1) * BlockSize);
    const int block = (top / BlockSize) * BlocksPerSide + col / BlockSize;
    Box& box = boxes_[static_cast<std::size_t>(block)];
    // Tested before the box grows, so a block is listed only once.
    if (box.Left >= box.Right) touchedBlocks_.push_back(block);
    box.Left = static_cast<std::int16_t>(std::min<int>(box.Left, col));
    box.Top = static_cast<std::int16_t>(std::min<int>(box.Top, top));
    box.Right = static_cast<std::int16_t>(std::max<int>(box.Right, col + 1));
    box.Bottom = static_cast<std::int16_t>(std::max<int>(box.Bottom, bottom));
    top = bottom;
  }
}

CellRegion RegionBuilder::Take() {
  // Row of blocks by row of blocks, left to right.
  std::sort(touchedBlocks_.begin(), touchedBlocks_.end());

  // Runs of touched blocks side by side become one rectangle each.
  std::vector<CellRect> runs;
  int previous = -2;
  for (const std::int32_t block : touchedBlocks_) {
    Box& box = boxes_[static_cast<std::size_t>(block)];
    const CellRect rect{box.Left, box.Top, box.Right, box.Bottom};
    // The last block of one row and the first of the next have consecutive numbers; the modulo
    // keeps them apart.
    const bool continues = block == previous + 1 && block % BlocksPerSide != 0;
    if (continues) {
      runs.back() = runs.back().United(rect);
    } else {
      runs.push_back(rect);
    }
    previous = block;
    box = Box{CellGrid::Size, CellGrid::Size, 0, 0};
  }
  touchedBlocks_.clear();

  // Runs with the same columns in neighbouring rows of blocks become one rectangle.
  std::stable_sort(runs.begin(), runs.end(), [](const CellRect& a, const CellRect& b) {
    // The sort must be stable: runs with equal columns stay in top-to-bottom order, so comparing
    // with the last rectangle is enough.
    return a.Left != b.Left ? a.Left < b.Left : a.Right < b.Right;
  });
  CellRegion region;
  for (const CellRect& run : runs) {
    if (!region.empty()) {
      CellRect& last = region.back();
      const bool sameColumns = last.Left == run.Left && last.Right == run.Right;
      // Bottom is exclusive, hence the - 1 to find the block of the last covered row.
      const bool neighbours = run.Top / BlockSize - (last.Bottom - 1) / BlockSize <= 1;
      if (sameColumns && neighbours) {
        last = last.United(run);
        continue;
      }
    }
    region.push_back(run);
  }
  return region;
}

}  // namespace tarnwick
