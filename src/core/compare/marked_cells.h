#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/compare/change_outlines.h"

namespace tarnwick {

struct CellPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

// The cells a compare view outlines, lists and walks, each marked with its kind of outline, in
// order of position: column by column, each column's rows in order, as diff lists them. Counts
// by column find the n-th marked cell and a cell's place among them without a list, so a mark
// costs the same however many cells are marked (a map may differ in every cell) and a look-up
// costs at most a column and a row of counts.
class MarkedCells {
 public:
  MarkedCells() : MarkedCells(0, 0) {}
  MarkedCells(std::int32_t width, std::int32_t height);

  std::int32_t Width() const { return kinds_.Width(); }
  std::int32_t Height() const { return kinds_.Height(); }
  // For drawing the outlines.
  const OutlinedCells& Kinds() const { return kinds_; }
  // 0 outside the cells and where nothing is marked.
  std::uint8_t KindAt(std::int32_t x, std::int32_t y) const { return kinds_.KindAt(x, y); }

  // Kind 0 takes the mark away; a cell outside is never marked. Answers whether the kind changed.
  bool Mark(std::int32_t x, std::int32_t y, std::uint8_t kind);

  std::int64_t Count() const { return count_; }
  // The marked cell at `index` in order; (-1, -1) for an index outside 0..Count()-1.
  CellPoint At(std::int64_t index) const;
  // How many marked cells come before (x, y) in order; Count() for a place past the cells.
  std::int64_t CountBefore(std::int32_t x, std::int32_t y) const;
  // The first marked cell after (x, y) in order, or before it, going round past the end; (x, y)
  // itself only when it is the one marked cell. None when nothing is marked.
  std::optional<CellPoint> After(std::int32_t x, std::int32_t y) const;
  std::optional<CellPoint> Before(std::int32_t x, std::int32_t y) const;

 private:
  OutlinedCells kinds_;
  std::vector<std::int32_t> columnCounts_;
  std::int64_t count_ = 0;
};

}  // namespace tarnwick
