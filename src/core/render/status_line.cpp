#include "core/render/status_line.h"

#include <string>

#include "core/document/cell_grid.h"
#include "core/util/map_units.h"

namespace tarnwick {

namespace {

const char* const Caption = "Map Information: ";

std::string CoordinatesOnly(std::int64_t col, std::int64_t row) {
  std::string text = Caption;
  text += std::to_string(col);
  text += " : ";
  text += std::to_string(row);
  return text;
}

// "label(number)", appended piece by piece: a literal added in front of a temporary string
// makes GCC warn of an overlapping copy that cannot happen.
void AppendBracketed(std::string& text, const char* label, std::int64_t number) {
  text += label;
  text += '(';
  text += std::to_string(number);
  text += ')';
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
  text += std::to_string(cell->BackImage);
  AppendBracketed(text, "", cell->FrontImage & ImageMask);
  text += library;
  AppendBracketed(text, "D", cell->BackImage & ImageMask);
  text += library;
  AppendBracketed(text, "", cell->MiddleImage);
  AppendBracketed(text, "Light:", cell->Light);
  AppendBracketed(text, "AniFrame:", cell->AniFrame);
  AppendBracketed(text, "AniTick:", cell->AniTick);
  return text;
}

}  // namespace tarnwick
