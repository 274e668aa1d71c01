#pragma once

// The one walker over a drawing's cells: it visits the cells of a range in the passes' order and
// hands each picture the rules of cell_pictures.h name to a target. The full repaint, its bands,
// the tiles, the region redraws, the overview and the export are plans for it. Only the
// renderer's own files include this.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/document/cell_grid.h"
#include "core/document/map_cell.h"
#include "core/render/canvas.h"
#include "core/render/cell_pictures.h"
#include "core/render/map_renderer.h"
#include "core/util/map_units.h"

namespace tarnwick::render_detail {

// Trunc toward zero, kept far inside 64 bits whatever the zoom or window size.
inline std::int64_t TruncClamped(double value) {
  constexpr double Limit = 1e15;
  if (std::isnan(value)) return 0;
  return static_cast<std::int64_t>(std::clamp(value, -Limit, Limit));
}

// Trunc(index x cellPixels x Z), held to 32 bits as the canvases take it.
inline int CellPixel(std::int64_t index, int cellPixels, double zoom) {
  return static_cast<int>(std::clamp<std::int64_t>(MapPixel(index * cellPixels, zoom), INT32_MIN, INT32_MAX));
}

inline CellRange Intersect(CellRange a, std::int64_t lastCol, std::int64_t lastRow) {
  a.FirstCol = std::max<std::int64_t>(a.FirstCol, 0);
  a.FirstRow = std::max<std::int64_t>(a.FirstRow, 0);
  a.LastCol = std::min(a.LastCol, lastCol);
  a.LastRow = std::min(a.LastRow, lastRow);
  return a;
}

// Pixel positions of the cells of a range, computed once per drawing instead of per pass.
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

// A cell with marks, by its row-major index in the range.
struct KeptMark {
  std::size_t Cell;
  std::int32_t Marks;
};

// What the passes draw, read in one sweep of the grid: the numbers of each picture pass, row-major
// over the range (-1 where none is drawn: a big tile only where it starts), and the marked cells.
struct KeptLayers {
  std::vector<std::int32_t> BigTiles;
  std::vector<std::int32_t> SmallTiles;
  std::vector<std::int32_t> Objects;
  std::vector<KeptMark> Marks;  // in row-major order
};

// The sweep's scratch for one band of rows.
struct SweepScratch {
  std::vector<std::int32_t> Marks;
};

// Visits a plan's cells, rows outer and columns inner, both ascending, pass after pass, and draws
// their pictures on a target: any Canvas (through DrawOnMap), or a target that takes the corner's
// pixel too (a SurfaceCanvas, a band of one, a picture gatherer), whose drawing is inline.
template <typename Target>
class PassWalker {
 public:
  PassWalker(const CellGrid& grid, const DrawingPlan& plan, Target& target, const CellRange& range)
      : grid_(grid), plan_(plan), target_(target), range_(range), origins_(range, plan.Zoom) {}

  const DrawingPlan& Plan() const { return plan_; }
  const CellRange& Range() const { return range_; }

  // Reads the grid once for all the passes: each band of rows keeps its cells' numbers, row by
  // row, for the passes to draw.
  void Sweep(KeptLayers& kept) {
    SizeKept(kept);
    kept.Marks.clear();
    SweepRows(range_.FirstRow, range_.LastRow, kept, scratch_,
              [&](std::size_t cell, std::int32_t marks) { kept.Marks.push_back({cell, marks}); });
  }

  // Sizes the kept layers for a sweep of the whole range in parts (SweepRows).
  void SizeKept(KeptLayers& kept) const {
    const std::size_t cells = static_cast<std::size_t>(range_.LastRow - range_.FirstRow + 1) * Columns();
    kept.BigTiles.resize(cells);
    kept.SmallTiles.resize(cells);
    kept.Objects.resize(cells);
  }

