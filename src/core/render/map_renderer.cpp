#include "core/render/map_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/document/map_cell.h"
#include "core/document/map_document.h"
#include "core/render/canvas.h"
#include "core/render/frame_pictures.h"
#include "core/imagelib/image_libraries.h"
#include "core/pixels/blit.h"
#include "core/render/map_tile_cache.h"
#include "core/render/mark_index.h"
#include "core/render/pass_painter.h"
#include "core/render/picture_reach.h"
#include "core/render/surface_canvas.h"
#include "core/render/view_state.h"

namespace tarnwick {

using namespace render_detail;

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

// Finds every picture the image passes will draw, once each (putting it in the cache), for the
// bands to draw from: the layers name them on two threads, then the cache is asked for each.
// False when the cache let any picture go meanwhile, so that some may be missing.
bool FindFramePictures(const ViewState& view, SurfaceCanvas& canvas, std::int64_t tileRows,
                       const PassPainter<SurfaceCanvas>& painter, const KeptLayers& kept,
                       const RepaintThreading& threading, FramePictures& pictures, TallestPictures& tallest) {
  constexpr std::int64_t AllRows = std::numeric_limits<std::int64_t>::max();
  const std::span<const std::int32_t> none;
  const auto gatherOthers = [&] {
    pictures.BigTiles.Gather(painter.KeptUpTo(tileRows, kept.BigTiles));
    pictures.Objects.Gather(view.ShowObjects ? painter.KeptUpTo(AllRows, kept.Objects) : none);
  };
  {
    // A thread pays only where the layers name many cells: elsewhere starting it costs more
    // than it saves, and on a busy machine waiting for it to run costs far more.
    bool gathered = false;
    std::jthread worker;
    try {
      if (static_cast<std::int64_t>(kept.Objects.size()) >= threading.MinNamingCells) {
        worker = std::jthread([&] {
          try {
            gatherOthers();
            gathered = true;
          } catch (const std::bad_alloc&) {
          }
        });
      }
    } catch (const std::system_error&) {
    }
    pictures.SmallTiles.Gather(view.ShowMiddleTiles ? painter.KeptUpTo(tileRows, kept.SmallTiles) : none);
    if (worker.joinable()) worker.join();
    if (!gathered) gatherOthers();  // no thread, or no memory on it: gather them here
  }
  const std::uint64_t lossesBefore = canvas.CacheLosses();
  const auto find = [&](LayerPictures& layer, auto imageOf, BlitMode mode, int& tallestOf) {
    const std::vector<std::int32_t>& values = layer.Values();
    for (std::size_t record = 0; record < values.size(); ++record) {
      const auto [library, image] = imageOf(values[record]);
      const ScaledImage& picture = canvas.Picture(library, image, view.ZoomFactor);
      tallestOf = std::max(tallestOf, picture.Height);
      layer.Fill(record, picture, mode);
    }
  };
  using Painter = PassPainter<SurfaceCanvas>;
  find(pictures.BigTiles, Painter::BigTileImage, BlitMode::Opaque, tallest.BigTile);
  find(pictures.SmallTiles, Painter::SmallTileImage, view.TransparentMiddle ? BlitMode::Keyed : BlitMode::Opaque,
       tallest.SmallTile);
  find(pictures.Objects, Painter::ObjectImage, BlitMode::Keyed, tallest.Object);
  return canvas.CacheLosses() == lossesBefore;
}

// The image passes as the single-threaded repaint draws them, cut to one band.
void DrawBand(const ViewState& view, const CellRange& range, std::int64_t tileRows,
              const PassPainter<SurfaceCanvas>& painter, PictureWriter& band, const KeptLayers& kept,
              const FramePictures& pictures, const TallestPictures& tallest) {
  const ClipRect& clip = band.Clip;
  const std::int64_t originY = band.OriginY;
  const auto reaches = [&](std::int64_t top, std::int64_t bottom) {
    return top - originY < clip.Bottom && bottom - originY > clip.Top;
  };
  // A picture placed on the map may cover a pixel more than its scaled size.
  constexpr std::int64_t Slack = 1;
  const auto topOf = [&](std::int64_t r) { return std::int64_t{painter.TopOf(static_cast<std::int32_t>(r))}; };
  const double zoom = view.ZoomFactor;
  DrawLayerInBand<true>(pictures.BigTiles, kept.BigTiles, range, tileRows, pictures.Edges, zoom, band,
                        [&](std::int64_t r) { return reaches(topOf(r), topOf(r) + tallest.BigTile + Slack); });
  if (view.ShowMiddleTiles) {
    DrawLayerInBand<true>(pictures.SmallTiles, kept.SmallTiles, range, tileRows, pictures.Edges, zoom, band,
                          [&](std::int64_t r) { return reaches(topOf(r), topOf(r) + tallest.SmallTile + Slack); });
  }
  if (view.ShowObjects) {
    DrawLayerInBand<false>(pictures.Objects, kept.Objects, range, std::numeric_limits<std::int64_t>::max(),
                           pictures.Edges, zoom, band, [&](std::int64_t r) {
                             const std::int64_t bottom = painter.BottomOf(static_cast<std::int32_t>(r));
                             return reaches(bottom - tallest.Object - Slack, bottom);
                           });
  }
}

// Draws big tiles, small tiles and objects as the top and bottom halves of the surface at once:
// each half's pixels take only the draws clipped to it, in the same order, so the result is the
// single-threaded one. False, having drawn nothing, when the pictures could not all be held.
bool DrawPassesInBands(const ViewState& view, SurfaceCanvas& canvas, const CellRange& range, std::int64_t tileRows,
                       const PassPainter<SurfaceCanvas>& painter, const KeptLayers& kept,
                       const RepaintThreading& threading, FramePictures& pictures) {
  TallestPictures tallest;
  if (!FindFramePictures(view, canvas, tileRows, painter, kept, threading, pictures, tallest)) return false;
  pictures.Edges.Reset(range, view.ZoomFactor);
  const int height = canvas.Target().Height();
  PictureWriter top = canvas.BandWriter(0, height / 2);
  PictureWriter bottom = canvas.BandWriter(height / 2, height);
  const auto drawBottom = [&] { DrawBand(view, range, tileRows, painter, bottom, kept, pictures, tallest); };
  std::jthread worker;
  try {
    worker = std::jthread(drawBottom);
  } catch (const std::system_error&) {
    drawBottom();  // no thread to be had: draw it here
  }
  DrawBand(view, range, tileRows, painter, top, kept, pictures, tallest);
  return true;  // the worker joins as it goes out of scope
}

}  // namespace

