#include "core/render/map_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/document/map_cell.h"
#include "core/document/map_document.h"
#include "core/render/canvas.h"
#include "core/render/view_state.h"

namespace tarnwick {

namespace {

constexpr int CellWidth = 48;
constexpr int CellHeight = 32;
// The accessors answer "empty" at 999, so nothing there can be drawn.
constexpr std::int64_t LastDrawable = MapDocument::MaxMapSize - 1;

constexpr int MarkLight = 57;
constexpr int MarkExtra = 58;
constexpr int MarkFront = 59;
constexpr int FillerBigTile = 99;

// Trunc toward zero, kept far inside 64 bits whatever the zoom or window size.
std::int64_t TruncClamped(double value) {
  constexpr double Limit = 1e15;
  if (std::isnan(value)) return 0;
  return static_cast<std::int64_t>(std::clamp(value, -Limit, Limit));
}

// Trunc(index x cellPixels x Z): the multiplication order decides the rounding, so keep it.
int CellPixel(std::int64_t index, int cellPixels, double zoom) {
  return static_cast<int>(std::clamp<std::int64_t>(
      TruncClamped(static_cast<double>(index * cellPixels) * zoom), INT32_MIN, INT32_MAX));
}

CellRange Intersect(CellRange a, std::int64_t lastCol, std::int64_t lastRow) {
  a.FirstCol = std::max<std::int64_t>(a.FirstCol, 0);
  a.FirstRow = std::max<std::int64_t>(a.FirstRow, 0);
  a.LastCol = std::min(a.LastCol, lastCol);
  a.LastRow = std::min(a.LastRow, lastRow);
  return a;
}

// Pixel positions of the cells of a range, computed once per routine instead of per pass.
struct CellOrigins {
  std::vector<int> X;  // left edge of each column
  std::vector<int> Y;  // top edge of each row, plus one more: the bottom of the last row

  CellOrigins(const CellRange& range, double zoom) {
    if (range.Empty()) return;
    X.reserve(static_cast<std::size_t>(range.LastCol - range.FirstCol + 1));
    for (std::int64_t c = range.FirstCol; c <= range.LastCol; ++c) X.push_back(CellPixel(c, CellWidth, zoom));
    Y.reserve(static_cast<std::size_t>(range.LastRow - range.FirstRow + 2));
    for (std::int64_t r = range.FirstRow; r <= range.LastRow + 1; ++r) Y.push_back(CellPixel(r, CellHeight, zoom));
  }
};

std::string DoorPrefix(std::uint8_t doorIndex) { return (doorIndex & DoorCore) ? "Dx" : "D"; }

// Draws the layers of a pass over a range, rows outer and columns inner, both ascending.
class PassPainter {
 public:
  PassPainter(const MapDocument& doc, const ViewState& view, Canvas& canvas, const CellRange& range)
      : doc_(doc), view_(view), canvas_(canvas), range_(range), origins_(range, view.ZoomFactor) {}

  template <typename PerCell>
  void ForEachCell(std::int64_t lastRow, PerCell&& perCell) const {
    const std::int64_t rowEnd = std::min(lastRow, range_.LastRow);
    for (std::int64_t r = range_.FirstRow; r <= rowEnd; ++r) {
      const int y = origins_.Y[static_cast<std::size_t>(r - range_.FirstRow)];
      for (std::int64_t c = range_.FirstCol; c <= range_.LastCol; ++c) {
        perCell(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r),
                origins_.X[static_cast<std::size_t>(c - range_.FirstCol)], y);
      }
    }
  }

  int BottomOf(std::int32_t row) const { return origins_.Y[static_cast<std::size_t>(row - range_.FirstRow + 1)]; }

  void BigTile(std::int32_t c, std::int32_t r, int x, int y) const {
    const std::int32_t n = doc_.GetBackImage(c, r);
    if (n >= 0) canvas_.DrawScaled(LibraryTiles, x, y, n, view_.ZoomFactor);
  }

