#pragma once

#include <cstdint>
#include <memory>

namespace tarnwick {

class Canvas;
class MapTileCache;
class MapDocument;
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
};

CellRange VisibleCells(const ViewportGeometry& geometry, double zoom);

// When a full repaint into a surface canvas draws its tiles and objects as two bands of the
// surface on two threads (marks, text and lines follow on the calling thread): only where the
// frame is large enough for that to pay.
struct RepaintThreading {
  std::int64_t MinVisibleCells = 50'000;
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
  // then the border; clears the cursor preview flag since repainting wipes it.
  void MapPaintPaint(const MapDocument& doc, ViewState& view, const ViewportGeometry& geometry, Canvas& canvas,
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

// Partial redraw of columns col..col+colSpan and rows row..row+rowSpan, over what is on screen:
// big tiles (image 99 on cells that do not start one), small tiles, lights and short door marks.
void RedrawCells(const MapDocument& doc, const ViewState& view, const ViewportGeometry& geometry, Canvas& canvas,
                 int col, int row, int colSpan, int rowSpan);

// Partial redraw of one cell's object and its marks 58 / 59.
void DrawCellObject(const MapDocument& doc, const ViewState& view, const ViewportGeometry& geometry, Canvas& canvas,
                    int col, int row);

}  // namespace tarnwick
