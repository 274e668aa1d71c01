/*
 * Draws two-pixel lines around groups of marked cells on a picture. Marks are kept column by
 * column in OutlinedCells; a drawing first narrows the cells to those whose lines can reach the
 * clip, then works out their pixel edges, then draws a side of a cell only where the neighbour
 * there has another kind. Edges come from absolute cell indices, so drawing a part gives the same
 * pixels as drawing the whole.
 */
#include "core/compare/change_outlines.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/util/map_units.h"

namespace tarnwick {

namespace {

// Fills the pixels [left, right) x [top, bottom), cut to `clip`.
void FillBox(Surface& picture, const PixelRect& clip, std::int64_t left, std::int64_t top, std::int64_t right,
             std::int64_t bottom, std::uint32_t colour) {
  // Rows are written without a bounds check, so the clip must already lie inside the picture. A
  // reversed width has to be refused here, since std::fill cannot take it, while a reversed height
  // merely leaves the loop unentered.
  left = std::max(left, clip.Left);
  top = std::max(top, clip.Top);
  right = std::min(right, clip.Right);
  bottom = std::min(bottom, clip.Bottom);
  if (left >= right) return;
  for (std::int64_t y = top; y < bottom; ++y) {
    std::uint32_t* row = picture.Row(static_cast<int>(y));
    std::fill(row + left, row + right, colour);
  }
}

// The picture pixels at which the cells [first, end) of one direction start, and the one after
// the last: edges[i] for cell first + i.
void CellEdges(std::vector<std::int64_t>& edges, std::int32_t first, std::int32_t end, int cellPixels, double zoom,
               std::int64_t origin) {
  edges.clear();
  // One more edge than cells, because the end of a cell is the start of the next. Neighbours
  // therefore share an edge however the zoom rounds, with no gap between them.
  for (std::int32_t i = first; i <= end; ++i) edges.push_back(MapPixel(std::int64_t{i} * cellPixels, zoom) - origin);
}

// The cells of one direction whose lines (their pixels and one more each side) can reach the
// picture pixels [low, high): a little wide, never short.
std::pair<std::int32_t, std::int32_t> CellsReaching(std::int64_t low, std::int64_t high, std::int64_t origin,
                                                    int cellPixels, double zoom, std::int32_t count) {
  // At the overview's 6 pixels a cell, origin 0 and the pixels [12, 18), this gives floor(11 / 6)
  // - 1 = 0 and floor(19 / 6) + 2 = 5, so cells 0 to 4. Lines of cells 1 to 3 reach those pixels;
  // the spare cell on each side absorbs rounding.
  const double cell = cellPixels * zoom;
  const auto clampCell = [count](double index) {
    // The clamp comes before the cast, because converting a double beyond the range of int32 is
    // undefined.
    return static_cast<std::int32_t>(std::clamp(index, 0.0, static_cast<double>(count)));
  };
  return {clampCell(std::floor((static_cast<double>(low + origin) - 1) / cell) - 1),
          clampCell(std::floor((static_cast<double>(high + origin) + 1) / cell) + 2)};
}

}  // namespace

// Negative sizes become 0 and every kind starts as 0. kinds_ is sized from the clamped members, so
// it must stay declared after them.
OutlinedCells::OutlinedCells(std::int32_t width, std::int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      kinds_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

void OutlinedCells::Mark(std::int32_t x, std::int32_t y, std::uint8_t kind) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // Cells of one column lie together, which Column() relies on. Marking a cell again replaces its
  // kind.
  kinds_[static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y)] = kind;
}

std::uint8_t OutlinedCells::KindAt(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return kinds_[static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y)];
}

void DrawOutlines(Surface& picture, const OutlinedCells& cells, std::span<const std::uint32_t> colours) {
  DrawOutlines(picture, cells, colours, OutlinePlacement{}, {0, 0, picture.Width(), picture.Height()});
}

