#include "core/render/map_tile_cache.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/document/cell_grid.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/surface_canvas.h"
#include "core/util/int_math.h"
#include "core/util/run_beside.h"

namespace tarnwick {

// Named, so that MapTileCache::State may hold them wherever this file is compiled.
namespace tile_cache_detail {

// Which cells a tile was drawn from: a rectangle of cells, with tiles only down to TileLast.
struct DrawnCells {
  CellRange Cells;
  std::int64_t TileLast = -1;
  friend bool operator==(const DrawnCells&, const DrawnCells&) = default;
};

struct Tile {
  Surface Pixels;
  DrawnCells Drawn;
  ClipRect Valid;  // the tile's own pixels that hold the passes: all, or what a frame captured
  std::uint64_t LastUse = 0;
};

// Where a tile lies: its zoom and its place in tiles.
struct TileKey {
  std::uint64_t ZoomBits;
  std::int64_t X;
  std::int64_t Y;
  friend bool operator==(const TileKey&, const TileKey&) = default;
};
struct TileKeyHash {
  std::size_t operator()(const TileKey& key) const {
    std::uint64_t h = key.ZoomBits * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(key.X) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(key.Y) + 0x8CB92BA72F3D8DD7ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
  }
};

// A tile a capture fills, where it lies, and what it holds once filled.
struct TileCopy {
  Tile* Target;
  std::int64_t X;
  std::int64_t Y;
  DrawnCells Drawn;
  ClipRect Valid;
};

}  // namespace tile_cache_detail

using namespace tile_cache_detail;

namespace {

constexpr ClipRect WholeTile{0, 0, MapTileCache::TileSize, MapTileCache::TileSize};

std::size_t CellCount(const CellRange& cells) {
  if (cells.Empty()) return 0;
  return static_cast<std::size_t>((cells.LastCol - cells.FirstCol + 1) * (cells.LastRow - cells.FirstRow + 1));
}

bool Touches(const CellRange& cells, const CellRect& changed) {
  return !cells.Empty() && !changed.Empty() && changed.Left <= cells.LastCol && changed.Right > cells.FirstCol &&
         changed.Top <= cells.LastRow && changed.Bottom > cells.FirstRow;
}

// The plan for a tile's own cells: the marks' pictures without their text.
DrawingPlan TilePlan(const DrawingPlan& extent, const DrawnCells& needed) {
  DrawingPlan plan = extent;
  plan.Cells = needed.Cells;
  plan.TileLastRow = needed.TileLast;
  plan.WithText = false;
  return plan;
}

// The passes of the needed cells into a tile whose top-left lies at (x0, y0).
void DrawTile(const CellGrid& grid, const DrawingPlan& extent, SurfaceCanvas& frame, Tile& tile, std::int64_t x0,
              std::int64_t y0, DrawingMemory& memory) {
  if (tile.Drawn.Cells.Empty()) return;
  SurfaceCanvas canvas(tile.Pixels, frame.Libraries(), frame.Cache(), static_cast<int>(x0), static_cast<int>(y0));
  DrawCells(grid, TilePlan(extent, tile.Drawn), canvas, memory);
}

// The tiles under a rectangle of paint-area pixels at a zoom, and what each of them must be
// drawn from.
class TileGrid {
 public:
  TileGrid(const DrawingPlan& extent, const PixelRect& pixels, const PictureReach& reach)
      : zoom_(extent.Zoom), zoomBits_(std::bit_cast<std::uint64_t>(extent.Zoom)), range_(extent.Cells),
        tileRows_(extent.TileLastRow), reach_(reach), clip_(pixels) {
    if (clip_.Empty()) return;
    firstX_ = FloorDiv(clip_.Left, MapTileCache::TileSize);
    firstY_ = FloorDiv(clip_.Top, MapTileCache::TileSize);
    lastX_ = FloorDiv(clip_.Right - 1, MapTileCache::TileSize);
    lastY_ = FloorDiv(clip_.Bottom - 1, MapTileCache::TileSize);
  }
  // Under the canvas's clip.
  TileGrid(const DrawingPlan& extent, const SurfaceCanvas& canvas, const PictureReach& reach)
      : TileGrid(extent, canvas.ClipOnPaintArea(), reach) {
    originX_ = canvas.OriginX();
    originY_ = canvas.OriginY();
  }

