#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/cell_rect.h"
#include "core/pixels/surface.h"
#include "core/render/cell_drawing.h"
#include "core/render/picture_reach.h"

namespace tarnwick {

class CellGrid;
class SurfaceCanvas;

// What every tile is drawn with besides its zoom; a change of any lets them all go.
struct TileLook {
  LayerSwitches Switches;
  std::uint32_t Background = 0;
  std::uint64_t LibraryOpenings = 0;  // tiles of libraries opened since show other files' pictures
  friend bool operator==(const TileLook&, const TileLook&) = default;
};

// A tile the cache lacks, where it lies and the cells it must be drawn from: a rectangle of
// cells, with tiles and marks only down to TileLast.
struct TileToDraw {
  std::int64_t X = 0;  // in tiles
  std::int64_t Y = 0;
  CellRange Cells;
  std::int64_t TileLast = -1;
};

// A tile drawn away from the cache (on another thread), for it to keep.
struct DrawnTile {
  double Zoom = 0;
  TileToDraw Place;
  Surface Pixels;
};

// The passes of a full repaint (big tiles, small tiles, objects, and the marks' pictures without
// their text), kept as square tiles of the paint area, at several zooms, so that a steady or
// scrolled view, and a change to a zoom whose tiles are kept, copy pixels instead of drawing a
// million pictures.
//
// A tile holds exactly what those passes draw into its pixels: every cell of the view's extent
// at its zoom (ViewExtentPlan) whose pictures can reach the tile (by PictureReach), in the
// passes' order; all its pixels, or the part a frame drawn directly showed of it (after a change
// of zoom, a frame costs less to draw than the tiles behind it). What it holds depends on the
// map's extent, never on where the view stands.
// It is drawn again when the extent's cells around it change (the map was resized) and after
// CellsChanged named one of its cells, at any zoom: the cache does not read the grid to find
// changes, so whoever changes cells says which. So a frame from tiles equals the one drawn
// directly, pixel for pixel. Tiles of other switches, backgrounds or libraries are let go; the
// least recently used go when the pixels exceed the budget.
class MapTileCache {
 public:
  static constexpr int TileSize = 256;
  static constexpr std::size_t TileBytes = std::size_t{TileSize} * TileSize * sizeof(std::uint32_t);
  static constexpr std::size_t DefaultBudgetBytes = std::size_t{128} << 20;

  explicit MapTileCache(std::size_t budgetBytes = DefaultBudgetBytes);
  ~MapTileCache();
  MapTileCache(const MapTileCache&) = delete;
  MapTileCache& operator=(const MapTileCache&) = delete;

  // Tiles that would together depend on more cells than this (besides four times the frame's own
  // cells) are not made: with pictures that large, the frame is drawn directly instead.
  static constexpr std::size_t SpareTileCells = std::size_t{1} << 18;

  // What tiles drawn for the plan over `background` with those libraries show.
  static TileLook LookOf(const DrawingPlan& extent, std::uint32_t background, std::uint64_t libraryOpenings);

  // How a frame (the view's extent plan inside the canvas's clip, over `background`) is best had.
  enum class FramePlan {
    CopyTiles,       // DrawLayers: the tiles are there, or the few lacking are cheaper than the frame
    DrawAndCapture,  // draw the frame, then Capture: the tiles lacking cost more than the frame
    DrawUntiled,     // draw the frame: tiles would depend on too many cells
  };
  FramePlan PlanFrame(const DrawingPlan& extent, const SurfaceCanvas& canvas, std::uint32_t background,
                      const PictureReach& reach);

  // Copies those passes into the canvas's surface, inside its clip, from tiles, drawing those
  // that lack the part shown. Where no cell reaches, the surface keeps the background it holds.
  void DrawLayers(const CellGrid& grid, const DrawingPlan& extent, SurfaceCanvas& canvas, std::uint32_t background,
                  const PictureReach& reach);

  // After the frame was drawn directly, up to its marks' pictures and no further: the tiles
  // under the clip that lack the part shown keep that part of the frame, until a frame shows
  // more of them. They are copied on two threads where they hold minThreadedPixels or more.
  void Capture(const DrawingPlan& extent, SurfaceCanvas& canvas, std::uint32_t background, const PictureReach& reach,
               std::int64_t minThreadedPixels);

  // The tiles under paint-area pixels `area` at the plan's zoom that the cache does not hold
  // whole for that look; none when tiles would not be made there (PlanFrame's rule).
  std::vector<TileToDraw> TilesLacking(const DrawingPlan& extent, const PixelRect& area, const TileLook& look,
                                       const PictureReach& reach) const;
  // Draws such a tile on `band` (a band of a TileSize x TileSize surface whose origin is the
  // tile's corner), from `grid`, as the cache would draw it.
  static void DrawTileOn(const CellGrid& grid, const DrawingPlan& extent, const TileToDraw& tile, SurfaceBand& band,
                         DrawingMemory& memory);
  // Keeps tiles drawn elsewhere for `look`: none when the cache's look has changed since.
  // Tiles it holds already stay as they are. Answers how many it kept.
  std::size_t Adopt(const TileLook& look, std::vector<DrawnTile>& tiles);

  // The cells changed: the tiles drawn from any of them go, at every zoom.
  void CellsChanged(const CellRegion& region);
  void Clear();
  // Tiles drawn since the cache was made, tiles reused, tiles kept from elsewhere, and the bytes
  // the tiles hold: for benchmarks and tests.
  std::uint64_t TilesDrawn() const;
  std::uint64_t TilesReused() const;
  std::uint64_t TilesAdopted() const;
  std::size_t BytesHeld() const;
  // Whether tiles of the zoom are held (whole or in part).
  bool HoldsZoom(double zoom) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tarnwick
