#pragma once

// Drawing a range of the map's cells: the one routine behind every picture of the map. A
// drawing is a plan (which cells, how far down tiles go, what is shown, at which zoom, whether
// marks write text) on a target (a canvas, a surface with a clip, a band of one drawn on
// another thread), split over two threads where that pays.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/render/cell_pictures.h"

namespace tarnwick {

class Canvas;
class CellGrid;
class SurfaceBand;
class SurfaceCanvas;

// Cells, both ends included. Empty when First > Last.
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
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

// One drawing of cells: the passes visit `Cells`, rows outer and columns inner; big tiles, small
// tiles and marks stop at TileLastRow, objects go on to the last row (objects below a map reach
// up into it). Marks write their text only WithText.
struct DrawingPlan {
  CellRange Cells;
  std::int64_t TileLastRow = -1;
  LayerSwitches Switches;
  double Zoom = 1.0;
  bool WithText = true;
};

// When a drawing into a surface canvas draws its picture passes as two bands of the surface on
// two threads (the marks follow on the calling thread): only where it is large enough for that
// to pay, by its cells (small zooms) or by the pixels it may change (large zooms, where a few
// cells fill the frame with large pictures). Such a drawing also names its pictures on two
// threads where its layers hold enough cells, and a view copies it into the tiles behind it on
// two threads where they take MinClipPixels or more.
struct RepaintThreading {
  std::int64_t MinVisibleCells = 50'000;
  std::int64_t MinClipPixels = 250'000;
  std::int64_t MinNamingCells = 250'000;

  static constexpr std::int64_t Never = INT64_MAX;
  static constexpr RepaintThreading OneThread() { return {Never, Never, Never}; }
};

// The working buffers of drawings, kept from one to the next so that a steady drawing allocates
// nothing. One drawing at a time uses one.
class DrawingMemory {
 public:
  DrawingMemory();
  ~DrawingMemory();
  DrawingMemory(const DrawingMemory&) = delete;
  DrawingMemory& operator=(const DrawingMemory&) = delete;

  struct Parts;
  Parts& Get() { return *parts_; }

 private:
  std::unique_ptr<Parts> parts_;
};

// Draws the plan's cells on the target: big tiles, small tiles, objects, then each cell's marks.
// On a surface canvas with a clip the pixels inside it are those of the whole drawing when the
// plan holds every cell whose pictures reach the clip (ReachingCells); there large drawings are
// split as `threading` says. A band draws the pictures its cache holds, on whatever thread.
void DrawCells(const CellGrid& grid, const DrawingPlan& plan, Canvas& canvas, DrawingMemory& memory);
void DrawCells(const CellGrid& grid, const DrawingPlan& plan, SurfaceCanvas& canvas, DrawingMemory& memory,
               const RepaintThreading& threading = RepaintThreading::OneThread());
void DrawCells(const CellGrid& grid, const DrawingPlan& plan, SurfaceBand& canvas, DrawingMemory& memory);

// The marks pass of the last drawing into `memory`, again and with its text, over its pixels:
// the marks' pictures land on themselves, so the pixels are those of drawing it once with text.
void DrawMarksWithText(const CellGrid& grid, SurfaceCanvas& canvas, DrawingMemory& memory);
// Whether the last drawing into `memory` has marks that write text.
bool LastDrawingWritesText(DrawingMemory& memory);

}  // namespace tarnwick