  // Calls visit(tile x, tile y) for every tile under the clip, rows outer.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (std::int64_t ty = firstY_; ty <= lastY_; ++ty)
      for (std::int64_t tx = firstX_; tx <= lastX_; ++tx) visit(tx, ty);
  }

  TileKey Key(std::int64_t tx, std::int64_t ty) const { return {zoomBits_, tx, ty}; }

  DrawnCells Needed(std::int64_t tx, std::int64_t ty) const {
    const std::int64_t x0 = tx * MapTileCache::TileSize;
    const std::int64_t y0 = ty * MapTileCache::TileSize;
    DrawnCells needed;
    needed.Cells =
        ReachingCells({x0, y0, x0 + MapTileCache::TileSize, y0 + MapTileCache::TileSize}, zoom_, reach_).Within(range_);
    needed.TileLast = std::min(tileRows_, needed.Cells.LastRow);
    return needed.Cells.Empty() ? DrawnCells{} : needed;
  }

  // The tile's pixels under the clip, in the tile's own coordinates.
  ClipRect Shown(std::int64_t tx, std::int64_t ty) const {
    const std::int64_t x0 = tx * MapTileCache::TileSize;
    const std::int64_t y0 = ty * MapTileCache::TileSize;
    const auto local = [](std::int64_t value, std::int64_t origin) {
      return static_cast<int>(std::clamp<std::int64_t>(value - origin, 0, MapTileCache::TileSize));
    };
    return {local(clip_.Left, x0), local(clip_.Top, y0), local(clip_.Right, x0), local(clip_.Bottom, y0)};
  }

  // Copies the shown part of a tile between the tile and the canvas's surface.
  void CopyToFrame(const Tile& tile, std::int64_t tx, std::int64_t ty, Surface& frame) const {
    Copy(tx, ty, [&](int x, int y, int frameX, int frameY, std::size_t width) {
      std::memcpy(frame.Row(frameY) + frameX, tile.Pixels.Row(y) + x, width * sizeof(std::uint32_t));
    });
  }
  void CopyFromFrame(Tile& tile, std::int64_t tx, std::int64_t ty, const Surface& frame) const {
    Copy(tx, ty, [&](int x, int y, int frameX, int frameY, std::size_t width) {
      std::memcpy(tile.Pixels.Row(y) + x, frame.Row(frameY) + frameX, width * sizeof(std::uint32_t));
    });
  }

  // The cells the frame itself draws.
  CellRange FrameCells() const { return clip_.Empty() ? CellRange{} : ReachingCells(clip_, zoom_, reach_).Within(range_); }

  std::size_t DependencyCells() const {
    std::size_t cells = 0;
    ForEach([&](std::int64_t tx, std::int64_t ty) { cells += CellCount(Needed(tx, ty).Cells); });
    return cells;
  }
  // Whether tiles of these pictures would depend on too many cells for what they show.
  bool TooCostly() const { return DependencyCells() > 4 * CellCount(FrameCells()) + MapTileCache::SpareTileCells; }
  // The pixels under the clip that cells can reach: what drawing the frame directly costs.
  std::int64_t ClipArea() const {
    if (clip_.Empty() || range_.Empty()) return 0;
    const PixelRect cells = CellsExtent(range_.FirstCol, range_.FirstRow, range_.LastCol - range_.FirstCol + 1,
                                        range_.LastRow - range_.FirstRow + 1, zoom_);
    const std::int64_t width = std::min(clip_.Right, cells.Right) - std::max(clip_.Left, cells.Left);
    const std::int64_t height = std::min(clip_.Bottom, cells.Bottom) - std::max(clip_.Top, cells.Top);
    return width > 0 && height > 0 ? width * height : 0;
  }
  bool Empty() const { return clip_.Empty(); }