namespace render_detail {

// Kept from one repaint to the next, so that a steady view allocates nothing.
struct RepaintMemory {
  KeptLayers Kept;
  // The sweep's, when it runs in two parts at once: each part's scratch, and the later part's
  // marks by cell until they join the earlier part's.
  SweepScratch EarlierSweep;
  SweepScratch LaterSweep;
  std::vector<std::int32_t> LaterMarks;
  FramePictures Pictures;
  std::unique_ptr<MapTileCache> Tiles;
  std::uint32_t TileBackground = 0;
  // The marks a frame from tiles draws, found without reading every visible cell.
  MarkIndex Marks;
};

}  // namespace render_detail

struct MapRenderer::Scratch : RepaintMemory {};

MapRenderer::MapRenderer() : scratch_(std::make_unique<Scratch>()) {}
MapRenderer::~MapRenderer() = default;

namespace {

// The canvas's clip in paint-area pixels.
PixelRect ClipOnPaintArea(const SurfaceCanvas& canvas) {
  const ClipRect& clip = canvas.Clip();
  return {std::int64_t{canvas.OriginX()} + clip.Left, std::int64_t{canvas.OriginY()} + clip.Top,
          std::int64_t{canvas.OriginX()} + clip.Right, std::int64_t{canvas.OriginY()} + clip.Bottom};
}

// The marks pass over the marked cells alone, for a frame whose other passes came from tiles.
void DrawMarksFromIndex(const MapDocument& doc, const ViewState& view, SurfaceCanvas& canvas, CellRange cells,
                        MarkIndex& marks) {
  const PassPainter<SurfaceCanvas> painter(doc, view, canvas, cells);
  marks.ForEach(doc, cells, [&](const MarkIndex::MarkedCell& cell) {
    painter.CellMarks(cell.Col, cell.Row, CellPixel(cell.Col, CellWidth, view.ZoomFactor),
                      CellPixel(cell.Row, CellHeight, view.ZoomFactor), cell.Marks, true);
  });
}

// The sweep of a frame drawn in bands, with nothing drawn yet: its top and bottom halves at once.
template <typename Painter>
void SweepKeepingLayersInTwo(const Painter& painter, const CellRange& range, std::int64_t tileRows,
                             bool drawBigTiles, RepaintMemory& memory) {
  KeptLayers& kept = memory.Kept;
  painter.SizeKept(true, kept);
  kept.Marks.clear();
  const auto keepMark = [&kept](std::size_t cell, std::int32_t marks) { kept.Marks.push_back({cell, marks}); };
  const std::int64_t split = painter.MiddleBandRow();
  if (split > range.LastRow) {
    painter.SweepRows(range.FirstRow, range.LastRow, tileRows, drawBigTiles, true, kept, memory.EarlierSweep, keepMark);
    return;
  }
  // Sized here, so that the other thread allocates nothing and cannot throw.
  const std::size_t cols = painter.Columns();
  const std::size_t laterStart = static_cast<std::size_t>(split - range.FirstRow) * cols;
  memory.LaterMarks.assign(static_cast<std::size_t>(range.LastRow - split + 1) * cols, 0);
  painter.ReserveSweep(memory.LaterSweep);
  const auto sweepLater = [&] {
    painter.SweepRows(split, range.LastRow, tileRows, drawBigTiles, true, kept, memory.LaterSweep,
                      [&](std::size_t cell, std::int32_t marks) { memory.LaterMarks[cell - laterStart] = marks; });
  };
  {
    std::jthread worker;
    try {
      worker = std::jthread(sweepLater);
    } catch (const std::system_error&) {
      sweepLater();  // no thread to be had: sweep it here
    }
    painter.SweepRows(range.FirstRow, split - 1, tileRows, drawBigTiles, true, kept, memory.EarlierSweep, keepMark);
  }
  for (std::size_t at = 0; at < memory.LaterMarks.size(); ++at)
    if (memory.LaterMarks[at] != 0) kept.Marks.push_back({laterStart + at, memory.LaterMarks[at]});
}

template <typename CanvasType>
void PaintAll(const MapDocument& doc, ViewState& view, const ViewportGeometry& geometry, CanvasType& canvas,
              const RepaintThreading& threading, RepaintMemory& scratch, bool clearsPreview) {
  const double zoom = view.ZoomFactor;
  // Each pass walks the paint area's extent but draws only visible cells: walking the
  // intersection instead visits the same cells in the same order.
  const std::int64_t extentCols = TruncClamped(static_cast<double>(geometry.PaintWidth / CellWidth) / zoom) + 2;
  const std::int64_t extentRows = TruncClamped(static_cast<double>(geometry.PaintHeight / CellHeight) / zoom) + 2;
  // The object pass goes 10 rows past the map instead of 2: objects there reach up into it.
  constexpr std::int64_t ObjectExtraRows = 8;
  const CellRange range = Intersect(VisibleCells(geometry, zoom), extentCols, extentRows + ObjectExtraRows);
  const std::int64_t tileRows = std::min(range.LastRow, extentRows);
  // The cells drawn: those of the range that can reach the clip. Drawing the others would
  // change no pixel.
  CellRange drawn = range;
  // A frame drawn directly that leaves its passes to the tiles behind it.
  MapTileCache* capturing = nullptr;
  PictureReach reach;

  if constexpr (std::is_same_v<CanvasType, SurfaceCanvas>) {
    reach = LibraryReach(canvas.Libraries(), zoom, canvas.LargestLabel());
    drawn = range.Within(ReachingCells(ClipOnPaintArea(canvas), zoom, reach));
    MapTileCache* tiles = scratch.Tiles.get();
    const auto plan = tiles != nullptr && !drawn.Empty()
                          ? tiles->PlanFrame(view, canvas, range, tileRows, scratch.TileBackground, reach)
                          : MapTileCache::FramePlan::DrawUntiled;
    if (plan == MapTileCache::FramePlan::CopyTiles) {
      // All passes from tiles, but text: tiles hold the marks' pictures. Where the marks pass
      // writes text, it is drawn again over the tiles, which then gives the same pixels as
      // drawing it once, since its pictures land on themselves. Like the tiles, and unlike the
      // objects, the marks stop at the map's extent.
      tiles->DrawLayers(doc, view, canvas, range, tileRows, scratch.TileBackground, reach, scratch.Marks);
      CellRange marked = drawn;
      marked.LastRow = std::min(marked.LastRow, tileRows);
      if (WritesText(view, scratch.Marks.KindsIn(doc, marked))) DrawMarksFromIndex(doc, view, canvas, marked, scratch.Marks);
      drawn = CellRange{};
    } else if (plan == MapTileCache::FramePlan::DrawAndCapture) {
      capturing = tiles;
    }
  }
  if (!drawn.Empty()) {
    KeptLayers& kept = scratch.Kept;
    PassPainter<CanvasType> painter(doc, view, canvas, drawn);
    const std::int64_t cells = (drawn.LastCol - drawn.FirstCol + 1) * (drawn.LastRow - drawn.FirstRow + 1);
    bool inBands = false;
    if constexpr (std::is_same_v<CanvasType, SurfaceCanvas>) {
      const ClipRect& clip = canvas.Clip();
      const std::int64_t clipPixels = std::int64_t{clip.Right - clip.Left} * (clip.Bottom - clip.Top);
      inBands = cells >= threading.MinVisibleCells || clipPixels >= threading.MinClipPixels;
    }
    if (inBands) {
      SweepKeepingLayersInTwo(painter, drawn, tileRows, view.ShowBackgroundTiles, scratch);
    } else {
      painter.SweepDrawingBigTiles(tileRows, view.ShowBackgroundTiles, false, kept);
    }
    bool banded = false;
    if constexpr (std::is_same_v<CanvasType, SurfaceCanvas>) {
      if (inBands) {
        banded = DrawPassesInBands(view, canvas, drawn, tileRows, painter, kept, threading, scratch.Pictures);
        if (!banded) {
          painter.ForEachKept(tileRows, kept.BigTiles, [&](std::int32_t c, std::int32_t r, int, int, std::int32_t n) {
            painter.BigTile(c, r, n);
          });
        }
      }
    }
    if (!banded && view.ShowMiddleTiles) {
      painter.ForEachKept(tileRows, kept.SmallTiles, [&](std::int32_t c, std::int32_t r, int, int, std::int32_t n) {
        painter.SmallTile(c, r, n);
      });
    }
    if (!banded && view.ShowObjects) {
      painter.ForEachKept(drawn.LastRow, kept.Objects, [&](std::int32_t c, std::int32_t r, int, int, std::int32_t n) {
        painter.Object(c, r, n);
      });
    }
    const auto marksPass = [&](bool withText) {
      painter.ForEachKeptMark(kept, [&](std::int32_t c, std::int32_t r, int x, int y, std::int32_t marks) {
        painter.CellMarks(c, r, x, y, marks, withText);
      });
    };
    if constexpr (std::is_same_v<CanvasType, SurfaceCanvas>) {
      if (capturing != nullptr) {
        // The tiles take the frame as it is without text; text, if any, goes over it as above.
        marksPass(false);
        capturing->Capture(view, canvas, range, tileRows, scratch.TileBackground, reach, threading.MinClipPixels);
        std::int32_t kinds = 0;
        for (const KeptMark& mark : kept.Marks) kinds |= mark.Marks;
        if (WritesText(view, kinds)) marksPass(true);
      }
    }
    if (capturing == nullptr) marksPass(true);
  }

  const int right = geometry.PaintWidth - 1;
  const int bottom = geometry.PaintHeight - 1;
  canvas.DrawLine(0, bottom, right, bottom);
  canvas.DrawLine(right, bottom, right, 0);
  if (clearsPreview) view.PreviewShown = false;
}

}  // namespace

