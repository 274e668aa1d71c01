#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/document/cell_rect.h"
#include "core/pixels/blit.h"
#include "core/render/cell_drawing.h"

namespace tarnwick {

class Canvas;
class MapTileCache;
class MapDocument;
class SurfaceCanvas;
struct ViewState;

// Where the map is seen from: the scroll box positions, the size of its viewport (the part of
// the paint area that can be seen from there on) and the paint area's size.
struct ViewportGeometry {
  int ScrollX = 0;
  int ScrollY = 0;
  int ViewWidth = 0;
  int ViewHeight = 0;
  int PaintWidth = 0;
  int PaintHeight = 0;
};

struct PictureReach;

// The view's drawing before it is cut to what can be seen: the cells of the paint area's extent
// (two columns and rows past the map; objects ten rows past it, as they reach up into it), cut
// to the cells that can hold anything (0..998: the accessors report nothing at 999), with the
// View menu's switches and the zoom.
DrawingPlan ViewExtentPlan(const ViewState& view, const ViewportGeometry& geometry);
// The cells whose pictures can reach the pixels the view shows.
CellRange VisibleCells(const ViewportGeometry& geometry, double zoom, const PictureReach& reach);

// Full repaints of one view. It keeps its working buffers from one repaint to the next, so a
// steady view allocates nothing; one renderer serves one view at a time.
class MapRenderer {
 public:
  MapRenderer();
  ~MapRenderer();
  MapRenderer(const MapRenderer&) = delete;
  MapRenderer& operator=(const MapRenderer&) = delete;

  // Full repaint of every cell whose pictures reach what the view shows, in four passes (big
  // tiles, small tiles, objects, marks), then the border; clears the cursor preview flag since
  // repainting wipes it. A surface canvas with a clip gets the pixels inside it, as the whole
  // repaint would leave them there.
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
