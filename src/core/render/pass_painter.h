#pragma once

// The pieces of the map renderer that its passes share: what a pass reads of a cell, where the
// cells lie on the paint area, and the walker that draws a pass over a range of cells. Only the
// renderer's own files include this.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/document/map_cell.h"
#include "core/document/map_document.h"
#include "core/render/canvas.h"
#include "core/render/map_renderer.h"
#include "core/render/view_state.h"
#include "core/util/map_units.h"

namespace tarnwick::render_detail {


// The accessors answer "empty" at 999, so nothing there can be drawn.
constexpr std::int64_t LastDrawable = MapDocument::MaxMapSize - 1;

// Door labels need room: they are written from 100:90 up.
constexpr double DoorLabelMinZoom = 0.9;

// Trunc toward zero, kept far inside 64 bits whatever the zoom or window size.
inline std::int64_t TruncClamped(double value) {
  constexpr double Limit = 1e15;
  if (std::isnan(value)) return 0;
  return static_cast<std::int64_t>(std::clamp(value, -Limit, Limit));
}

// Trunc(index x cellPixels x Z), as pictures placed on the map find their ends.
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

inline std::string DoorPrefix(std::uint8_t doorIndex) { return (doorIndex & DoorCore) ? "Dx" : "D"; }

// What the passes read of a cell. Every drawn cell lies in 0..998, where these give exactly the
// answers of the MapDocument accessors; reading the grid directly lets a pass take a band of
// rows per column, along the grid's column-major layout, instead of striding across it per cell.
inline std::int32_t BigTileOf(const MapCell& cell) { return std::int32_t{cell.BackImage} - 1; }
inline std::int32_t SmallTileOf(const MapCell& cell) { return std::int32_t{cell.MiddleImage} - 1; }

// The marks of a cell packed into one value: flags in the low byte, DoorIndex and DoorOffset above.
constexpr std::int32_t HasExtra = 1;
constexpr std::int32_t HasFrontMark = 2;
constexpr std::int32_t IsAnimated = 4;
constexpr std::int32_t HasLight = 8;
inline std::int32_t MarksOf(const MapCell& cell) {
  return (cell.ExtraImage != 0 ? HasExtra : 0) | ((cell.FrontImage & FrontMark) != 0 ? HasFrontMark : 0) |
         ((cell.AniFrame & 0x7F) != 0 ? IsAnimated : 0) | (cell.Light != 0 ? HasLight : 0) |
         (std::int32_t{cell.DoorIndex} << 8) | (std::int32_t{cell.DoorOffset} << 16);
}
inline std::uint8_t DoorIndexOf(std::int32_t marks) { return static_cast<std::uint8_t>(marks >> 8); }
inline std::uint8_t DoorOffsetOf(std::int32_t marks) { return static_cast<std::uint8_t>(marks >> 16); }

// Whether the marks pass writes text for such marks (or for any of several or-ed together):
// the animation star with "Show Attributes", door labels from 100:90 up.
inline bool WritesText(const ViewState& view, std::int32_t marks) {
  return (view.ShowAttributes && (marks & IsAnimated) != 0) ||
         (view.ZoomFactor >= DoorLabelMinZoom && DoorIndexOf(marks) > 0);
}

// A cell with marks, by its row-major index in the range.
struct KeptMark {
  std::size_t Cell;
  std::int32_t Marks;
};

// What the full repaint's later passes draw, read in its single sweep of the grid.
struct KeptLayers {
  std::vector<std::int32_t> BigTiles;    // row-major, -1 where none starts; only when asked for
  std::vector<std::int32_t> SmallTiles;  // row-major over the range
  std::vector<std::int32_t> Objects;
  std::vector<KeptMark> Marks;           // in row-major order
};

// The sweep's scratch for one band of rows.
struct SweepScratch {
  std::vector<std::int32_t> Band;
  std::vector<std::int32_t> Marks;
};

// Walks a range, rows outer and columns inner, both ascending, handing each cell's value to the
// drawing step. Drawing goes to any Canvas, or straight to a SurfaceCanvas, whose image drawing
// is final and inline.
template <typename CanvasType>
class PassPainter {
 public:
  PassPainter(const MapDocument& doc, const ViewState& view, CanvasType& canvas, const CellRange& range)
      : doc_(doc), view_(view), canvas_(canvas), range_(range), origins_(range, view.ZoomFactor) {}

