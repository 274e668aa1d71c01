#include "core/render/map_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/document/map_cell.h"
#include "core/document/map_document.h"
#include "core/render/canvas.h"
#include "core/render/surface_canvas.h"
#include "core/render/view_state.h"

namespace tarnwick {

namespace {

// The accessors answer "empty" at 999, so nothing there can be drawn.
constexpr std::int64_t LastDrawable = MapDocument::MaxMapSize - 1;

constexpr int FillerBigTile = 99;

// Door texts need room: a full repaint labels doors from 100:100 up, a partial redraw writes
// its short mark from 100:80 up.
constexpr double DoorLabelMinZoom = 0.9;
constexpr double DoorMarkMinZoom = 0.8;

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

// What the passes read of a cell. Every drawn cell lies in 0..998, where these give exactly the
// answers of the MapDocument accessors; reading the grid directly lets a pass take a band of
// rows per column, along the grid's column-major layout, instead of striding across it per cell.
std::int32_t BigTileOf(const MapCell& cell) { return std::int32_t{cell.BackImage} - 1; }
std::int32_t SmallTileOf(const MapCell& cell) { return std::int32_t{cell.MiddleImage} - 1; }

// The marks of a cell packed into one value: flags in the low byte, DoorIndex and DoorOffset above.
constexpr std::int32_t HasExtra = 1;
constexpr std::int32_t HasFrontMark = 2;
constexpr std::int32_t IsAnimated = 4;
constexpr std::int32_t HasLight = 8;
std::int32_t MarksOf(const MapCell& cell) {
  return (cell.ExtraImage != 0 ? HasExtra : 0) | ((cell.FrontImage & FrontMark) != 0 ? HasFrontMark : 0) |
         ((cell.AniFrame & 0x7F) != 0 ? IsAnimated : 0) | (cell.Light != 0 ? HasLight : 0) |
         (std::int32_t{cell.DoorIndex} << 8) | (std::int32_t{cell.DoorOffset} << 16);
}
std::uint8_t DoorIndexOf(std::int32_t marks) { return static_cast<std::uint8_t>(marks >> 8); }
std::uint8_t DoorOffsetOf(std::int32_t marks) { return static_cast<std::uint8_t>(marks >> 16); }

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
    const std::size_t cols = Columns();
    const auto rowsTotal = static_cast<std::size_t>(range_.LastRow - range_.FirstRow + 1);
    if (keepBigTiles) kept.BigTiles.resize(rowsTotal * cols);
    kept.SmallTiles.resize(rowsTotal * cols);
    kept.Objects.resize(rowsTotal * cols);
    kept.Marks.clear();
    for (std::int64_t band = range_.FirstRow; band <= range_.LastRow; band += BandRows) {
      const auto rows = static_cast<std::size_t>(std::min(band + BandRows - 1, range_.LastRow) - band + 1);
      const std::size_t keptStart = static_cast<std::size_t>(band - range_.FirstRow) * cols;
      band_.resize(rows * cols);
      marks_.resize(rows * cols);
      ReadBand(band, rows, [&](std::size_t at, const MapCell& cell) {
        band_[at] = BigTileOf(cell);
        kept.SmallTiles[keptStart + at] = SmallTileOf(cell);
        kept.Objects[keptStart + at] = ObjectNumberOf(cell);
        marks_[at] = MarksOf(cell);
      });
      for (std::size_t ri = 0; ri < rows; ++ri) {
        const auto r = static_cast<std::int32_t>(band + static_cast<std::int64_t>(ri));
        if (r > tileRows) break;
        if (keepBigTiles) {
          std::int32_t* keptRow = &kept.BigTiles[keptStart + ri * cols];
          for (std::size_t ci = 0; ci < cols; ++ci)
            keptRow[ci] = drawBigTiles && (r % 2) == 0 && (Column(ci) % 2) == 0 ? band_[ri * cols + ci] : -1;
        } else if (drawBigTiles && (r % 2) == 0) {
          for (std::size_t ci = 0; ci < cols; ++ci)
            if ((Column(ci) % 2) == 0) BigTile(origins_.X[ci], Top(r), band_[ri * cols + ci]);
        }
        // Nearly every cell has no marks: keep only those that have.
        for (std::size_t ci = 0; ci < cols; ++ci)
          if (const std::int32_t marks = marks_[ri * cols + ci]; marks != 0)
            kept.Marks.push_back({keptStart + ri * cols + ci, marks});
      }
    }
  }

