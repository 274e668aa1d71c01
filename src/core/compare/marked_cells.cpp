/*
 * Keeps a kind for each cell together with the number of marked cells per column and in total.
 * Mark updates all three, and the look-ups skip whole columns by their counts before they scan a
 * single one.
 */
#include "core/compare/marked_cells.h"

#include <algorithm>
#include <cstddef>

namespace tarnwick {

MarkedCells::MarkedCells(std::int32_t width, std::int32_t height)
    : kinds_(width, height), columnCounts_(static_cast<std::size_t>(kinds_.Width())) {}

bool MarkedCells::Mark(std::int32_t x, std::int32_t y, std::uint8_t kind) {
  const std::uint8_t was = kinds_.KindAt(x, y);
  // The bounds need their own test, because KindAt answers 0 outside and a kind other than 0 would
  // pass as a change.
  if (was == kind || x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
  kinds_.Mark(x, y, kind);
  // 1 for a new mark, -1 for one taken away, 0 when one kind replaces another.
  const int change = (kind != 0) - (was != 0);
  columnCounts_[static_cast<std::size_t>(x)] += change;
  count_ += change;
  return true;
}

CellPoint MarkedCells::At(std::int64_t index) const {
  if (index < 0 || index >= count_) return {-1, -1};
  std::int32_t x = 0;
  for (; x < Width(); ++x) {
    const std::int32_t inColumn = columnCounts_[static_cast<std::size_t>(x)];
    if (index < inColumn) break;
    index -= inColumn;
  }
  const std::uint8_t* column = kinds_.Column(x);
  std::int32_t y = 0;
  // Needs no end test: index is below this column's count, and goes down only at marked cells.
  for (;; ++y) {
    if (column[y] != 0 && index-- == 0) break;
  }
  return {x, y};
}

std::int64_t MarkedCells::CountBefore(std::int32_t x, std::int32_t y) const {
  if (x < 0) return 0;
  if (x >= Width()) return count_;
  std::int64_t before = 0;
  for (std::int32_t column = 0; column < x; ++column) before += columnCounts_[static_cast<std::size_t>(column)];
  const std::uint8_t* kinds = kinds_.Column(x);
  const std::int32_t rows = std::clamp(y, 0, Height());
  before += std::count_if(kinds, kinds + rows, [](std::uint8_t kind) { return kind != 0; });
  return before;
}

std::optional<CellPoint> MarkedCells::After(std::int32_t x, std::int32_t y) const {
  if (count_ == 0) return std::nullopt;
  // A marked (x, y) is itself skipped. At the last of three marked cells this is 2 + 1 = 3, which
  // is not below count_, so the walk goes round to 0.
  const std::int64_t next = CountBefore(x, y) + (KindAt(x, y) != 0 ? 1 : 0);
  return At(next < count_ ? next : 0);
}

std::optional<CellPoint> MarkedCells::Before(std::int32_t x, std::int32_t y) const {
  if (count_ == 0) return std::nullopt;
  const std::int64_t before = CountBefore(x, y);
  return At(before > 0 ? before - 1 : count_ - 1);
}

}  // namespace tarnwick