  template <typename Extract, typename Draw>
  void ForEachCell(std::int64_t lastRow, Extract extract, Draw draw) {
    const std::int64_t rowEnd = std::min(lastRow, range_.LastRow);
    const std::size_t cols = Columns();
    for (std::int64_t band = range_.FirstRow; band <= rowEnd; band += BandRows) {
      const auto rows = static_cast<std::size_t>(std::min(band + BandRows - 1, rowEnd) - band + 1);
      band_.resize(rows * cols);
      ReadBand(band, rows, [&](std::size_t at, const MapCell& cell) { band_[at] = extract(cell); });
      for (std::size_t ri = 0; ri < rows; ++ri) {
        const auto r = static_cast<std::int32_t>(band + static_cast<std::int64_t>(ri));
        const std::int32_t* values = &band_[ri * cols];
        for (std::size_t ci = 0; ci < cols; ++ci) draw(Column(ci), r, origins_.X[ci], Top(r), values[ci]);
      }
    }
  }

  // The full repaint reads the grid once for all its passes: each band of rows has its big tiles
  // drawn at once (they are the first pass) and keeps the small tiles, objects and marks, row by
  // row, for the later passes. With keepBigTiles it keeps the big tiles instead of drawing them.
  void SweepDrawingBigTiles(std::int64_t tileRows, bool drawBigTiles, bool keepBigTiles, KeptLayers& kept) {
    SizeKept(keepBigTiles, kept);
    kept.Marks.clear();
    SweepRows(range_.FirstRow, range_.LastRow, tileRows, drawBigTiles, keepBigTiles, kept, scratch_,
              [&](std::size_t cell, std::int32_t marks) { kept.Marks.push_back({cell, marks}); });
  }

  // Sizes the kept layers for a sweep of the whole range in parts (SweepRows).
  void SizeKept(bool keepBigTiles, KeptLayers& kept) const {
    const std::size_t cells = static_cast<std::size_t>(range_.LastRow - range_.FirstRow + 1) * Columns();
    if (keepBigTiles) kept.BigTiles.resize(cells);
    kept.SmallTiles.resize(cells);
    kept.Objects.resize(cells);
  }

