#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tarnwick {

// A rectangle of grid cells, half-open: columns Left..Right-1, rows Top..Bottom-1. The unit in
// which the document announces what an edit changed and the view learns what to draw again.
struct CellRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  static constexpr CellRect OfCell(std::int32_t col, std::int32_t row) { return {col, row, col + 1, row + 1}; }
  // The cells col..col+colSpan and row..row+rowSpan, both ends included.
  static constexpr CellRect OfSpan(std::int32_t col, std::int32_t row, std::int32_t colSpan, std::int32_t rowSpan) {
    return {col, row, col + colSpan + 1, row + rowSpan + 1};
  }

  constexpr bool Empty() const { return Left >= Right || Top >= Bottom; }
  constexpr bool Contains(std::int32_t col, std::int32_t row) const {
    return col >= Left && col < Right && row >= Top && row < Bottom;
  }
  constexpr bool Intersects(const CellRect& other) const {
    return !Empty() && !other.Empty() && Left < other.Right && other.Left < Right && Top < other.Bottom &&
           other.Top < Bottom;
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  constexpr CellRect United(const CellRect& other) const {
    if (Empty()) return other;
    if (other.Empty()) return *this;
    return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
            std::max(Bottom, other.Bottom)};
  }
  constexpr bool operator==(const CellRect&) const = default;
};

// What one change touched: a few rectangles, not necessarily disjoint.
using CellRegion = std::vector<CellRect>;

}  // namespace tarnwick