  // The sweep of rows first..last (first on a band's boundary, BandRows from the range's first
  // row), handing each marked cell to takeMark(row-major index in the range, marks) in order.
  // Parts of the range may be swept at once on several threads: each writes only its own rows of
  // the kept layers and its own scratch.
  template <typename TakeMark>
  void SweepRows(std::int64_t first, std::int64_t last, KeptLayers& kept, SweepScratch& scratch,
                 TakeMark takeMark) const {
    const std::size_t cols = Columns();
    const std::int64_t tileRows = plan_.TileLastRow;
    const bool marksShown = PassShown(DrawPass::Marks, plan_.Switches);
    for (std::int64_t band = first; band <= last; band += BandRows) {
      const auto rows = static_cast<std::size_t>(std::min(band + BandRows - 1, last) - band + 1);
      const std::size_t keptStart = static_cast<std::size_t>(band - range_.FirstRow) * cols;
      scratch.Marks.resize(rows * cols);
      std::int32_t* bigTiles = &kept.BigTiles[keptStart];
      ReadBand(band, rows, [&](std::size_t at, std::int64_t col, std::int64_t row, const MapCell& cell) {
        bigTiles[at] = row <= tileRows && StartsBigTile(col, row) ? BigTileOf(cell) : -1;
        kept.SmallTiles[keptStart + at] = SmallTileOf(cell);
        kept.Objects[keptStart + at] = ObjectNumberOf(cell);
        scratch.Marks[at] = MarksOf(cell);
      });
      // Marks a drawing does not show (the overview's) are not gathered either.
      for (std::size_t ri = 0; ri < rows && marksShown; ++ri) {
        if (band + static_cast<std::int64_t>(ri) > tileRows) break;
        // Nearly every cell has no marks: hand on only those that have.
        for (std::size_t ci = 0; ci < cols; ++ci)
          if (const std::int32_t marks = scratch.Marks[ri * cols + ci]; marks != 0) takeMark(keptStart + ri * cols + ci, marks);
      }
    }
  }

  // Where a sweep may be cut in two parts: the first row of the band halfway down the range.
  std::int64_t MiddleBandRow() const {
    const std::int64_t bands = (range_.LastRow - range_.FirstRow + BandRows) / BandRows;
    return range_.FirstRow + (bands / 2) * BandRows;
  }
  std::size_t Columns() const { return static_cast<std::size_t>(range_.LastCol - range_.FirstCol + 1); }

  // Sizes a scratch for any band of the range, so that a sweep into it allocates nothing.
  void ReserveSweep(SweepScratch& scratch) const {
    scratch.Marks.resize(static_cast<std::size_t>(BandRows) * Columns());
  }

  // The rows a picture pass draws: tiles and marks down to the plan's TileLastRow, objects to the
  // range's last row (objects below the map reach up into it).
  std::int64_t LastRowOf(DrawPass pass) const {
    return pass == DrawPass::Objects ? range_.LastRow : std::min(plan_.TileLastRow, range_.LastRow);
  }

  // The numbers kept for a pass, up to its last row, for a walk that needs no position.
  std::span<const std::int32_t> KeptOf(DrawPass pass, const KeptLayers& kept) const {
    const std::vector<std::int32_t>& values = ValuesOf(pass, kept);
    const std::int64_t rows = std::max<std::int64_t>(0, LastRowOf(pass) - range_.FirstRow + 1);
    return {values.data(), std::min(values.size(), static_cast<std::size_t>(rows) * Columns())};
  }

  // The three picture passes in order, each shown one over its kept numbers.
  void DrawPicturePasses(const KeptLayers& kept) const {
    for (const DrawPass pass : {DrawPass::BigTiles, DrawPass::SmallTiles, DrawPass::Objects})
      if (PassShown(pass, plan_.Switches)) DrawPicturePass(pass, kept);
  }

  // One picture pass over its kept numbers, rows outer and columns inner.
  void DrawPicturePass(DrawPass pass, const KeptLayers& kept) const {
    const std::vector<std::int32_t>& values = ValuesOf(pass, kept);
    const std::size_t cols = Columns();
    const std::int64_t rowEnd = LastRowOf(pass);
    for (std::int64_t row = range_.FirstRow; row <= rowEnd; ++row) {
      const std::int32_t* rowValues = &values[static_cast<std::size_t>(row - range_.FirstRow) * cols];
      for (std::size_t ci = 0; ci < cols; ++ci) {
        if (const std::int32_t n = rowValues[ci]; n >= 0) Place(PictureOf(pass, n), Column(ci), row);
      }
    }
  }

  // The marks pass over the kept marks, with or without its text.
  void DrawMarks(const KeptLayers& kept, bool withText) const {
    if (!PassShown(DrawPass::Marks, plan_.Switches)) return;
    const std::size_t cols = Columns();
    for (const KeptMark& mark : kept.Marks) {
      CellMarks(Column(mark.Cell % cols), range_.FirstRow + static_cast<std::int64_t>(mark.Cell / cols), mark.Marks,
                withText);
    }
  }

