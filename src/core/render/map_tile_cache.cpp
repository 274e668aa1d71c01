#include "core/render/map_tile_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "core/document/map_document.h"
#include "core/render/pass_painter.h"
#include "core/render/surface_canvas.h"
#include "core/render/view_state.h"

namespace tarnwick {

using namespace render_detail;

namespace {

// What every tile of the cache was drawn with; any change lets them all go.
struct DrawingState {
  double Zoom = -1;
  bool ShowBackgroundTiles = false;
  bool ShowMiddleTiles = false;
  bool ShowObjects = false;
  bool TransparentMiddle = false;
  std::uint32_t Background = 0;
  bool operator==(const DrawingState&) const = default;
};

// Which cells a tile was drawn from: a rectangle of cells, with tiles only down to TileLast.
struct DrawnCells {
  CellRange Cells;
  std::int64_t TileLast = -1;
  bool operator==(const DrawnCells& other) const {
    return Cells.FirstCol == other.Cells.FirstCol && Cells.LastCol == other.Cells.LastCol &&
           Cells.FirstRow == other.Cells.FirstRow && Cells.LastRow == other.Cells.LastRow &&
           TileLast == other.TileLast;
  }
};

struct Tile {
  Surface Pixels;
  DrawnCells Drawn;
  std::vector<MapCell> Cells;  // the bytes of Drawn.Cells, column by column
  std::uint64_t LastUse = 0;

  std::size_t Bytes() const {
    return static_cast<std::size_t>(Pixels.Width()) * Pixels.Height() * sizeof(std::uint32_t) +
           Cells.size() * sizeof(MapCell);
  }
};

std::uint64_t TileKey(std::int64_t tileX, std::int64_t tileY) {
  return (static_cast<std::uint64_t>(tileX) << 32) ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(tileY));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The first and last cell whose edge lies within [from, to) pixels, widened by one each way so
// that rounding in the cell positions can never leave one out.
std::int64_t CellBelow(double pixel, double cellPixels) {
  return static_cast<std::int64_t>(std::floor(std::clamp(pixel / cellPixels, -1e15, 1e15))) - 1;
}
std::int64_t CellAbove(double pixel, double cellPixels) {
  return static_cast<std::int64_t>(std::ceil(std::clamp(pixel / cellPixels, -1e15, 1e15))) + 1;
}

// The cells whose pictures can reach the pixels [x0, x1) x [y0, y1): tiles and small tiles hang
// right and down from their cell's top-left, objects right and up from its bottom-left.
CellRange ReachingCells(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, double zoom,
                        const PictureReach& reach) {
  const double cellWidth = CellWidth * zoom;
  const double cellHeight = CellHeight * zoom;
  const std::int64_t widest = std::max({reach.TileWidth, reach.SmallWidth, reach.ObjectWidth});
  const std::int64_t tallestTile = std::max(reach.TileHeight, reach.SmallHeight);
  CellRange cells;
  cells.FirstCol = CellBelow(static_cast<double>(x0 - widest), cellWidth);
  cells.LastCol = CellAbove(static_cast<double>(x1), cellWidth);
  cells.FirstRow = std::min(CellBelow(static_cast<double>(y0 - tallestTile), cellHeight),
                            CellBelow(static_cast<double>(y0), cellHeight) - 1);
  cells.LastRow = std::max(CellAbove(static_cast<double>(y1), cellHeight),
                           CellAbove(static_cast<double>(y1 + reach.ObjectHeight), cellHeight));
  return cells;
}

CellRange Within(CellRange cells, const CellRange& range) {
  cells.FirstCol = std::max(cells.FirstCol, range.FirstCol);
  cells.LastCol = std::min(cells.LastCol, range.LastCol);
  cells.FirstRow = std::max(cells.FirstRow, range.FirstRow);
  cells.LastRow = std::min(cells.LastRow, range.LastRow);
  return cells;
}

std::size_t CellCount(const CellRange& cells) {
  if (cells.Empty()) return 0;
  return static_cast<std::size_t>((cells.LastCol - cells.FirstCol + 1) * (cells.LastRow - cells.FirstRow + 1));
}

// Calls visit(column, first cell of the column's part) for each column of the cells.
template <typename Visit>
void ForEachColumn(const MapDocument& doc, const CellRange& cells, Visit visit) {
  if (cells.Empty()) return;
  for (std::int64_t c = cells.FirstCol; c <= cells.LastCol; ++c)
    visit(c, doc.MapGrid().Column(static_cast<int>(c)) + cells.FirstRow);
}

bool SameCells(const MapDocument& doc, const Tile& tile) {
  const CellRange& cells = tile.Drawn.Cells;
  const auto rows = static_cast<std::size_t>(cells.LastRow - cells.FirstRow + 1);
  const MapCell* kept = tile.Cells.data();
  bool same = true;
  ForEachColumn(doc, cells, [&](std::int64_t, const MapCell* column) {
    same = same && std::memcmp(column, kept, rows * sizeof(MapCell)) == 0;
    kept += rows;
  });
  return same;
}

void KeepCells(const MapDocument& doc, Tile& tile) {
  const CellRange& cells = tile.Drawn.Cells;
  tile.Cells.resize(CellCount(cells));
  if (cells.Empty()) return;
  const auto rows = static_cast<std::size_t>(cells.LastRow - cells.FirstRow + 1);
  MapCell* kept = tile.Cells.data();
  ForEachColumn(doc, cells, [&](std::int64_t, const MapCell* column) {
    std::memcpy(kept, column, rows * sizeof(MapCell));
    kept += rows;
  });
}

}  // namespace

struct MapTileCache::State {
  explicit State(std::size_t budget) : Budget(budget) {}

