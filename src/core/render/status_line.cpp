/*
 * Builds the status text for one map position. While segments are edited it shows only
 * coordinates, shifted by the window origin; otherwise it lists the cell's fields, falling back to
 * unshifted coordinates where there is no cell.
 */
#include "core/render/status_line.h"

#include <string>

#include "core/document/cell_grid.h"
#include "core/util/map_units.h"

namespace tarnwick {

namespace {

const char* const Caption = "Map Information: ";

// Takes 64-bit values so that a window origin plus a column cannot overflow.
std::string CoordinatesOnly(std::int64_t col, std::int64_t row) {
  return Caption + std::to_string(col) + " : " + std::to_string(row);
}

}  // namespace

std::string StatusLineText(const MapDocument& doc, int col, int row, std::int32_t windowOriginX,
                           std::int32_t windowOriginY) {
  if (doc.SegmentEditing())
    return CoordinatesOnly(std::int64_t{windowOriginX} + col, std::int64_t{windowOriginY} + row);
  // Dragging far past the paint area reaches cells the grid does not have.
  const MapCell* cell = doc.CellAt(col, row);
  if (cell == nullptr) return CoordinatesOnly(col, row);

  const std::string library = std::to_string(cell->ObjectLibrary);
  std::string text = Caption;
  // The back image appears twice, whole here and masked after the D; the object library number
  // follows both bracketed masked images.
  text += std::to_string(cell->BackImage);
  text += "(" + std::to_string(cell->FrontImage & ImageMask) + ")";
  text += library;
  text += "D(" + std::to_string(cell->BackImage & ImageMask) + ")";
  text += library;
  text += "(" + std::to_string(cell->MiddleImage) + ")";
  text += "Light:(" + std::to_string(cell->Light) + ")";
  text += "AniFrame:(" + std::to_string(cell->AniFrame) + ")";
  text += "AniTick:(" + std::to_string(cell->AniTick) + ")";
  return text;
}

}  // namespace tarnwick