 private:
  template <typename Row>
  void Copy(std::int64_t tx, std::int64_t ty, Row row) const {
    const ClipRect shown = Shown(tx, ty);
    const std::int64_t x0 = tx * MapTileCache::TileSize;
    const std::int64_t y0 = ty * MapTileCache::TileSize;
    const auto width = static_cast<std::size_t>(shown.Right - shown.Left);
    for (int y = shown.Top; y < shown.Bottom; ++y)
      row(shown.Left, y, static_cast<int>(x0 + shown.Left - originX_), static_cast<int>(y0 + y - originY_), width);
  }

  double zoom_;
  std::uint64_t zoomBits_;
  CellRange range_;
  std::int64_t tileRows_;
  PictureReach reach_;
  PixelRect clip_;
  std::int64_t originX_ = 0;
  std::int64_t originY_ = 0;
  std::int64_t firstX_ = 0;
  std::int64_t firstY_ = 0;
  std::int64_t lastX_ = -1;
  std::int64_t lastY_ = -1;
};

bool Covers(const ClipRect& outer, const ClipRect& inner) {
  return inner.Left >= inner.Right || inner.Top >= inner.Bottom ||
         (outer.Left <= inner.Left && outer.Top <= inner.Top && outer.Right >= inner.Right &&
          outer.Bottom >= inner.Bottom);
}

// Whether a kept tile can give the part of it that is asked for.
bool Holds(const Tile& tile, const DrawnCells& needed, const ClipRect& shown) {
  return tile.Pixels.Width() != 0 && tile.Drawn == needed && Covers(tile.Valid, shown);
}

}  // namespace

struct MapTileCache::State {
  explicit State(std::size_t budget) : Budget(budget) {}

  std::size_t Budget;
  TileLook Look;
  DrawingMemory TileDrawing;
  std::unordered_map<TileKey, Tile, TileKeyHash> Tiles;
  // The pixels of tiles let go, within the budget, for the next tiles: after a change of zoom
  // the first frame then fills memory it already has instead of having fresh pages cleared.
  std::vector<Surface> Spare;
  std::vector<TileCopy> Copies;  // a capture's, kept so that a steady view allocates nothing
  std::uint64_t Clock = 0;
  std::uint64_t LastFrameStart = 0;  // the tiles of the last frame are used from then on
  std::uint64_t Drawn = 0;
  std::uint64_t Reused = 0;
  std::uint64_t Adopted = 0;

  std::size_t Bytes() const { return Tiles.size() * TileBytes; }

  void Release(Tile& tile) {
    if (tile.Pixels.Width() != 0 && (Tiles.size() + Spare.size()) * TileBytes <= Budget)
      Spare.push_back(std::move(tile.Pixels));
  }
  template <typename Gone>
  void EraseIf(Gone gone) {
    for (auto it = Tiles.begin(); it != Tiles.end();) {
      if (gone(it->second)) {
        Release(it->second);
        it = Tiles.erase(it);
      } else {
        ++it;
      }
    }
  }
  void EraseAll() {
    EraseIf([](const Tile&) { return true; });
  }

  // Gives a tile pixels of the tile size; their content is left to the caller, but for fresh
  // ones, which hold the background.
  void GivePixels(Tile& tile, std::uint32_t background) {
    if (tile.Pixels.Width() != 0) return;
    if (!Spare.empty()) {
      tile.Pixels = std::move(Spare.back());
      Spare.pop_back();
      return;
    }
    tile.Pixels.Resize(TileSize, TileSize, background);
  }

  // Tiles drawn with anything else than this look go, at every zoom.
  void Prepare(const TileLook& look) {
    if (look == Look) return;
    EraseAll();
    Look = look;
  }

  // Lets the least recently used tiles go, all but those of the current frame.
  void Trim(std::uint64_t frameStart) {
    while (Bytes() > Budget) {
      auto oldest = Tiles.end();
      for (auto it = Tiles.begin(); it != Tiles.end(); ++it)
        if (it->second.LastUse < frameStart && (oldest == Tiles.end() || it->second.LastUse < oldest->second.LastUse))
          oldest = it;
      if (oldest == Tiles.end()) return;
      Tiles.erase(oldest);  // over the budget: its pixels go too
    }
  }
};