  std::size_t Budget;
  std::size_t Bytes = 0;
  DrawingState Drawing;
  std::unordered_map<std::uint64_t, Tile> Tiles;
  std::uint64_t Clock = 0;
  std::uint64_t Drawn = 0;
  std::uint64_t Reused = 0;

  void Forget() {
    Tiles.clear();
    Bytes = 0;
  }

  // Lets the least recently used tiles go, all but those of the current frame.
  void Trim(std::uint64_t frameStart) {
    while (Bytes > Budget) {
      auto oldest = Tiles.end();
      for (auto it = Tiles.begin(); it != Tiles.end(); ++it)
        if (it->second.LastUse < frameStart && (oldest == Tiles.end() || it->second.LastUse < oldest->second.LastUse))
          oldest = it;
      if (oldest == Tiles.end()) return;
      Bytes -= oldest->second.Bytes();
      Tiles.erase(oldest);
    }
  }
};

MapTileCache::MapTileCache(std::size_t budgetBytes) : state_(std::make_unique<State>(budgetBytes)) {}
MapTileCache::~MapTileCache() = default;

void MapTileCache::Clear() { state_->Forget(); }

std::uint64_t MapTileCache::TilesDrawn() const { return state_->Drawn; }
std::uint64_t MapTileCache::TilesReused() const { return state_->Reused; }

bool MapTileCache::DrawLayers(const MapDocument& doc, const ViewState& view, SurfaceCanvas& canvas,
                              const CellRange& range, std::int64_t tileRows, std::uint32_t background,
                              const PictureReach& reach) {
  State& s = *state_;
  Surface& frame = canvas.Target();
  const std::int64_t frameLeft = canvas.OriginX();
  const std::int64_t frameTop = canvas.OriginY();
  const std::int64_t firstTileX = FloorDiv(frameLeft, TileSize);
  const std::int64_t firstTileY = FloorDiv(frameTop, TileSize);
  const std::int64_t lastTileX = FloorDiv(frameLeft + frame.Width() - 1, TileSize);
  const std::int64_t lastTileY = FloorDiv(frameTop + frame.Height() - 1, TileSize);
  const auto neededFor = [&](std::int64_t x0, std::int64_t y0) {
    DrawnCells needed;
    needed.Cells = Within(ReachingCells(x0, y0, x0 + TileSize, y0 + TileSize, view.ZoomFactor, reach), range);
    needed.TileLast = std::min(tileRows, needed.Cells.LastRow);
    return needed.Cells.Empty() ? DrawnCells{} : needed;
  };
  // What the tiles would keep of the grid, against the frame's own cells.
  std::size_t dependencies = 0;
  for (std::int64_t ty = firstTileY; ty <= lastTileY; ++ty)
    for (std::int64_t tx = firstTileX; tx <= lastTileX; ++tx)
      dependencies += CellCount(neededFor(tx * TileSize, ty * TileSize).Cells);
  if (dependencies > 4 * CellCount(range) + SpareTileCells) return false;

  const DrawingState drawing{view.ZoomFactor, view.ShowBackgroundTiles, view.ShowMiddleTiles,
                             view.ShowObjects,  view.TransparentMiddle,   background};
  if (!(drawing == s.Drawing)) {
    s.Forget();
    s.Drawing = drawing;
  }
  const std::uint64_t frameStart = ++s.Clock;

  for (std::int64_t ty = firstTileY; ty <= lastTileY; ++ty) {
    for (std::int64_t tx = firstTileX; tx <= lastTileX; ++tx) {
      const std::int64_t x0 = tx * TileSize;
      const std::int64_t y0 = ty * TileSize;
      const DrawnCells needed = neededFor(x0, y0);

      Tile& tile = s.Tiles[TileKey(tx, ty)];
      const bool fresh = tile.Pixels.Width() == 0;
      if (!fresh && tile.Drawn == needed && SameCells(doc, tile)) {
        ++s.Reused;
      } else {
        s.Bytes -= fresh ? 0 : tile.Bytes();
        tile.Pixels.Resize(TileSize, TileSize, background);
        tile.Pixels.Fill(background);
        tile.Drawn = needed;
        KeepCells(doc, tile);
        if (!needed.Cells.Empty()) {
          SurfaceCanvas tileCanvas(tile.Pixels, canvas.Libraries(), canvas.Cache(), static_cast<int>(x0),
                                   static_cast<int>(y0));
          PassPainter<SurfaceCanvas> painter(doc, view, tileCanvas, needed.Cells);
          if (view.ShowBackgroundTiles) {
            painter.ForEachCell(needed.TileLast, BigTileOf, [&](std::int32_t c, std::int32_t r, int x, int y, std::int32_t n) {
              if ((c % 2) == 0 && (r % 2) == 0) painter.BigTile(x, y, n);
            });
          }
          if (view.ShowMiddleTiles) {
            painter.ForEachCell(needed.TileLast, SmallTileOf, [&](std::int32_t, std::int32_t, int x, int y, std::int32_t n) {
              painter.SmallTile(x, y, n);
            });
          }
          if (view.ShowObjects) {
            painter.ForEachCell(needed.Cells.LastRow, ObjectNumberOf, [&](std::int32_t, std::int32_t r, int x, int, std::int32_t n) {
              painter.Object(r, x, n);
            });
          }
        }
        s.Bytes += tile.Bytes();
        ++s.Drawn;
      }
      tile.LastUse = frameStart;

      // The part of the tile the frame shows.
      const std::int64_t left = std::max(x0, frameLeft);
      const std::int64_t right = std::min(x0 + TileSize, frameLeft + frame.Width());
      const std::int64_t top = std::max(y0, frameTop);
      const std::int64_t bottom = std::min(y0 + TileSize, frameTop + frame.Height());
      const auto width = static_cast<std::size_t>(right - left);
      for (std::int64_t y = top; y < bottom; ++y) {
        std::memcpy(frame.Row(static_cast<int>(y - frameTop)) + (left - frameLeft),
                    tile.Pixels.Row(static_cast<int>(y - y0)) + (left - x0), width * sizeof(std::uint32_t));
      }
    }
  }
  s.Trim(frameStart);
  return true;
}

}  // namespace tarnwick
