#include "core/render/map_tile_cache.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/document/map_document.h"
#include "core/render/mark_index.h"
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
  bool ShowAttributes = false;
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
  std::uint64_t LastUse = 0;

  static constexpr std::size_t Bytes =
      std::size_t{MapTileCache::TileSize} * MapTileCache::TileSize * sizeof(std::uint32_t);
};

std::uint64_t TileKey(std::int64_t tileX, std::int64_t tileY) {
  return (static_cast<std::uint64_t>(tileX) << 32) ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(tileY));
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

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

bool Touches(const CellRange& cells, const CellRect& changed) {
  return !cells.Empty() && !changed.Empty() && changed.Left <= cells.LastCol && changed.Right > cells.FirstCol &&
         changed.Top <= cells.LastRow && changed.Bottom > cells.FirstRow;
}

// The passes of the needed cells into a tile whose top-left lies at (x0, y0).
void DrawTile(const MapDocument& doc, const ViewState& view, SurfaceCanvas& frame, Tile& tile, std::int64_t x0,
              std::int64_t y0, MarkIndex& marks) {
  const DrawnCells& needed = tile.Drawn;
  if (needed.Cells.Empty()) return;
  SurfaceCanvas canvas(tile.Pixels, frame.Libraries(), frame.Cache(), static_cast<int>(x0), static_cast<int>(y0));
  PassPainter<SurfaceCanvas> painter(doc, view, canvas, needed.Cells);
  if (view.ShowBackgroundTiles) {
    painter.ForEachCell(needed.TileLast, BigTileOf, [&](std::int32_t c, std::int32_t r, int, int, std::int32_t n) {
      if ((c % 2) == 0 && (r % 2) == 0) painter.BigTile(c, r, n);
    });
  }
  if (view.ShowMiddleTiles) {
    painter.ForEachCell(needed.TileLast, SmallTileOf, [&](std::int32_t c, std::int32_t r, int, int, std::int32_t n) {
      painter.SmallTile(c, r, n);
    });
  }
  if (view.ShowObjects) {
    painter.ForEachCell(needed.Cells.LastRow, ObjectNumberOf,
                        [&](std::int32_t c, std::int32_t r, int, int, std::int32_t n) { painter.Object(c, r, n); });
  }
  CellRange marked = needed.Cells;
  marked.LastRow = needed.TileLast;
  marks.ForEach(doc, marked, [&](const MarkIndex::MarkedCell& cell) {
    painter.CellMarks(cell.Col, cell.Row, 0, 0, cell.Marks, false);
  });
}

}  // namespace

struct MapTileCache::State {
  explicit State(std::size_t budget) : Budget(budget) {}

  std::size_t Budget;
  DrawingState Drawing;
  std::unordered_map<std::uint64_t, Tile> Tiles;
  std::uint64_t Clock = 0;
  std::uint64_t Drawn = 0;
  std::uint64_t Reused = 0;

  std::size_t Bytes() const { return Tiles.size() * Tile::Bytes; }

  // Lets the least recently used tiles go, all but those of the current frame.
  void Trim(std::uint64_t frameStart) {
    while (Bytes() > Budget) {
      auto oldest = Tiles.end();
      for (auto it = Tiles.begin(); it != Tiles.end(); ++it)
        if (it->second.LastUse < frameStart && (oldest == Tiles.end() || it->second.LastUse < oldest->second.LastUse))
          oldest = it;
      if (oldest == Tiles.end()) return;
      Tiles.erase(oldest);
    }
  }
};

MapTileCache::MapTileCache(std::size_t budgetBytes) : state_(std::make_unique<State>(budgetBytes)) {}
MapTileCache::~MapTileCache() = default;

void MapTileCache::Clear() { state_->Tiles.clear(); }