  void SmallTile(std::int32_t c, std::int32_t r, int x, int y) const {
    const std::int32_t n = doc_.GetMiddleImage(c, r);
    if (n < 0) return;
    if (view_.TransparentMiddle) {
      canvas_.DrawScaledTransparent(LibrarySmTiles, x, y, n, view_.ZoomFactor, true);
    } else {
      canvas_.DrawScaled(LibrarySmTiles, x, y, n, view_.ZoomFactor);
    }
  }

  void Object(std::int32_t c, std::int32_t r, int x) const {
    const std::int32_t n = doc_.GetObjectNumber(c, r);
    if (n < 0) return;
    canvas_.DrawScaledTransparent(ObjectLibraryId(ObjectLibraryOf(n)), x, BottomOf(r), n % ObjectNumberMultiplier,
                                  view_.ZoomFactor, false);
  }

  void AttributeMarks(std::int32_t c, std::int32_t r, int x, int y) const {
    const MapCell* cell = doc_.CellAt(c, r);
    if (cell != nullptr && cell->ExtraImage != 0) Mark(MarkExtra, x, y);
    if (doc_.GetFrontMark(c, r) != 0) Mark(MarkFront, x, y);
  }

  void Mark(int image, int x, int y) const {
    canvas_.DrawScaledTransparent(LibrarySmTiles, x, y, image, view_.ZoomFactor, true);
  }

 private:
  const MapDocument& doc_;
  const ViewState& view_;
  Canvas& canvas_;
  CellRange range_;
  CellOrigins origins_;
};

// The visible window cut to one cell, or an empty range.
CellRange SingleVisibleCell(const ViewportGeometry& geometry, double zoom, std::int64_t col, std::int64_t row) {
  const CellRange visible = VisibleCells(geometry, zoom);
  CellRange cell{col, col, row, row};
  cell.FirstCol = std::max(cell.FirstCol, visible.FirstCol);
  cell.LastCol = std::min(cell.LastCol, visible.LastCol);
  cell.FirstRow = std::max(cell.FirstRow, visible.FirstRow);
  cell.LastRow = std::min(cell.LastRow, visible.LastRow);
  return cell;
}

}  // namespace

CellRange VisibleCells(const ViewportGeometry& geometry, double zoom) {
  const std::int64_t c0 = TruncClamped(static_cast<double>(geometry.ScrollX / CellWidth) / zoom);
  const std::int64_t r0 = TruncClamped(static_cast<double>(geometry.ScrollY / CellHeight) / zoom);
  const auto reach = [zoom](int outer, int cellPixels) {
    const double cells = static_cast<double>(outer / cellPixels) / zoom;
    return std::isnan(cells) ? 0 : static_cast<std::int64_t>(std::nearbyint(std::clamp(cells, -1e15, 1e15)));
  };
  CellRange range{c0 - 1, c0 + reach(geometry.WindowWidth, CellWidth), r0 - 1,
                  r0 + reach(geometry.WindowHeight, CellHeight)};
  return Intersect(range, LastDrawable, LastDrawable);
}

