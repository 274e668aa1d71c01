#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/document/cell_rect.h"
#include "core/render/cell_drawing.h"
#include "core/render/picture_reach.h"

namespace tarnwick {

class CellGrid;
class SurfaceCanvas;

// The passes of a full repaint (big tiles, small tiles, objects, and the marks' pictures without
// their text), kept as square tiles of the paint area so that a steady or scrolled view copies
// pixels instead of drawing a million pictures.
//
// A tile holds exactly what those passes draw into its pixels: every cell of the view's extent
// (ViewExtentPlan) whose pictures can reach the tile (by PictureReach), in the passes' order;
// all its pixels, or the part a frame drawn directly showed of it (after a change of zoom, a
// frame costs less to draw than the tiles behind it). What it holds depends on the map's extent,
// never on where the view stands.
// It is drawn again when the extent's cells around it change (the map was resized) and after
// CellsChanged named one of its cells: the cache does not read the grid to find changes, so
// whoever changes cells says which. So a frame from tiles equals the one drawn directly, pixel
// for pixel. Tiles of other zooms, switches or backgrounds are let go; the least recently used
// go when the pixels exceed the budget.
class MapTileCache {
 public:
  static constexpr int TileSize = 256;
  static constexpr std::size_t DefaultBudgetBytes = std::size_t{128} << 20;

  explicit MapTileCache(std::size_t budgetBytes = DefaultBudgetBytes);
  ~MapTileCache();
  MapTileCache(const MapTileCache&) = delete;
  MapTileCache& operator=(const MapTileCache&) = delete;

  // Tiles that would together depend on more cells than this (besides four times the frame's own
  // cells) are not made: with pictures that large, the frame is drawn directly instead.
  static constexpr std::size_t SpareTileCells = std::size_t{1} << 18;

  // How a frame (the view's extent plan inside the canvas's clip, over `background`) is best had.
  enum class FramePlan {
    CopyTiles,       // DrawLayers: the tiles are there, or the few lacking are cheaper than the frame
    DrawAndCapture,  // draw the frame, then Capture: the tiles lacking cost more than the frame
    DrawUntiled,     // draw the frame: tiles would depend on too many cells
  };
  FramePlan PlanFrame(const DrawingPlan& extent, const SurfaceCanvas& canvas, std::uint32_t background,
                      const PictureReach& reach);

  // Copies those passes into the canvas's surface, inside its clip, from tiles, drawing those
  // that lack the part shown.
  void DrawLayers(const CellGrid& grid, const DrawingPlan& extent, SurfaceCanvas& canvas, std::uint32_t background,
                  const PictureReach& reach);

  // After the frame was drawn directly, up to its marks' pictures and no further: the tiles
  // under the clip that lack the part shown keep that part of the frame, until a frame shows
  // more of them. They are copied on two threads where they hold minThreadedPixels or more.
  void Capture(const DrawingPlan& extent, SurfaceCanvas& canvas, std::uint32_t background, const PictureReach& reach,
               std::int64_t minThreadedPixels);

  // The cells changed: the tiles drawn from any of them go.
  void CellsChanged(const CellRegion& region);
  void Clear();
  // Tiles drawn since the cache was made, and tiles reused: for benchmarks and tests.
  std::uint64_t TilesDrawn() const;
  std::uint64_t TilesReused() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tarnwick