void MapTileCache::CellsChanged(const CellRegion& region) {
  std::erase_if(state_->Tiles, [&region](const auto& entry) {
    return std::any_of(region.begin(), region.end(),
                       [&entry](const CellRect& changed) { return Touches(entry.second.Drawn.Cells, changed); });
  });
}

std::uint64_t MapTileCache::TilesDrawn() const { return state_->Drawn; }
std::uint64_t MapTileCache::TilesReused() const { return state_->Reused; }

bool MapTileCache::DrawLayers(const MapDocument& doc, const ViewState& view, SurfaceCanvas& canvas,
                              const CellRange& range, std::int64_t tileRows, std::uint32_t background,
                              const PictureReach& reach, MarkIndex& marks) {
  State& s = *state_;
  Surface& frame = canvas.Target();
  const ClipRect& clip = canvas.Clip();
  if (clip.Left >= clip.Right || clip.Top >= clip.Bottom) return true;
  // The clip in paint-area pixels, and the tiles under it.
  const std::int64_t clipLeft = std::int64_t{canvas.OriginX()} + clip.Left;
  const std::int64_t clipTop = std::int64_t{canvas.OriginY()} + clip.Top;
  const std::int64_t clipRight = std::int64_t{canvas.OriginX()} + clip.Right;
  const std::int64_t clipBottom = std::int64_t{canvas.OriginY()} + clip.Bottom;
  const std::int64_t firstTileX = FloorDiv(clipLeft, TileSize);
  const std::int64_t firstTileY = FloorDiv(clipTop, TileSize);
  const std::int64_t lastTileX = FloorDiv(clipRight - 1, TileSize);
  const std::int64_t lastTileY = FloorDiv(clipBottom - 1, TileSize);
  const auto neededFor = [&](std::int64_t x0, std::int64_t y0) {
    DrawnCells needed;
    needed.Cells = Within(ReachingCells({x0, y0, x0 + TileSize, y0 + TileSize}, view.ZoomFactor, reach), range);
    needed.TileLast = std::min(tileRows, needed.Cells.LastRow);
    return needed.Cells.Empty() ? DrawnCells{} : needed;
  };
  // What the tiles would draw, against the frame's own cells.
  std::size_t dependencies = 0;
  for (std::int64_t ty = firstTileY; ty <= lastTileY; ++ty)
    for (std::int64_t tx = firstTileX; tx <= lastTileX; ++tx)
      dependencies += CellCount(neededFor(tx * TileSize, ty * TileSize).Cells);
  if (dependencies > 4 * CellCount(range) + SpareTileCells) return false;

  const DrawingState drawing{view.ZoomFactor,     view.ShowBackgroundTiles, view.ShowMiddleTiles, view.ShowObjects,
                             view.ShowAttributes, view.TransparentMiddle,   background};
  if (!(drawing == s.Drawing)) {
    s.Tiles.clear();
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
      if (!fresh && tile.Drawn == needed) {
        ++s.Reused;
      } else {
        tile.Pixels.Resize(TileSize, TileSize, background);
        tile.Pixels.Fill(background);
        tile.Drawn = needed;
        DrawTile(doc, view, canvas, tile, x0, y0, marks);
        ++s.Drawn;
      }
      tile.LastUse = frameStart;

      // The part of the tile the clip shows.
      const std::int64_t left = std::max(x0, clipLeft);
      const std::int64_t right = std::min(x0 + TileSize, clipRight);
      const std::int64_t top = std::max(y0, clipTop);
      const std::int64_t bottom = std::min(y0 + TileSize, clipBottom);
      const auto width = static_cast<std::size_t>(right - left);
      for (std::int64_t y = top; y < bottom; ++y) {
        std::memcpy(frame.Row(static_cast<int>(y - canvas.OriginY())) + (left - canvas.OriginX()),
                    tile.Pixels.Row(static_cast<int>(y - y0)) + (left - x0), width * sizeof(std::uint32_t));
      }
    }
  }
  s.Trim(frameStart);
  return true;
}

}  // namespace tarnwick