  // Walks values kept by the sweep, rows outer and columns inner, up to lastRow, over the rows
  // wanted(row) lets through.
  template <typename Draw, typename Wanted>
  void ForEachKept(std::int64_t lastRow, const std::vector<std::int32_t>& values, Draw draw, Wanted wanted) const {
    const std::size_t cols = Columns();
    const std::int64_t rowEnd = std::min(lastRow, range_.LastRow);
    for (std::int64_t row = range_.FirstRow; row <= rowEnd; ++row) {
      const auto r = static_cast<std::int32_t>(row);
      if (!wanted(r)) continue;
      const std::int32_t* rowValues = &values[static_cast<std::size_t>(row - range_.FirstRow) * cols];
      for (std::size_t ci = 0; ci < cols; ++ci) draw(r, origins_.X[ci], Top(r), rowValues[ci]);
    }
  }

  template <typename Draw>
  void ForEachKept(std::int64_t lastRow, const std::vector<std::int32_t>& values, Draw draw) const {
    ForEachKept(lastRow, values, draw, [](std::int32_t) { return true; });
  }

  // Walks the kept marks in the same order; every cell left out had none.
  template <typename Draw>
  void ForEachKeptMark(const KeptLayers& kept, Draw draw) const {
    const std::size_t cols = Columns();
    for (const KeptMark& mark : kept.Marks) {
      const auto r = static_cast<std::int32_t>(range_.FirstRow + static_cast<std::int64_t>(mark.Cell / cols));
      draw(origins_.X[mark.Cell % cols], Top(r), mark.Marks);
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

  void BigTile(int x, int y, std::int32_t n) const {
    if (n < 0) return;
    const auto [library, image] = BigTileImage(n);
    canvas_.DrawScaled(library, x, y, image, view_.ZoomFactor);
  }

  void SmallTile(int x, int y, std::int32_t n) const {
    if (n < 0) return;
    const auto [library, image] = SmallTileImage(n);
    if (view_.TransparentMiddle) {
      canvas_.DrawScaledTransparent(library, x, y, image, view_.ZoomFactor, true);
    } else {
      canvas_.DrawScaled(library, x, y, image, view_.ZoomFactor);
    }
  }

  void Object(std::int32_t r, int x, std::int32_t n) const {
    if (n < 0) return;
    const auto [library, image] = ObjectImage(n);
    canvas_.DrawScaledTransparent(library, x, BottomOf(r), image, view_.ZoomFactor, false);
  }

  void AttributeMarks(int x, int y, std::int32_t marks) const {
    if (marks & HasExtra) Mark(MarkExtra, x, y);
    if (marks & HasFrontMark) Mark(MarkFront, x, y);
  }

  void Mark(int image, int x, int y) const {
    canvas_.DrawScaledTransparent(LibrarySmTiles, x, y, image, view_.ZoomFactor, true);
  }

 private:
  static constexpr std::int64_t BandRows = 32;

  std::size_t Columns() const { return static_cast<std::size_t>(range_.LastCol - range_.FirstCol + 1); }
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
      const MapCell* column = doc_.MapGrid.Column(firstCol + static_cast<int>(ci)) + band;
      // Each column's piece of the band is short; asking for a later one early hides the
      // memory latency the hardware prefetcher does not.
      if (ci + PrefetchAhead < cols) {
        const auto* ahead =
            reinterpret_cast<const char*>(doc_.MapGrid.Column(firstCol + static_cast<int>(ci + PrefetchAhead)) + band);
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
  std::vector<std::int32_t> band_;   // one band of rows of the current pass, row by row
  std::vector<std::int32_t> marks_;  // the sweep's marks of one band
};

// The cells of a rectangle (both ends included) that the visible window holds.
CellRange VisiblePart(const ViewportGeometry& geometry, double zoom, std::int64_t firstCol, std::int64_t firstRow,
                      std::int64_t lastCol, std::int64_t lastRow) {
  CellRange range = VisibleCells(geometry, zoom);
  range.FirstCol = std::max(range.FirstCol, firstCol);
  range.FirstRow = std::max(range.FirstRow, firstRow);
  range.LastCol = std::min(range.LastCol, lastCol);
  range.LastRow = std::min(range.LastRow, lastRow);
  return range;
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

namespace {

// The tallest picture each banded pass draws: a row whose cells lie further than that from a
// band draws nothing into it.
struct TallestPictures {
  int BigTile = 0;
  int SmallTile = 0;
  int Object = 0;
};

// Puts every picture the image passes will draw into the cache. False when the
// cache let any picture go meanwhile, so that some may be missing.
bool WarmPictures(const ViewState& view, SurfaceCanvas& canvas, std::int64_t tileRows,
                  const PassPainter<SurfaceCanvas>& painter, const KeptLayers& kept, std::vector<std::uint64_t>& seen,
                  TallestPictures& tallest) {
  const std::uint64_t lossesBefore = canvas.CacheLosses();
  // A frame names a few hundred pictures a million times: ask the cache once for each.
  const auto warm = [&](std::int64_t lastRow, const std::vector<std::int32_t>& values, auto imageOf, int& tallestOf) {
    seen.clear();
    painter.ForEachKept(lastRow, values, [&](std::int32_t, int, int, std::int32_t n) {
      if (n < 0) return;
      const auto word = static_cast<std::size_t>(n) / 64;
      const std::uint64_t bit = std::uint64_t{1} << (static_cast<unsigned>(n) % 64);
      if (word >= seen.size()) seen.resize(word + 1, 0);
      if ((seen[word] & bit) != 0) return;
      seen[word] |= bit;
      const auto [library, image] = imageOf(n);
      tallestOf = std::max(tallestOf, canvas.Picture(library, image, view.ZoomFactor).Height);
    });
  };
  using Painter = PassPainter<SurfaceCanvas>;
  constexpr std::int64_t AllRows = std::numeric_limits<std::int64_t>::max();
  warm(tileRows, kept.BigTiles, Painter::BigTileImage, tallest.BigTile);
  if (view.ShowMiddleTiles) warm(tileRows, kept.SmallTiles, Painter::SmallTileImage, tallest.SmallTile);
  if (view.ShowObjects) warm(AllRows, kept.Objects, Painter::ObjectImage, tallest.Object);
  return canvas.CacheLosses() == lossesBefore;
}

// The image passes as the single-threaded repaint draws them, cut to one band.
void DrawBand(const ViewState& view, std::int64_t tileRows, const PassPainter<SurfaceBand>& painter,
              const SurfaceBand& band, const KeptLayers& kept, const TallestPictures& tallest) {
  const ClipRect& clip = band.Clip();
  const std::int64_t originY = band.OriginY();
  const auto reaches = [&](std::int64_t top, std::int64_t bottom) {
    return top - originY < clip.Bottom && bottom - originY > clip.Top;
  };
  painter.ForEachKept(
      tileRows, kept.BigTiles, [&](std::int32_t, int x, int y, std::int32_t n) { painter.BigTile(x, y, n); },
      [&](std::int32_t r) { return reaches(painter.TopOf(r), std::int64_t{painter.TopOf(r)} + tallest.BigTile); });
  if (view.ShowMiddleTiles) {
    painter.ForEachKept(
        tileRows, kept.SmallTiles, [&](std::int32_t, int x, int y, std::int32_t n) { painter.SmallTile(x, y, n); },
        [&](std::int32_t r) { return reaches(painter.TopOf(r), std::int64_t{painter.TopOf(r)} + tallest.SmallTile); });
  }
  if (view.ShowObjects) {
    painter.ForEachKept(
        std::numeric_limits<std::int64_t>::max(), kept.Objects,
        [&](std::int32_t r, int x, int, std::int32_t n) { painter.Object(r, x, n); },
        [&](std::int32_t r) {
          return reaches(std::int64_t{painter.BottomOf(r)} - tallest.Object, painter.BottomOf(r));
        });
  }
}

// Draws big tiles, small tiles and objects as the top and bottom halves of the surface at once:
// each half's pixels take only the draws clipped to it, in the same order, so the result is the
// single-threaded one. False, having drawn nothing, when the pictures could not all be held.
bool DrawPassesInBands(const MapDocument& doc, const ViewState& view, SurfaceCanvas& canvas, const CellRange& range,
                       std::int64_t tileRows, const PassPainter<SurfaceCanvas>& painter, const KeptLayers& kept,
                       std::vector<std::uint64_t>& seen) {
  TallestPictures tallest;
  if (!WarmPictures(view, canvas, tileRows, painter, kept, seen, tallest)) return false;
  const int height = canvas.Target().Height();
  SurfaceBand top = canvas.Band(0, height / 2);
  SurfaceBand bottom = canvas.Band(height / 2, height);
  // Built here, so that the other thread allocates nothing and cannot throw.
  const PassPainter<SurfaceBand> topPainter(doc, view, top, range);
  const PassPainter<SurfaceBand> bottomPainter(doc, view, bottom, range);
  const auto drawBottom = [&] { DrawBand(view, tileRows, bottomPainter, bottom, kept, tallest); };
  std::jthread worker;
  try {
    worker = std::jthread(drawBottom);
  } catch (const std::system_error&) {
    drawBottom();  // no thread to be had: draw it here
  }
  DrawBand(view, tileRows, topPainter, top, kept, tallest);
  return true;  // the worker joins as it goes out of scope
}

}  // namespace

// Kept from one repaint to the next, so that a steady view allocates nothing.
struct MapRenderer::Scratch {
  KeptLayers Kept;
  std::vector<std::uint64_t> SeenPictures;
};

MapRenderer::MapRenderer() : scratch_(std::make_unique<Scratch>()) {}
MapRenderer::~MapRenderer() = default;

namespace {

template <typename CanvasType>
void PaintAll(const MapDocument& doc, ViewState& view, const ViewportGeometry& geometry, CanvasType& canvas,
              const RepaintThreading& threading, KeptLayers& kept, std::vector<std::uint64_t>& seen) {
  const double zoom = view.ZoomFactor;
  // Each pass walks the paint area's extent but draws only visible cells: walking the
  // intersection instead visits the same cells in the same order.
  const std::int64_t extentCols = TruncClamped(static_cast<double>(geometry.PaintWidth / CellWidth) / zoom) + 2;
  const std::int64_t extentRows = TruncClamped(static_cast<double>(geometry.PaintHeight / CellHeight) / zoom) + 2;
  // The object pass goes 10 rows past the map instead of 2: objects there reach up into it.
  constexpr std::int64_t ObjectExtraRows = 8;
  const CellRange range =
      Intersect(VisibleCells(geometry, zoom), extentCols, extentRows + ObjectExtraRows);
  const std::int64_t tileRows = std::min(range.LastRow, extentRows);

  if (!range.Empty()) {
    PassPainter<CanvasType> painter(doc, view, canvas, range);
    const std::int64_t cells = (range.LastCol - range.FirstCol + 1) * (range.LastRow - range.FirstRow + 1);
    const bool inBands = std::is_same_v<CanvasType, SurfaceCanvas> && cells >= threading.MinVisibleCells;
    painter.SweepDrawingBigTiles(tileRows, view.ShowBackgroundTiles, inBands, kept);
    bool banded = false;
    if constexpr (std::is_same_v<CanvasType, SurfaceCanvas>) {
      if (inBands) {
        banded = DrawPassesInBands(doc, view, canvas, range, tileRows, painter, kept, seen);
        if (!banded) {
          painter.ForEachKept(tileRows, kept.BigTiles, [&](std::int32_t, int x, int y, std::int32_t n) {
            painter.BigTile(x, y, n);
          });
        }
      }
    }
    if (!banded && view.ShowMiddleTiles) {
      painter.ForEachKept(tileRows, kept.SmallTiles, [&](std::int32_t, int x, int y, std::int32_t n) {
        painter.SmallTile(x, y, n);
      });
    }
    if (!banded && view.ShowObjects) {
      painter.ForEachKept(range.LastRow, kept.Objects, [&](std::int32_t r, int x, int, std::int32_t n) {
        painter.Object(r, x, n);
      });
    }
    const bool doorLabels = zoom >= DoorLabelMinZoom;
    painter.ForEachKeptMark(kept, [&](int x, int y, std::int32_t marks) {
      if (view.ShowAttributes) {
        painter.AttributeMarks(x, y, marks);
        if (marks & IsAnimated) canvas.DrawText(x, y, "*");
      }
      if (marks & HasLight) painter.Mark(MarkLight, x, y);
      const std::uint8_t doorIndex = DoorIndexOf(marks);
      if (doorLabels && doorIndex > 0) {
        canvas.DrawText(x, y, DoorPrefix(doorIndex) + std::to_string(doorIndex & 0x7F) + "/" +
                                  std::to_string(DoorOffsetOf(marks)));
      }
    });
  }

  const int right = geometry.PaintWidth - 1;
  const int bottom = geometry.PaintHeight - 1;
  canvas.DrawLine(0, bottom, right, bottom);
  canvas.DrawLine(right, bottom, right, 0);
  view.PreviewShown = false;
}

}  // namespace

void MapRenderer::MapPaintPaint(const MapDocument& doc, ViewState& view, const ViewportGeometry& geometry,
                                Canvas& canvas, const RepaintThreading& threading) {
  if (auto* surfaceCanvas = dynamic_cast<SurfaceCanvas*>(&canvas)) {
    PaintAll(doc, view, geometry, *surfaceCanvas, threading, scratch_->Kept, scratch_->SeenPictures);
  } else {
    PaintAll(doc, view, geometry, canvas, threading, scratch_->Kept, scratch_->SeenPictures);
  }
}

void MapPaintPaint(const MapDocument& doc, ViewState& view, const ViewportGeometry& geometry, Canvas& canvas,
                   const RepaintThreading& threading) {
  MapRenderer().MapPaintPaint(doc, view, geometry, canvas, threading);
}

void RedrawCells(const MapDocument& doc, const ViewState& view, const ViewportGeometry& geometry, Canvas& canvas,
                 int col, int row, int colSpan, int rowSpan) {
  const CellRange range = VisiblePart(geometry, view.ZoomFactor, col, row, std::int64_t{col} + colSpan,
                                      std::int64_t{row} + rowSpan);
  if (range.Empty()) return;

  PassPainter<Canvas> painter(doc, view, canvas, range);
  if (view.ShowBackgroundTiles) {
    painter.ForEachCell(range.LastRow, BigTileOf, [&](std::int32_t c, std::int32_t r, int x, int y, std::int32_t n) {
      if ((c % 2) == 0 && (r % 2) == 0) {
        painter.BigTile(x, y, n);
      } else {
        canvas.DrawScaled(LibraryTiles, x, y, FillerBigTile, view.ZoomFactor);
      }
    });
  }
  if (view.ShowMiddleTiles) {
    painter.ForEachCell(range.LastRow, SmallTileOf, [&](std::int32_t, std::int32_t, int x, int y, std::int32_t n) {
      painter.SmallTile(x, y, n);
    });
  }
  const bool doorMarks = view.ZoomFactor >= DoorMarkMinZoom;
  painter.ForEachCell(range.LastRow, MarksOf, [&](std::int32_t, std::int32_t, int x, int y, std::int32_t marks) {
    if (marks & HasLight) painter.Mark(MarkLight, x, y);
    // Unscaled offsets: the short mark sits beside the cell at every zoom.
    const std::uint8_t doorIndex = DoorIndexOf(marks);
    if (doorMarks && doorIndex > 0) canvas.DrawText(x + 16, y - 26, DoorPrefix(doorIndex));
  });
}

void DrawCellObject(const MapDocument& doc, const ViewState& view, const ViewportGeometry& geometry, Canvas& canvas,
                    int col, int row) {
  const CellRange cell = VisiblePart(geometry, view.ZoomFactor, col, row, col, row);
  if (cell.Empty()) return;
  PassPainter<Canvas> painter(doc, view, canvas, cell);
  if (view.ShowObjects) {
    painter.ForEachCell(cell.LastRow, ObjectNumberOf, [&](std::int32_t, std::int32_t r, int x, int, std::int32_t n) {
      painter.Object(r, x, n);
    });
  }
  if (view.ShowAttributes) {
    painter.ForEachCell(cell.LastRow, MarksOf, [&](std::int32_t, std::int32_t, int x, int y, std::int32_t marks) {
      painter.AttributeMarks(x, y, marks);
    });
  }
}

}  // namespace tarnwick