  // The sweep of rows first..last (first on a band's boundary, BandRows from the range's first
  // row), handing each marked cell to takeMark(row-major index in the range, marks) in order.
  // Parts of the range may be swept at once on several threads when no big tile is drawn: each
  // writes only its own rows of the kept layers and its own scratch.
  template <typename TakeMark>
  void SweepRows(std::int64_t first, std::int64_t last, std::int64_t tileRows, bool drawBigTiles, bool keepBigTiles,
                 KeptLayers& kept, SweepScratch& scratch, TakeMark takeMark) const {
    const std::size_t cols = Columns();
    for (std::int64_t band = first; band <= last; band += BandRows) {
      const auto rows = static_cast<std::size_t>(std::min(band + BandRows - 1, last) - band + 1);
      const std::size_t keptStart = static_cast<std::size_t>(band - range_.FirstRow) * cols;
      scratch.Band.resize(rows * cols);
      scratch.Marks.resize(rows * cols);
      ReadBand(band, rows, [&](std::size_t at, const MapCell& cell) {
        scratch.Band[at] = BigTileOf(cell);
        kept.SmallTiles[keptStart + at] = SmallTileOf(cell);
        kept.Objects[keptStart + at] = ObjectNumberOf(cell);
        scratch.Marks[at] = MarksOf(cell);
      });
      for (std::size_t ri = 0; ri < rows; ++ri) {
        const auto r = static_cast<std::int32_t>(band + static_cast<std::int64_t>(ri));
        if (r > tileRows) break;
        if (keepBigTiles) {
          std::int32_t* keptRow = &kept.BigTiles[keptStart + ri * cols];
          for (std::size_t ci = 0; ci < cols; ++ci)
            keptRow[ci] = drawBigTiles && (r % 2) == 0 && (Column(ci) % 2) == 0 ? scratch.Band[ri * cols + ci] : -1;
        } else if (drawBigTiles && (r % 2) == 0) {
          for (std::size_t ci = 0; ci < cols; ++ci)
            if ((Column(ci) % 2) == 0) BigTile(Column(ci), r, scratch.Band[ri * cols + ci]);
        }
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
    scratch.Band.resize(static_cast<std::size_t>(BandRows) * Columns());
    scratch.Marks.resize(static_cast<std::size_t>(BandRows) * Columns());
  }

  // Walks values kept by the sweep, rows outer and columns inner, up to lastRow.
  template <typename Draw>
  void ForEachKept(std::int64_t lastRow, const std::vector<std::int32_t>& values, Draw draw) const {
    const std::size_t cols = Columns();
    const std::int64_t rowEnd = std::min(lastRow, range_.LastRow);
    for (std::int64_t row = range_.FirstRow; row <= rowEnd; ++row) {
      const auto r = static_cast<std::int32_t>(row);
      const std::int32_t* rowValues = &values[static_cast<std::size_t>(row - range_.FirstRow) * cols];
      for (std::size_t ci = 0; ci < cols; ++ci) draw(Column(ci), r, origins_.X[ci], Top(r), rowValues[ci]);
    }
  }

  // The values kept by the sweep for the rows up to lastRow, for a walk that needs no position.
  std::span<const std::int32_t> KeptUpTo(std::int64_t lastRow, const std::vector<std::int32_t>& values) const {
    const std::int64_t rows = std::max<std::int64_t>(0, std::min(lastRow, range_.LastRow) - range_.FirstRow + 1);
    return {values.data(), std::min(values.size(), static_cast<std::size_t>(rows) * Columns())};
  }

  // Walks the kept marks in the same order; every cell left out had none.
  template <typename Draw>
  void ForEachKeptMark(const KeptLayers& kept, Draw draw) const {
    const std::size_t cols = Columns();
    for (const KeptMark& mark : kept.Marks) {
      const auto r = static_cast<std::int32_t>(range_.FirstRow + static_cast<std::int64_t>(mark.Cell / cols));
      const std::size_t ci = mark.Cell % cols;
      draw(Column(ci), r, origins_.X[ci], Top(r), mark.Marks);
    }
  }

  int TopOf(std::int32_t row) const { return Top(row); }
  int BottomOf(std::int32_t row) const { return origins_.Y[static_cast<std::size_t>(row - range_.FirstRow + 1)]; }

  // The library and image each kind of drawing copies.
  static std::pair<int, std::int32_t> BigTileImage(std::int32_t n) { return {LibraryTiles, n}; }
  static std::pair<int, std::int32_t> SmallTileImage(std::int32_t n) { return {LibrarySmTiles, n}; }
  static std::pair<int, std::int32_t> ObjectImage(std::int32_t n) {
    return {ObjectLibraryId(ObjectLibraryOf(n)), ObjectImageOf(n)};
  }

  // Pictures are placed by their cell's corner on the map, so that neighbours meet at any zoom.
  void BigTile(std::int32_t c, std::int32_t r, std::int32_t n) const {
    if (n < 0) return;
    const auto [library, image] = BigTileImage(n);
    Place(library, c, r, image, false, true);
  }

  void SmallTile(std::int32_t c, std::int32_t r, std::int32_t n) const {
    if (n < 0) return;
    const auto [library, image] = SmallTileImage(n);
    Place(library, c, r, image, view_.TransparentMiddle, true);
  }

  void Object(std::int32_t c, std::int32_t r, std::int32_t n) const {
    if (n < 0) return;
    const auto [library, image] = ObjectImage(n);
    Place(library, c, r, image, true, false);
  }

  void AttributeMarks(std::int32_t c, std::int32_t r, std::int32_t marks) const {
    if (marks & HasExtra) Mark(MarkExtra, c, r);
    if (marks & HasFrontMark) Mark(MarkFront, c, r);
  }

  void Mark(int image, std::int32_t c, std::int32_t r) const { Place(LibrarySmTiles, c, r, image, true, true); }

  // The fourth pass for one cell at (x, y): attribute marks, the animation star, the light and
  // the door label; the pictures alone when !withText.
  void CellMarks(std::int32_t c, std::int32_t r, int x, int y, std::int32_t marks, bool withText) const {
    if (view_.ShowAttributes) {
      AttributeMarks(c, r, marks);
      if (withText && (marks & IsAnimated) != 0) canvas_.DrawText(x, y, "*");
    }
    if (marks & HasLight) Mark(MarkLight, c, r);
    const std::uint8_t doorIndex = DoorIndexOf(marks);
    if (withText && view_.ZoomFactor >= DoorLabelMinZoom && doorIndex > 0) {
      canvas_.DrawText(x, y, DoorPrefix(doorIndex) + std::to_string(doorIndex & 0x7F) + "/" +
                                 std::to_string(DoorOffsetOf(marks)));
    }
  }

 private:
  static constexpr std::int64_t BandRows = 32;

  // A picture of cell (c, r) of the range, by the top-left corner of the cell or (!topAnchored)
  // its bottom-left one, whose pixel the painter knows: surface canvases are spared working it out.
  void Place(int library, std::int32_t c, std::int32_t r, int image, bool keyed, bool topAnchored) const {
    const std::int32_t cornerRow = topAnchored ? r : r + 1;
    const MapPoint corner{std::int64_t{c} * CellWidth, std::int64_t{cornerRow} * CellHeight};
    if constexpr (std::is_same_v<CanvasType, Canvas>) {
      canvas_.DrawOnMap(library, corner, image, view_.ZoomFactor, keyed, topAnchored);
    } else {
      const int x = origins_.X[static_cast<std::size_t>(c - range_.FirstCol)];
      const int y = origins_.Y[static_cast<std::size_t>(cornerRow - range_.FirstRow)];
      canvas_.DrawOnMap(library, corner, x, y, image, view_.ZoomFactor, keyed, topAnchored);
    }
  }
  std::int32_t Column(std::size_t ci) const {
    return static_cast<std::int32_t>(range_.FirstCol + static_cast<std::int64_t>(ci));
  }
  int Top(std::int32_t row) const { return origins_.Y[static_cast<std::size_t>(row - range_.FirstRow)]; }

  // Hands every cell of `rows` rows from `band` on to take(row-major index in the band, cell),
  // reading the grid column by column, along its layout.
  template <typename Take>
  void ReadBand(std::int64_t band, std::size_t rows, Take take) const {
    constexpr std::size_t PrefetchAhead = 4;
    const std::size_t cols = Columns();
    const auto firstCol = static_cast<int>(range_.FirstCol);
    for (std::size_t ci = 0; ci < cols; ++ci) {
      const MapCell* column = doc_.MapGrid().Column(firstCol + static_cast<int>(ci)) + band;
      // Each column's piece of the band is short; asking for a later one early hides the
      // memory latency the hardware prefetcher does not.
      if (ci + PrefetchAhead < cols) {
        const auto* ahead =
            reinterpret_cast<const char*>(doc_.MapGrid().Column(firstCol + static_cast<int>(ci + PrefetchAhead)) + band);
        for (std::size_t offset = 0; offset < rows * sizeof(MapCell); offset += 64) __builtin_prefetch(ahead + offset);
      }
      for (std::size_t ri = 0; ri < rows; ++ri) take(ri * cols + ci, column[ri]);
    }
  }

  const MapDocument& doc_;
  const ViewState& view_;
  CanvasType& canvas_;
  CellRange range_;
  CellOrigins origins_;
  std::vector<std::int32_t> band_;  // one band of rows of the current pass, row by row
  SweepScratch scratch_;
};


}  // namespace tarnwick::render_detail
