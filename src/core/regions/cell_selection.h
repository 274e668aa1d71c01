#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/cell_rect.h"

namespace tarnwick {

// Big tiles stand on even cells, so a selection starts on an even cell and spans an even
// number of them: it never cuts a big tile in half.
constexpr std::int32_t EvenFloor(std::int64_t value) {
  return static_cast<std::int32_t>(value >= 0 ? value / 2 * 2 : -((-value + 1) / 2 * 2));
}
constexpr std::int32_t EvenCeil(std::int64_t value) { return EvenFloor(value + 1); }

// One edge of a selection's outline, between a selected and an unselected cell, in cell units:
// a horizontal edge runs along the top of row `At` from column From to To (exclusive), a vertical
// one along the left of column `At` from row From to To.
struct OutlineEdge {
  bool Horizontal = true;
  std::int32_t At = 0;
  std::int32_t From = 0;
  std::int32_t To = 0;
  constexpr bool operator==(const OutlineEdge&) const = default;
};

// The cells a user has selected: a few rectangles on the even grid, kept apart from each other
// (no cell lies in two). Every rectangle lies inside 0..SelectionArea, the even bound just past the
// largest map; the part of it outside the map is left out by the operations, not here.
class CellSelection {
 public:
  static constexpr std::int32_t SelectionArea = 1000;

  // The rectangle snapped outward to the even grid and clipped to the selection area.
  static CellRect Snapped(const CellRect& rect);
  // The rectangle a drag from cell (col0, row0) to cell (col1, row1) covers, both corners
  // included, in any order, snapped.
  static CellRect OfDrag(std::int32_t col0, std::int32_t row0, std::int32_t col1, std::int32_t row1);

  // A drag without modifiers: the selection becomes the rectangle.
  void Replace(const CellRect& rect);
  // Shift: the rectangle's cells are added.
  void Add(const CellRect& rect);
  // Ctrl: the rectangle's cells are taken out (a rectangle may split into several).
  void Remove(const CellRect& rect);
  void Clear() { rects_.clear(); }
  // Ctrl+A: every cell of a map of that size.
  void SelectAll(std::int32_t mapWidth, std::int32_t mapHeight);
  // Every rectangle shifted by (dx, dy) rounded down to even, then clipped to the selection area:
  // the selection follows its content when it moves.
  void Offset(std::int32_t dx, std::int32_t dy);

  bool Empty() const { return rects_.empty(); }
  const std::vector<CellRect>& Rects() const { return rects_; }
  bool Contains(std::int32_t col, std::int32_t row) const;
  // The smallest rectangle holding every selected cell; empty for an empty selection.
  CellRect Bounds() const;
  std::int64_t CellCount() const;
  // The selection as it stands on a map of that size: the rectangles clipped to it.
  CellSelection ClippedTo(std::int32_t mapWidth, std::int32_t mapHeight) const;

  // The edges between selected and unselected cells, joined into the longest runs: what the
  // window draws as the outline, at any zoom.
  std::vector<OutlineEdge> Outline() const;
  // For the status bar: the size of the bounds, "6 x 4", with the number of cells when the
  // selection does not fill them, "10 x 8, 56 cells"; "" for an empty selection. Only the part
  // on a map of that size counts.
  std::string SizeText(std::int32_t mapWidth, std::int32_t mapHeight) const;

  bool operator==(const CellSelection&) const = default;

 private:
  // Cuts every rectangle so that none of its cells lies in `rect`.
  void CutOut(const CellRect& rect);

  std::vector<CellRect> rects_;
};

}  // namespace tarnwick
