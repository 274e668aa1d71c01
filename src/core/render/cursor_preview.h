#pragma once

#include <vector>

namespace tarnwick {

struct ViewState;

// One dotted focus rectangle in paint-area pixels, right and bottom exclusive.
struct PreviewRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const PreviewRect&, const PreviewRect&) = default;
};

// The rectangles the cursor preview draws at a cell: the footprint of the chosen object set in
// object-set mode (unless the Eraser is active and the table is not empty), else the one cell.
std::vector<PreviewRect> CursorPreviewRects(const ViewState& view, int col, int row, bool eraserActive,
                                            bool objectSetMode);

}  // namespace tarnwick
