#pragma once

#include <cstdint>

#include "core/document/cell_rect.h"
#include "core/regions/cell_selection.h"

namespace tarnwick {

// A drag of the selection tool, from the press to the release, over the cells under the pointer.
// From a selected cell without Shift or Ctrl it moves what the selection holds; otherwise it
// spans a rectangle (the press alone spans its 2 x 2 block) that becomes the selection, or with
// Shift is added to it, or with Ctrl is taken out of it. What it makes keeps to the even grid.
class SelectionDrag {
 public:
  enum class Kind : std::uint8_t { Replace, Add, Remove, Move };

  SelectionDrag(const CellSelection& selection, std::int32_t col, std::int32_t row, bool shift, bool ctrl);

  Kind What() const { return kind_; }
  // The pointer is over the cell now: answers whether what the drag makes changed.
  bool MoveTo(std::int32_t col, std::int32_t row);

  // Replace, Add and Remove: the rectangle spanned so far, snapped.
  CellRect Rect() const { return CellSelection::OfDrag(fromCol_, fromRow_, toCol_, toRow_); }
  // Move: how far the content goes, the pointer's way rounded toward it to even cells, so that a
  // cell either way is no move and two cells are one block.
  std::int32_t Dx() const { return Even(toCol_ - std::int64_t{fromCol_}); }
  std::int32_t Dy() const { return Even(toRow_ - std::int64_t{fromRow_}); }

  // The selection as the release leaves it: with the rectangle, or moved along with its content.
  CellSelection Applied(const CellSelection& selection) const;

 private:
  static std::int32_t Even(std::int64_t cells);

  Kind kind_;
  std::int32_t fromCol_;
  std::int32_t fromRow_;
  std::int32_t toCol_;
  std::int32_t toRow_;
};

}  // namespace tarnwick