  // The marks pass for one cell of the range.
  void CellMarks(std::int64_t col, std::int64_t row, std::int32_t marks, bool withText) const {
    ForEachMark(
        marks, plan_.Switches, plan_.Zoom, withText, [&](const PassPicture& picture) { Place(picture, col, row); },
        [&](const std::string& text) { target_.DrawText(OriginX(col), OriginY(row), text); });
  }

  // The picture a pass draws for a number.
  PassPicture PictureOf(DrawPass pass, std::int32_t n) const {
    switch (pass) {
      case DrawPass::BigTiles: return BigTilePicture(n);
      case DrawPass::SmallTiles: return SmallTilePicture(n, plan_.Switches.TransparentSmallTiles);
      default: return ObjectPicture(n);
    }
  }

  int OriginX(std::int64_t col) const { return origins_.X[static_cast<std::size_t>(col - range_.FirstCol)]; }
  int OriginY(std::int64_t row) const { return origins_.Y[static_cast<std::size_t>(row - range_.FirstRow)]; }

 private:
  static constexpr std::int64_t BandRows = 32;

  static const std::vector<std::int32_t>& ValuesOf(DrawPass pass, const KeptLayers& kept) {
    return pass == DrawPass::BigTiles ? kept.BigTiles : pass == DrawPass::SmallTiles ? kept.SmallTiles : kept.Objects;
  }

  // A picture of cell (col, row) of the range, placed by its anchor's corner, whose pixel the
  // walker knows: targets that take it are spared working it out.
  void Place(const PassPicture& picture, std::int64_t col, std::int64_t row) const {
    const bool top = picture.Anchor == PictureAnchor::TopLeft;
    const MapPoint corner = CornerOf(col, row, picture.Anchor);
    if constexpr (std::is_same_v<Target, Canvas>) {
      target_.DrawOnMap(picture.Library, corner, picture.Image, plan_.Zoom, picture.Keyed, top);
    } else {
      target_.DrawOnMap(picture.Library, corner, OriginX(col), OriginY(top ? row : row + 1), picture.Image, plan_.Zoom,
                        picture.Keyed, top);
    }
  }
  std::int64_t Column(std::size_t ci) const { return range_.FirstCol + static_cast<std::int64_t>(ci); }

  // Hands every cell of `rows` rows from `band` on to take(row-major index in the band, column,
  // row, cell), reading the grid column by column, along its layout.
  template <typename Take>
  void ReadBand(std::int64_t band, std::size_t rows, Take take) const {
    constexpr std::size_t PrefetchAhead = 4;
    const std::size_t cols = Columns();
    const auto firstCol = static_cast<int>(range_.FirstCol);
    for (std::size_t ci = 0; ci < cols; ++ci) {
      const MapCell* column = grid_.Column(firstCol + static_cast<int>(ci)) + band;
      // Each column's piece of the band is short; asking for a later one early hides the
      // memory latency the hardware prefetcher does not.
      if (ci + PrefetchAhead < cols) {
        const auto* ahead =
            reinterpret_cast<const char*>(grid_.Column(firstCol + static_cast<int>(ci + PrefetchAhead)) + band);
        for (std::size_t offset = 0; offset < rows * sizeof(MapCell); offset += 64) __builtin_prefetch(ahead + offset);
      }
      const std::int64_t col = Column(ci);
      for (std::size_t ri = 0; ri < rows; ++ri) take(ri * cols + ci, col, band + static_cast<std::int64_t>(ri), column[ri]);
    }
  }

  const CellGrid& grid_;
  DrawingPlan plan_;
  Target& target_;
  CellRange range_;
  CellOrigins origins_;
  SweepScratch scratch_;
};

// The plan's cells drawn on any target in one sweep: the picture passes, then the marks.
template <typename Target>
void WalkCells(const CellGrid& grid, const DrawingPlan& plan, Target& target, KeptLayers& kept) {
  kept.Marks.clear();
  if (plan.Cells.Empty()) return;
  PassWalker<Target> walker(grid, plan, target, plan.Cells);
  walker.Sweep(kept);
  walker.DrawPicturePasses(kept);
  walker.DrawMarks(kept, plan.WithText);
}

}  // namespace tarnwick::render_detail
