#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/document/cell_rect.h"
#include "core/pixels/blit.h"

namespace tarnwick {

class Canvas;
class MapTileCache;
class MapDocument;
class SurfaceCanvas;
struct ViewState;

// Where the map is seen from: the scroll box positions, the main window's outer size (used on
// purpose instead of the scroll box's client size, so a margin of cells is drawn) and the
// paint area's size.
struct ViewportGeometry {
  int ScrollX = 0;
  int ScrollY = 0;
  int WindowWidth = 0;
  int WindowHeight = 0;
  int PaintWidth = 0;
  int PaintHeight = 0;
};

// The cells the drawing routines may touch, both ends included; already cut to the cells that
// can hold anything (0..998: the accessors report nothing at 999). Empty when First > Last.
struct CellRange {
  std::int64_t FirstCol = 0;
  std::int64_t LastCol = -1;
  std::int64_t FirstRow = 0;
  std::int64_t LastRow = -1;
  bool Empty() const { return FirstCol > LastCol || FirstRow > LastRow; }
  // The cells of both ranges.
  CellRange Within(const CellRange& other) const {
    return {std::max(FirstCol, other.FirstCol), std::min(LastCol, other.LastCol), std::max(FirstRow, other.FirstRow),
            std::min(LastRow, other.LastRow)};
  }
};

CellRange VisibleCells(const ViewportGeometry& geometry, double zoom);

// When a full repaint into a surface canvas draws its tiles and objects as two bands of the
// surface on two threads (marks, text and lines follow on the calling thread): only where the
// frame is large enough for that to pay, by its cells (small zooms) or by the pixels it may
// change (large zooms, where a few cells fill the frame with large pictures).
// Such a frame also names its pictures on two threads where its layers hold enough cells, and
// is copied into the tiles behind it on two threads where they take MinClipPixels or more.
struct RepaintThreading {
  std::int64_t MinVisibleCells = 50'000;
  std::int64_t MinClipPixels = 250'000;
  std::int64_t MinNamingCells = 250'000;

  static constexpr std::int64_t Never = INT64_MAX;
  static RepaintThreading OneThread() { return {Never, Never, Never}; }
};

// Full repaints of one view. It keeps its working buffers from one repaint to the next, so a
// steady view allocates nothing; one renderer serves one view at a time.
class MapRenderer {
 public:
  MapRenderer();
  ~MapRenderer();
  MapRenderer(const MapRenderer&) = delete;
  MapRenderer& operator=(const MapRenderer&) = delete;

  // Full repaint of the visible cells in four passes (big tiles, small tiles, objects, marks),
  // then the border; clears the cursor preview flag since repainting wipes it. A surface canvas
  // with a clip gets the pixels inside it, as the whole repaint would leave them there.
  void MapPaintPaint(const MapDocument& doc, ViewState& view, const ViewportGeometry& geometry, Canvas& canvas,
                     const RepaintThreading& threading = {});

  // The cells of the region changed: what the renderer keeps of them (tiles, marks) goes. It
  // never reads the grid to find out, so every change of cells must be told.
  void CellsChanged(const CellRegion& region);
  // Anything may have changed (another map, another size, the whole grid rewritten).
  void MapReplaced();

  // After CellsChanged(region), over a surface that showed the full repaint before the change:
  // draws the pixels that the region's cells can reach again by the full repaint's rules, over
  // `background`, so that the surface shows what a full repaint now would. Leaves the cursor
  // preview flag alone, as the preview is drawn over the surface, not into it. Answers the
  // surface pixels it drew, as one rectangle (empty when the region is out of sight).
  ClipRect RepaintCells(const MapDocument& doc, ViewState& view, const ViewportGeometry& geometry,
                        SurfaceCanvas& canvas, const CellRegion& region, std::uint32_t background,
                        const RepaintThreading& threading = {});

  // From now on, full repaints into a surface canvas keep their image passes as tiles and copy
  // them into later frames (pixel for pixel what drawing them gives). `background` is the
  // colour the caller fills the surface with before each repaint.
  void UseTiles(std::uint32_t background);
  // The tiles, once used; null before.
  MapTileCache* Tiles();

 private:
  struct Scratch;
  std::unique_ptr<Scratch> scratch_;
};

// A full repaint with a renderer of its own, for one-off drawings.
void MapPaintPaint(const MapDocument& doc, ViewState& view, const ViewportGeometry& geometry, Canvas& canvas,
                   const RepaintThreading& threading = {});

}  // namespace tarnwick