void MapRenderer::MapPaintPaint(const MapDocument& doc, ViewState& view, const ViewportGeometry& geometry,
                                Canvas& canvas, const RepaintThreading& threading) {
  if (auto* surfaceCanvas = dynamic_cast<SurfaceCanvas*>(&canvas)) {
    PaintAll(doc, view, geometry, *surfaceCanvas, threading, *scratch_, true);
  } else {
    PaintAll(doc, view, geometry, canvas, threading, *scratch_, true);
  }
}

void MapRenderer::CellsChanged(const CellRegion& region) {
  if (scratch_->Tiles) scratch_->Tiles->CellsChanged(region);
  for (const CellRect& cells : region) scratch_->Marks.CellsChanged(cells);
}

void MapRenderer::MapReplaced() {
  if (scratch_->Tiles) scratch_->Tiles->Clear();
  scratch_->Marks.Clear();
}

ClipRect MapRenderer::RepaintCells(const MapDocument& doc, ViewState& view, const ViewportGeometry& geometry,
                                   SurfaceCanvas& canvas, const CellRegion& region, std::uint32_t background,
                                   const RepaintThreading& threading) {
  const double zoom = view.ZoomFactor;
  const PictureReach reach = LibraryReach(canvas.Libraries(), zoom, canvas.LargestLabel());
  Surface& surface = canvas.Target();
  ClipRect drawnPixels{};
  bool any = false;
  for (const CellRect& cells : region) {
    const PixelRect pixels = ReachedPixels(cells, zoom, reach);
    // On the surface, and cut to it.
    const auto onSurface = [](std::int64_t value, std::int64_t origin, int size) {
      return static_cast<int>(std::clamp<std::int64_t>(value - origin, 0, size));
    };
    const ClipRect clip{onSurface(pixels.Left, canvas.OriginX(), surface.Width()),
                        onSurface(pixels.Top, canvas.OriginY(), surface.Height()),
                        onSurface(pixels.Right, canvas.OriginX(), surface.Width()),
                        onSurface(pixels.Bottom, canvas.OriginY(), surface.Height())};
    if (clip.Left >= clip.Right || clip.Top >= clip.Bottom) continue;
    for (int y = clip.Top; y < clip.Bottom; ++y)
      std::fill(surface.Row(y) + clip.Left, surface.Row(y) + clip.Right, background);
    canvas.SetClip(clip);
    PaintAll(doc, view, geometry, canvas, threading, *scratch_, false);
    canvas.ResetClip();
    drawnPixels = any ? ClipRect{std::min(drawnPixels.Left, clip.Left), std::min(drawnPixels.Top, clip.Top),
                                 std::max(drawnPixels.Right, clip.Right), std::max(drawnPixels.Bottom, clip.Bottom)}
                      : clip;
    any = true;
  }
  return drawnPixels;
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

}  // namespace tarnwick