void MapPaintPaint(const MapDocument& doc, ViewState& view, const ViewportGeometry& geometry, Canvas& canvas) {
  const double zoom = view.ZoomFactor;
  // Each pass walks the paint area's extent but draws only visible cells: walking the
  // intersection instead visits the same cells in the same order.
  const std::int64_t extentCols = TruncClamped(static_cast<double>(geometry.PaintWidth / CellWidth) / zoom) + 2;
  const std::int64_t extentRows = TruncClamped(static_cast<double>(geometry.PaintHeight / CellHeight) / zoom) + 2;
  // Objects of the rows just below the map reach up into it.
  constexpr std::int64_t ObjectExtraRows = 8;
  const CellRange range =
      Intersect(VisibleCells(geometry, zoom), extentCols, extentRows + ObjectExtraRows);
  const std::int64_t tileRows = std::min(range.LastRow, extentRows);

  if (!range.Empty()) {
    const PassPainter painter(doc, view, canvas, range);
    if (view.ShowBackgroundTiles) {
      painter.ForEachCell(tileRows, [&](std::int32_t c, std::int32_t r, int x, int y) {
        if ((c % 2) == 0 && (r % 2) == 0) painter.BigTile(c, r, x, y);
      });
    }
    if (view.ShowMiddleTiles) {
      painter.ForEachCell(tileRows, [&](std::int32_t c, std::int32_t r, int x, int y) { painter.SmallTile(c, r, x, y); });
    }
    if (view.ShowObjects) {
      painter.ForEachCell(range.LastRow, [&](std::int32_t c, std::int32_t r, int x, int) { painter.Object(c, r, x); });
    }
    const bool doorLabels = zoom >= 0.9;
    painter.ForEachCell(tileRows, [&](std::int32_t c, std::int32_t r, int x, int y) {
      if (view.ShowAttributes) {
        painter.AttributeMarks(c, r, x, y);
        if (doc.GetAniFrameCount(c, r) > 0) canvas.DrawText(x, y, "*");
      }
      std::uint8_t light = 0;
      std::uint8_t doorIndex = 0;
      std::uint8_t doorOffset = 0;
      if (!doc.GetDoorInfo(c, r, light, doorIndex, doorOffset)) return;
      if (light > 0) painter.Mark(MarkLight, x, y);
      if (doorLabels && doorIndex > 0) {
        canvas.DrawText(x, y,
                        DoorPrefix(doorIndex) + std::to_string(doorIndex & 0x7F) + "/" + std::to_string(doorOffset));
      }
    });
  }

  const int right = geometry.PaintWidth - 1;
  const int bottom = geometry.PaintHeight - 1;
  canvas.DrawLine(0, bottom, right, bottom);
  canvas.DrawLine(right, bottom, right, 0);
  view.PreviewShown = false;
}

void RedrawCells(const MapDocument& doc, const ViewState& view, const ViewportGeometry& geometry, Canvas& canvas,
                 int col, int row, int colSpan, int rowSpan) {
  CellRange range = VisibleCells(geometry, view.ZoomFactor);
  range.FirstCol = std::max<std::int64_t>(range.FirstCol, col);
  range.FirstRow = std::max<std::int64_t>(range.FirstRow, row);
  range.LastCol = std::min(range.LastCol, static_cast<std::int64_t>(col) + colSpan);
  range.LastRow = std::min(range.LastRow, static_cast<std::int64_t>(row) + rowSpan);
  if (range.Empty()) return;

  const PassPainter painter(doc, view, canvas, range);
  if (view.ShowBackgroundTiles) {
    painter.ForEachCell(range.LastRow, [&](std::int32_t c, std::int32_t r, int x, int y) {
      if ((c % 2) == 0 && (r % 2) == 0) {
        painter.BigTile(c, r, x, y);
      } else {
        canvas.DrawScaled(LibraryTiles, x, y, FillerBigTile, view.ZoomFactor);
      }
    });
  }
  if (view.ShowMiddleTiles) {
    painter.ForEachCell(range.LastRow, [&](std::int32_t c, std::int32_t r, int x, int y) { painter.SmallTile(c, r, x, y); });
  }
  const bool doorMarks = view.ZoomFactor >= 0.8;
  painter.ForEachCell(range.LastRow, [&](std::int32_t c, std::int32_t r, int x, int y) {
    std::uint8_t light = 0;
    std::uint8_t doorIndex = 0;
    std::uint8_t doorOffset = 0;
    if (!doc.GetDoorInfo(c, r, light, doorIndex, doorOffset)) return;
    if (light > 0) painter.Mark(MarkLight, x, y);
    // Unscaled offsets: the short mark sits beside the cell at every zoom.
    if (doorMarks && doorIndex > 0) canvas.DrawText(x + 16, y - 26, DoorPrefix(doorIndex));
  });
}

void DrawCellObject(const MapDocument& doc, const ViewState& view, const ViewportGeometry& geometry, Canvas& canvas,
                    int col, int row) {
  const CellRange cell = SingleVisibleCell(geometry, view.ZoomFactor, col, row);
  if (cell.Empty()) return;
  const PassPainter painter(doc, view, canvas, cell);
  painter.ForEachCell(cell.LastRow, [&](std::int32_t c, std::int32_t r, int x, int y) {
    if (view.ShowObjects) painter.Object(c, r, x);
    if (view.ShowAttributes) painter.AttributeMarks(c, r, x, y);
  });
}

}  // namespace tarnwick