MapTileCache::MapTileCache(std::size_t budgetBytes) : state_(std::make_unique<State>(budgetBytes)) {}
MapTileCache::~MapTileCache() = default;

TileLook MapTileCache::LookOf(const DrawingPlan& extent, std::uint32_t background, std::uint64_t libraryOpenings) {
  return {extent.Switches, background, libraryOpenings};
}

void MapTileCache::Clear() { state_->EraseAll(); }

void MapTileCache::CellsChanged(const CellRegion& region) {
  state_->EraseIf([&region](const Tile& tile) {
    return std::any_of(region.begin(), region.end(),
                       [&tile](const CellRect& changed) { return Touches(tile.Drawn.Cells, changed); });
  });
}

std::uint64_t MapTileCache::TilesDrawn() const { return state_->Drawn; }
std::uint64_t MapTileCache::TilesReused() const { return state_->Reused; }
std::uint64_t MapTileCache::TilesAdopted() const { return state_->Adopted; }
std::size_t MapTileCache::BytesHeld() const { return state_->Bytes(); }

bool MapTileCache::HoldsZoom(double zoom) const {
  const auto bits = std::bit_cast<std::uint64_t>(zoom);
  return std::any_of(state_->Tiles.begin(), state_->Tiles.end(),
                     [bits](const auto& entry) { return entry.first.ZoomBits == bits; });
}

MapTileCache::FramePlan MapTileCache::PlanFrame(const DrawingPlan& extent, const SurfaceCanvas& canvas,
                                                std::uint32_t background, const PictureReach& reach) {
  State& s = *state_;
  const TileGrid grid(extent, canvas, reach);
  // What the tiles would draw, against the frame's own cells.
  if (grid.TooCostly()) return FramePlan::DrawUntiled;
  s.Prepare(LookOf(extent, background, canvas.Libraries().Openings()));
  // Drawing a tile costs its whole area, drawing the frame the clip's: the cheaper is taken.
  std::int64_t lacking = 0;
  grid.ForEach([&](std::int64_t tx, std::int64_t ty) {
    const DrawnCells needed = grid.Needed(tx, ty);
    if (needed.Cells.Empty()) return;  // nothing reaches it: the frame's background is all it holds
    const auto found = s.Tiles.find(grid.Key(tx, ty));
    if (found == s.Tiles.end() || !Holds(found->second, needed, grid.Shown(tx, ty)))
      lacking += std::int64_t{TileSize} * TileSize;
  });
  return lacking > grid.ClipArea() ? FramePlan::DrawAndCapture : FramePlan::CopyTiles;
}

void MapTileCache::Capture(const DrawingPlan& extent, SurfaceCanvas& canvas, std::uint32_t background,
                           const PictureReach& reach, std::int64_t minThreadedPixels) {
  State& s = *state_;
  const TileGrid grid(extent, canvas, reach);
  if (grid.Empty()) return;
  s.Prepare(LookOf(extent, background, canvas.Libraries().Openings()));
  const std::uint64_t frameStart = s.LastFrameStart = ++s.Clock;
  // The tiles are found first, then filled: the copies touch nothing the others share.
  std::vector<TileCopy>& copies = s.Copies;
  copies.clear();
  std::int64_t pixels = 0;
  grid.ForEach([&](std::int64_t tx, std::int64_t ty) {
    const DrawnCells needed = grid.Needed(tx, ty);
    if (needed.Cells.Empty()) return;
    const ClipRect shown = grid.Shown(tx, ty);
    Tile& tile = s.Tiles[grid.Key(tx, ty)];  // a tile stays where it is while others are added
    tile.LastUse = frameStart;
    if (Holds(tile, needed, shown)) return;
    s.GivePixels(tile, background);  // only the part shown counts
    copies.push_back({&tile, tx, ty, needed, shown});
    pixels += std::int64_t{shown.Right - shown.Left} * (shown.Bottom - shown.Top);
  });
  const Surface& frame = canvas.Target();
  const auto copy = [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) grid.CopyFromFrame(*copies[i].Target, copies[i].X, copies[i].Y, frame);
  };
  if (pixels >= minThreadedPixels) {
    const std::size_t half = copies.size() / 2;
    RunBeside([&] { copy(half, copies.size()); }, [&] { copy(0, half); });
  } else {
    copy(0, copies.size());
  }
  // Told only once filled: a failure to find room above leaves no tile claiming pixels it lacks.
  for (const TileCopy& filled : copies) {
    filled.Target->Drawn = filled.Drawn;
    filled.Target->Valid = filled.Valid;
  }
  s.Trim(frameStart);
}

