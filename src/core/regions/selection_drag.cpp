/*
 * Turns a press and the cells the pointer then passes into one change of a selection. The press
 * fixes the kind; after that only the end cell moves, and the rectangle or distance is worked out
 * afresh from both cells.
 */
#include "core/regions/selection_drag.h"

#include <algorithm>
#include <limits>

namespace tarnwick {

namespace {

SelectionDrag::Kind KindOf(const CellSelection& selection, std::int32_t col, std::int32_t row, bool shift, bool ctrl) {
  // Ctrl is tested first, so with both keys held the drag removes.
  if (ctrl) return SelectionDrag::Kind::Remove;
  if (shift) return SelectionDrag::Kind::Add;
  return selection.Contains(col, row) ? SelectionDrag::Kind::Move : SelectionDrag::Kind::Replace;
}

}  // namespace

SelectionDrag::SelectionDrag(const CellSelection& selection, std::int32_t col, std::int32_t row, bool shift, bool ctrl)
    : kind_(KindOf(selection, col, row, shift, ctrl)), fromCol_(col), fromRow_(row), toCol_(col), toRow_(row) {}

bool SelectionDrag::MoveTo(std::int32_t col, std::int32_t row) {
  const bool moving = kind_ == Kind::Move;
  // Taken before the end cell changes: pressed at column 5, a step to 6 keeps Dx at 0, while 7
  // makes it 2 and counts as a change.
  const std::int32_t dx = Dx();
  const std::int32_t dy = Dy();
  const CellRect rect = Rect();
  toCol_ = col;
  toRow_ = row;
  return moving ? dx != Dx() || dy != Dy() : rect != Rect();
}

std::int32_t SelectionDrag::Even(std::int64_t cells) {
  // Division drops the odd cell toward zero: 3 gives 2, -3 gives -2.
  const std::int64_t even = cells / 2 * 2;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(even, std::numeric_limits<std::int32_t>::min() + 1,
                                                            std::numeric_limits<std::int32_t>::max() - 1));
}

CellSelection SelectionDrag::Applied(const CellSelection& selection) const {
  CellSelection applied = selection;
  switch (kind_) {
    case Kind::Replace:
      applied.Replace(Rect());
      break;
    case Kind::Add:
      applied.Add(Rect());
      break;
    case Kind::Remove:
      applied.Remove(Rect());
      break;
    case Kind::Move:
      applied.Offset(Dx(), Dy());
      break;
  }
  return applied;
}

}  // namespace tarnwick
