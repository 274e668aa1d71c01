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
#include "core/imagelib/image_libraries.h"
#include "core/pixels/blit.h"
#include "core/render/map_tile_cache.h"
#include "core/render/pass_painter.h"
#include "core/render/surface_canvas.h"
#include "core/render/view_state.h"

namespace tarnwick {

using namespace render_detail;

namespace {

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
  std::unique_ptr<MapTileCache> Tiles;
  std::uint32_t TileBackground = 0;
};

MapRenderer::MapRenderer() : scratch_(std::make_unique<Scratch>()) {}
MapRenderer::~MapRenderer() = default;

namespace {

// The fourth pass for one cell: attribute marks, the animation star, the light and the door label.
template <typename CanvasType>
void DrawCellMarks(const ViewState& view, const PassPainter<CanvasType>& painter, CanvasType& canvas, int x, int y,
                   std::int32_t marks) {
  if (view.ShowAttributes) {
    painter.AttributeMarks(x, y, marks);
    if (marks & IsAnimated) canvas.DrawText(x, y, "*");
  }
  if (marks & HasLight) painter.Mark(MarkLight, x, y);
  const std::uint8_t doorIndex = DoorIndexOf(marks);
  if (view.ZoomFactor >= DoorLabelMinZoom && doorIndex > 0) {
    canvas.DrawText(x, y, DoorPrefix(doorIndex) + std::to_string(doorIndex & 0x7F) + "/" +
                              std::to_string(DoorOffsetOf(marks)));
  }
}

// How far the libraries' largest pictures reach at a zoom.
PictureReach ReachOf(ImageLibraries& libraries, double zoom) {
  const auto scaled = [zoom](int size) { return ScaledSize(size, zoom); };
  PictureReach reach;
  const TQbImages::Size tiles = libraries.Library(LibraryTiles).LargestImageSize();
  const TQbImages::Size small = libraries.Library(LibrarySmTiles).LargestImageSize();
  reach.TileWidth = scaled(tiles.Width);
  reach.TileHeight = scaled(tiles.Height);
  reach.SmallWidth = scaled(small.Width);
  reach.SmallHeight = scaled(small.Height);
  for (int library = 0; library < ObjectLibraryCount; ++library) {
    const TQbImages::Size objects = libraries.Objects(library).LargestImageSize();
    reach.ObjectWidth = std::max(reach.ObjectWidth, scaled(objects.Width));
    reach.ObjectHeight = std::max(reach.ObjectHeight, scaled(objects.Height));
  }
  return reach;
}

template <typename CanvasType>
void PaintAll(const MapDocument& doc, ViewState& view, const ViewportGeometry& geometry, CanvasType& canvas,
              const RepaintThreading& threading, KeptLayers& kept, std::vector<std::uint64_t>& seen,
              MapTileCache* tiles, std::uint32_t tileBackground) {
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

  if constexpr (std::is_same_v<CanvasType, SurfaceCanvas>) {
    // The image passes from tiles; the marks, few and drawn over them, read from the grid. Like
    // the tiles, and unlike the objects, they stop at the map's extent.
    if (tiles != nullptr && !range.Empty() &&
        !tiles->DrawLayers(doc, view, canvas, range, tileRows, tileBackground, ReachOf(canvas.Libraries(), zoom))) {
      tiles = nullptr;
    }
    if (tiles != nullptr && !range.Empty()) {
      PassPainter<SurfaceCanvas> painter(doc, view, canvas, range);
      painter.ForEachCell(tileRows, MarksOf, [&](std::int32_t, std::int32_t, int x, int y, std::int32_t marks) {
        if (marks != 0) DrawCellMarks(view, painter, canvas, x, y, marks);
      });
    }
  }
  if (tiles == nullptr && !range.Empty()) {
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
    painter.ForEachKeptMark(kept, [&](int x, int y, std::int32_t marks) {
      DrawCellMarks(view, painter, canvas, x, y, marks);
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
  Scratch& s = *scratch_;
  if (auto* surfaceCanvas = dynamic_cast<SurfaceCanvas*>(&canvas)) {
    PaintAll(doc, view, geometry, *surfaceCanvas, threading, s.Kept, s.SeenPictures, s.Tiles.get(), s.TileBackground);
  } else {
    PaintAll(doc, view, geometry, canvas, threading, s.Kept, s.SeenPictures, nullptr, 0);
  }
}

void MapRenderer::UseTiles(std::uint32_t background) {
  if (!scratch_->Tiles) scratch_->Tiles = std::make_unique<MapTileCache>();
  scratch_->TileBackground = background;
}

MapTileCache* MapRenderer::Tiles() { return scratch_->Tiles.get(); }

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
