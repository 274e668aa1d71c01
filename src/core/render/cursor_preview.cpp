/*
 * Computes the pixel rectangles of the cursor preview from a cell, the zoom and the footprint
 * table in the view state. Positions are worked out in 64 bits and narrowed by ClampToInt only
 * when a rectangle is stored.
 */
#include "core/render/cursor_preview.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/render/view_state.h"
#include "core/util/map_units.h"

namespace tarnwick {

namespace {

// Footprint offsets come from object-set files and may be anything; far-off rectangles are
// harmless, overflow is not.
int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// Widens before multiplying and cuts the zoomed product toward zero: index 3 with 10-pixel cells
// at zoom 0.25 is 7.5, giving 7.
std::int64_t CellOrigin(int index, int cellPixels, double zoom) {
  return static_cast<std::int64_t>(static_cast<double>(static_cast<std::int64_t>(index) * cellPixels) * zoom);
}

}  // namespace

std::vector<PreviewRect> CursorPreviewRects(const ViewState& view, int col, int row, bool eraserActive,
                                            bool objectSetMode) {
  const double zoom = view.ZoomFactor;
  const std::int64_t x = CellOrigin(col, CellWidth, zoom);
  const std::int64_t y = CellOrigin(row, CellHeight, zoom);
  const std::int64_t cellWidth = RoundHalfEven(CellWidth * zoom);
  const std::int64_t cellHeight = RoundHalfEven(CellHeight * zoom);

  std::vector<PreviewRect> rects;
  if (!eraserActive && objectSetMode) {
    // Every footprint rectangle shares this size; an entry supplies only its position.
    const std::int64_t rectWidth = RoundHalfEven(static_cast<double>(view.FootprintCellWidth) * CellWidth * zoom);
    const std::int64_t rectHeight = RoundHalfEven(static_cast<double>(view.FootprintCellHeight) * CellHeight * zoom);
    for (const FootprintRect& entry : view.FootprintRects) {
      // Equal Left and Right end the table, so later entries are ignored.
      if (entry.Left == entry.Right) break;
      // Offsets step by the rounded cell size: 2.5 pixels round to 2, so offset 4 moves 8 pixels,
      // not 10.
      const std::int64_t left = x + cellWidth * entry.Left;
      const std::int64_t top = y + cellHeight * entry.Top;
      rects.push_back(
          PreviewRect{ClampToInt(left), ClampToInt(top), ClampToInt(left + rectWidth), ClampToInt(top + rectHeight)});
    }
    // A table whose first entry ends it falls through to the single cell.
    if (!rects.empty()) return rects;
  }
  rects.push_back(PreviewRect{ClampToInt(x), ClampToInt(y), ClampToInt(x + cellWidth), ClampToInt(y + cellHeight)});
  return rects;
}

}  // namespace tarnwick