void MapTileCache::DrawLayers(const CellGrid& cells, const DrawingPlan& extent, SurfaceCanvas& canvas,
                              std::uint32_t background, const PictureReach& reach) {
  State& s = *state_;
  const TileGrid grid(extent, canvas, reach);
  if (grid.Empty()) return;
  s.Prepare(LookOf(extent, background, canvas.Libraries().Openings()));
  const std::uint64_t frameStart = s.LastFrameStart = ++s.Clock;
  grid.ForEach([&](std::int64_t tx, std::int64_t ty) {
    const DrawnCells needed = grid.Needed(tx, ty);
    if (needed.Cells.Empty()) return;  // the frame holds the background there already
    Tile& tile = s.Tiles[grid.Key(tx, ty)];
    if (Holds(tile, needed, grid.Shown(tx, ty))) {
      ++s.Reused;
    } else {
      s.GivePixels(tile, background);
      tile.Pixels.Fill(background);
      tile.Drawn = needed;
      tile.Valid = WholeTile;
      DrawTile(cells, extent, canvas, tile, tx * TileSize, ty * TileSize, s.TileDrawing);
      ++s.Drawn;
    }
    tile.LastUse = frameStart;
    grid.CopyToFrame(tile, tx, ty, canvas.Target());
  });
  s.Trim(frameStart);
}

std::vector<TileToDraw> MapTileCache::TilesLacking(const DrawingPlan& extent, const PixelRect& area,
                                                   const TileLook& look, const PictureReach& reach) const {
  const State& s = *state_;
  std::vector<TileToDraw> lacking;
  const TileGrid grid(extent, area, reach);
  if (grid.Empty() || grid.TooCostly()) return lacking;
  grid.ForEach([&](std::int64_t tx, std::int64_t ty) {
    const DrawnCells needed = grid.Needed(tx, ty);
    if (needed.Cells.Empty()) return;
    const auto found = s.Tiles.find(grid.Key(tx, ty));
    if (look == s.Look && found != s.Tiles.end() && Holds(found->second, needed, WholeTile)) return;
    lacking.push_back({tx, ty, needed.Cells, needed.TileLast});
  });
  return lacking;
}

void MapTileCache::DrawTileOn(const CellGrid& grid, const DrawingPlan& extent, const TileToDraw& tile,
                              SurfaceBand& band, DrawingMemory& memory) {
  DrawCells(grid, TilePlan(extent, {tile.Cells, tile.TileLast}), band, memory);
}

std::size_t MapTileCache::Adopt(const TileLook& look, std::vector<DrawnTile>& tiles) {
  State& s = *state_;
  std::size_t kept = 0;
  if (look == s.Look) {
    const std::uint64_t stamp = ++s.Clock;
    for (DrawnTile& drawn : tiles) {
      if (drawn.Pixels.Width() != TileSize || drawn.Pixels.Height() != TileSize) continue;
      Tile& tile = s.Tiles[{std::bit_cast<std::uint64_t>(drawn.Zoom), drawn.Place.X, drawn.Place.Y}];
      const DrawnCells cells{drawn.Place.Cells, drawn.Place.TileLast};
      if (tile.Pixels.Width() == 0 || !Holds(tile, cells, WholeTile)) {
        s.Release(tile);
        tile.Pixels = std::move(drawn.Pixels);
        tile.Drawn = cells;
        tile.Valid = WholeTile;
        ++kept;
      }
      tile.LastUse = stamp;
    }
    s.Adopted += kept;
    // The last frame's tiles stay; of the others, the adopted are the newest.
    s.Trim(s.LastFrameStart);
  }
  tiles.clear();
  return kept;
}

}  // namespace tarnwick
