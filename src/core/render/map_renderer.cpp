#include "core/render/map_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "core/document/map_document.h"
#include "core/render/canvas.h"
#include "core/render/cell_drawing.h"
#include "core/imagelib/image_libraries.h"
#include "core/pixels/blit.h"
#include "core/render/map_tile_cache.h"
#include "core/render/mark_index.h"
#include "core/render/pass_walker.h"
#include "core/render/picture_reach.h"
#include "core/render/surface_canvas.h"
#include "core/render/view_state.h"

namespace tarnwick {

using namespace render_detail;

namespace {

// The accessors answer "empty" at 999, so nothing there can be drawn.
constexpr std::int64_t LastDrawable = MapDocument::MaxMapSize - 1;

// The paint area's extent in cells, and two more: cells just past the map may still reach into
// it. Worked out from the paint area's own size at the zoom; dividing its pixels by the cell
// size first would lose up to a cell's pixels, many cells at small zooms.
std::int64_t ExtentCells(int paintPixels, int cellPixels, double zoom) {
  return TruncClamped(static_cast<double>(paintPixels) / (cellPixels * zoom)) + 2;
}

PixelRect Overlap(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

// The pixels of the paint area the view shows.
PixelRect ViewPixels(const ViewportGeometry& geometry) {
  const PixelRect view{geometry.ScrollX, geometry.ScrollY, std::int64_t{geometry.ScrollX} + std::max(geometry.ViewWidth, 0),
                       std::int64_t{geometry.ScrollY} + std::max(geometry.ViewHeight, 0)};
  return Overlap(view, {0, 0, std::max(geometry.PaintWidth, 0), std::max(geometry.PaintHeight, 0)});
}

}  // namespace

DrawingPlan ViewExtentPlan(const ViewState& view, const ViewportGeometry& geometry) {
  const double zoom = view.ZoomFactor;
  DrawingPlan plan;
  plan.Switches = LayerSwitches::Of(view);
  plan.Zoom = zoom;
  // No picture has a size at such a zoom.
  if (!(zoom > 0 && std::isfinite(zoom))) return plan;
  const std::int64_t extentCols = ExtentCells(geometry.PaintWidth, CellWidth, zoom);
  const std::int64_t extentRows = ExtentCells(geometry.PaintHeight, CellHeight, zoom);
  // The object pass goes 10 rows past the map instead of 2: objects there reach up into it.
  constexpr std::int64_t ObjectExtraRows = 8;
  plan.Cells = Intersect(CellRange{0, extentCols, 0, extentRows + ObjectExtraRows}, LastDrawable, LastDrawable);
  plan.TileLastRow = std::min(plan.Cells.LastRow, extentRows);
  return plan;
}

CellRange VisibleCells(const ViewportGeometry& geometry, double zoom, const PictureReach& reach) {
  return Intersect(ReachingCells(ViewPixels(geometry), zoom, reach), LastDrawable, LastDrawable);
}

namespace render_detail {

// Kept from one repaint to the next, so that a steady view allocates nothing.
struct RepaintMemory {
  DrawingMemory Drawing;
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

// How far the canvas's pictures and labels reach at the zoom.
PictureReach CanvasReach(Canvas& canvas, double zoom) {
  if (ImageLibraries* libraries = canvas.PictureLibraries()) return LibraryReach(*libraries, zoom, canvas.LargestLabel());
  PictureReach reach;
  reach.LabelWidth = canvas.LargestLabel().Width;
  reach.LabelHeight = canvas.LargestLabel().Height;
  return reach;
}

// The marks pass with its text over the marked cells alone, for a frame whose other passes came
// from tiles (which hold the marks' pictures: drawn again, they land on themselves).
void DrawMarksFromIndex(const MapDocument& doc, const DrawingPlan& plan, SurfaceCanvas& canvas, MarkIndex& marks) {
  const PassWalker<SurfaceCanvas> walker(doc.MapGrid(), plan, canvas, plan.Cells);
  marks.ForEach(doc, plan.Cells, [&](const MarkIndex::MarkedCell& cell) {
    walker.CellMarks(cell.Col, cell.Row, cell.Marks, true);
  });
}

// The frame's passes into a surface canvas: from tiles where they serve, drawn otherwise (and
// kept as tiles where the tiles lacking would cost more than the frame).
void PaintPasses(const MapDocument& doc, const DrawingPlan& extent, DrawingPlan drawn, SurfaceCanvas& canvas,
                 const PictureReach& reach, const RepaintThreading& threading, RepaintMemory& memory) {
  MapTileCache* tiles = memory.Tiles.get();
  const auto frame = tiles != nullptr ? tiles->PlanFrame(extent, canvas, memory.TileBackground, reach)
                                      : MapTileCache::FramePlan::DrawUntiled;
  if (frame == MapTileCache::FramePlan::CopyTiles) {
    // All passes from tiles but text. Like the tiles, and unlike the objects, the marks stop at
    // the tiles' last row.
    tiles->DrawLayers(doc.MapGrid(), extent, canvas, memory.TileBackground, reach);
    drawn.Cells.LastRow = std::min(drawn.Cells.LastRow, drawn.TileLastRow);
    if (WritesText(drawn.Switches, drawn.Zoom, memory.Marks.KindsIn(doc, drawn.Cells)))
      DrawMarksFromIndex(doc, drawn, canvas, memory.Marks);
    return;
  }
  if (frame == MapTileCache::FramePlan::DrawAndCapture) {
    // The tiles take the frame as it is without text; text, if any, goes over it after.
    drawn.WithText = false;
    DrawCells(doc.MapGrid(), drawn, canvas, memory.Drawing, threading);
    tiles->Capture(extent, canvas, memory.TileBackground, reach, threading.MinClipPixels);
    if (LastDrawingWritesText(memory.Drawing)) DrawMarksWithText(doc.MapGrid(), canvas, memory.Drawing);
    return;
  }
  DrawCells(doc.MapGrid(), drawn, canvas, memory.Drawing, threading);
}

template <typename CanvasType>
void PaintAll(const MapDocument& doc, ViewState& view, const ViewportGeometry& geometry, CanvasType& canvas,
              const RepaintThreading& threading, RepaintMemory& memory, bool clearsPreview) {
  const double zoom = view.ZoomFactor;
  const DrawingPlan extent = ViewExtentPlan(view, geometry);
  const PictureReach reach = CanvasReach(canvas, zoom);
  // The cells drawn: those whose pictures reach what is seen, and on a surface its clip. Drawing
  // the others would change no pixel.
  PixelRect seen = ViewPixels(geometry);
  if constexpr (std::is_same_v<CanvasType, SurfaceCanvas>) seen = Overlap(seen, canvas.ClipOnPaintArea());
  DrawingPlan drawn = extent;
  drawn.Cells = seen.Empty() ? CellRange{} : extent.Cells.Within(ReachingCells(seen, zoom, reach));
  if (!drawn.Cells.Empty()) {
    if constexpr (std::is_same_v<CanvasType, SurfaceCanvas>) {
      PaintPasses(doc, extent, drawn, canvas, reach, threading, memory);
    } else {
      DrawCells(doc.MapGrid(), drawn, canvas, memory.Drawing);
    }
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
