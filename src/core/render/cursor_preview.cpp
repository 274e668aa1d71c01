#include "core/render/cursor_preview.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/render/picture_extent.h"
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

PreviewRect ShownRect(const PixelRect& pixels) {
  return {ClampToInt(pixels.Left), ClampToInt(pixels.Top), ClampToInt(pixels.Right), ClampToInt(pixels.Bottom)};
}

}  // namespace

// Each rectangle covers its cells exactly as their pictures do: from the first cell's corner to
// the far edges (CellsExtent), so that it never misses a drawn cell edge by a pixel.
std::vector<PreviewRect> CursorPreviewRects(const ViewState& view, int col, int row, bool eraserActive,
                                            bool objectSetMode) {
  const double zoom = view.ZoomFactor;
  std::vector<PreviewRect> rects;
  if (!eraserActive && objectSetMode) {
    for (const FootprintRect& entry : view.FootprintRects) {
      if (entry.Left == entry.Right) break;
      rects.push_back(ShownRect(CellsExtent(std::int64_t{col} + entry.Left, std::int64_t{row} + entry.Top,
                                            view.FootprintCellWidth, view.FootprintCellHeight, zoom)));
    }
    if (!rects.empty()) return rects;
  }
  rects.push_back(ShownRect(CellsExtent(col, row, 1, 1, zoom)));
  return rects;
}

}  // namespace tarnwick