void DrawOutlines(Surface& picture, const OutlinedCells& cells, std::span<const std::uint32_t> colours,
                  const OutlinePlacement& placement, const PixelRect& within) {
  // Cutting the clip to the picture here is what allows FillBox to write without further checks.
  const PixelRect clip{std::max<std::int64_t>(within.Left, 0), std::max<std::int64_t>(within.Top, 0),
                       std::min<std::int64_t>(within.Right, picture.Width()),
                       std::min<std::int64_t>(within.Bottom, picture.Height())};
  // Written as a negation so that a NaN zoom is refused too; a zoom of 0 would make CellsReaching
  // divide by zero.
  if (clip.Empty() || !(placement.Zoom > 0) || cells.Width() == 0 || cells.Height() == 0) return;
  const auto [firstCol, endCol] =
      CellsReaching(clip.Left, clip.Right, placement.Left, CellWidth, placement.Zoom, cells.Width());
  const auto [firstRow, endRow] =
      CellsReaching(clip.Top, clip.Bottom, placement.Top, CellHeight, placement.Zoom, cells.Height());
  if (firstCol >= endCol || firstRow >= endRow) return;
  std::vector<std::int64_t> xs;
  std::vector<std::int64_t> ys;
  CellEdges(xs, firstCol, endCol, CellWidth, placement.Zoom, placement.Left);
  CellEdges(ys, firstRow, endRow, CellHeight, placement.Zoom, placement.Top);
  const std::int32_t height = cells.Height();
  for (std::int32_t x = firstCol; x < endCol; ++x) {
    const std::uint8_t* column = cells.Column(x);
    // Neighbours are looked up in the whole map, not only in the visited range. Otherwise a group
    // crossing the clip's border would get a false line there.
    const std::uint8_t* before = x > 0 ? cells.Column(x - 1) : nullptr;
    const std::uint8_t* after = x + 1 < cells.Width() ? cells.Column(x + 1) : nullptr;
    // The cell's pixels, one more on every side.
    const std::int64_t left = xs[static_cast<std::size_t>(x - firstCol)] - 1;
    const std::int64_t right = xs[static_cast<std::size_t>(x - firstCol + 1)] + 1;
    for (std::int32_t y = firstRow; y < endRow; ++y) {
      const std::uint8_t kind = column[y];
      if (kind == 0 || kind > colours.size()) continue;
      const std::uint32_t colour = colours[kind - 1u];
      const std::int64_t top = ys[static_cast<std::size_t>(y - firstRow)] - 1;
      const std::int64_t bottom = ys[static_cast<std::size_t>(y - firstRow + 1)] + 1;
      // Cell (2, 3) of the overview covers the pixels [12, 18) x [12, 16), so its box is [11, 19)
      // x [11, 17), and the top line fills rows 11 and 12. The map's border counts as a different
      // kind, which closes a group lying against it.
      if (y == 0 || column[y - 1] != kind) FillBox(picture, clip, left, top, right, top + 2, colour);
      if (y + 1 == height || column[y + 1] != kind) FillBox(picture, clip, left, bottom - 2, right, bottom, colour);
      if (before == nullptr || before[y] != kind) FillBox(picture, clip, left, top, left + 2, bottom, colour);
      if (after == nullptr || after[y] != kind) FillBox(picture, clip, right - 2, top, right, bottom, colour);
    }
  }
}

// Uses the same rounding and one-pixel margin as the drawing, so clearing this rectangle removes
// the cells' lines whole. It is not cut to the picture and can start below 0.
PixelRect OutlinePixels(const OutlinePlacement& placement, std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom) {
  return {MapPixel(std::int64_t{left} * CellWidth, placement.Zoom) - placement.Left - 1,
          MapPixel(std::int64_t{top} * CellHeight, placement.Zoom) - placement.Top - 1,
          MapPixel(std::int64_t{right} * CellWidth, placement.Zoom) - placement.Left + 1,
          MapPixel(std::int64_t{bottom} * CellHeight, placement.Zoom) - placement.Top + 1};
}

std::uint8_t DiffOutlineKind(CellLayerSet changed) {
  std::uint8_t kind = 0;
  for (const CellLayer layer : AllCellLayers) {
    if (!changed.Has(layer)) continue;
    if (kind != 0) return SeveralLayersKind;
    // Kind 0 means no change, so a layer's value is shifted by one: value 2 gives kind 3, drawn
    // with colours[2]. A second changed layer ends the search above.
    kind = static_cast<std::uint8_t>(static_cast<int>(layer) + 1);
  }
  return kind;
}

}  // namespace tarnwick
