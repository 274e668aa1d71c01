/*
 * Clips a rectangle to the marks; one wholly outside gets crossed or equal edges, leaving loops
 * nothing.
 */
#include "core/compare/live_comparison.h"

#include <algorithm>

namespace tarnwick {

CellRect WithinMarks(const MarkedCells& marks, const CellRect& rect) {
  return {std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, marks.Width()),
          std::min(rect.Bottom, marks.Height())};
}

}  // namespace tarnwick
