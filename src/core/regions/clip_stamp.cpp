/*
 * Draws a piece of a map as faded, see-through tiles and keeps them for reuse. SetPiece copies the
 * cells into a private grid and SetLook fixes zoom and visible layers; each drops the kept tiles
 * when they no longer fit. ForEachTile then draws the missing tiles an area needs, passes each to
 * the visitor and trims the store to its budget, least recently used first. The libraries' opening
 * count is compared before drawing, so tiles made from earlier libraries are not shown.
 */
#include "core/regions/clip_stamp.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/document/cell_grid.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/cell_drawing.h"
#include "core/render/picture_reach.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "core/util/int_math.h"

namespace tarnwick {

namespace {

// Its own pictures stay small beside the view's: a stamp is drawn once a zoom.
constexpr std::size_t StampPicturesBudget = std::size_t{32} << 20;

// Drawn pixels are opaque; every channel is scaled, the colour key's left-out ones stay 0.
void Fade(Surface& tile, std::uint32_t opacity) {
  std::uint32_t* pixel = tile.Data();
  std::uint32_t* const end = pixel + static_cast<std::size_t>(tile.Width()) * static_cast<std::size_t>(tile.Height());
  for (; pixel != end; ++pixel) {
    const std::uint32_t p = *pixel;
    if (p == 0) continue;
    // Rounds to the nearest step: a channel of 200 at opacity 128 gives (25600 + 127) / 255 = 100,
    // and 255 gives the opacity itself.
    const auto scaled = [&](int shift) { return ((p >> shift & 0xFFu) * opacity + 127) / 255 << shift; };
    *pixel = scaled(24) | scaled(16) | scaled(8) | scaled(0);
  }
}

// A tile's place, counted in tiles from the stamp's corner (negative above and left of it).
using TileKey = std::pair<std::int64_t, std::int64_t>;

}  // namespace

struct ClipStamp::State {
  State(ImageLibraries& libs, std::size_t budget) : libraries(libs), budgetBytes(budget), pictures(StampPicturesBudget) {}

  struct Tile {
    Surface Pixels;
    std::uint64_t LastUse = 0;
  };

  // Drops only the finished tiles; the grid and the look stay.
  void Forget() { tiles.clear(); }
  // Pictures and their reach as the libraries open now hold them, at the zoom.
  void Look(double atZoom, const LayerSwitches& shown) {
    zoom = atZoom;
    switches = shown;
    openings = libraries.Openings();
    reach = LibraryReach(libraries, zoom);
    Forget();
  }
  void DrawTile(const TileKey& key, Surface& pixels);
  void KeepWithinBudget();

  ImageLibraries& libraries;
  std::size_t budgetBytes;
  // The piece at the grid's corner, allocated with the first piece.
  std::unique_ptr<CellGrid> grid;
  std::int32_t width = 0;
  std::int32_t height = 0;
  double zoom = 1.0;
  LayerSwitches switches;
  // None yet: the first drawing takes the libraries' look.
  std::uint64_t openings = ~std::uint64_t{0};
  PictureReach reach;
  ScaledImageCache pictures;
  DrawingMemory memory;
  std::map<TileKey, Tile> tiles;
  // Goes up by one for each tile visited, so a larger LastUse means a later visit.
  std::uint64_t clock = 0;
  std::uint64_t drawn = 0;
};

void ClipStamp::State::DrawTile(const TileKey& key, Surface& pixels) {
  pixels.Resize(TileSize, TileSize, 0);
  const std::int64_t left = key.first * TileSize;
  const std::int64_t top = key.second * TileSize;
  DrawingPlan plan;
  // Takes in cells outside the tile whose pictures reach into it, then drops those outside the
  // piece. The range's ends are inclusive, hence the - 1.
  plan.Cells = ReachingCells({left, top, left + TileSize, top + TileSize}, zoom, reach)
                   .Within(CellRange{0, std::int64_t{width} - 1, 0, std::int64_t{height} - 1});
  plan.TileLastRow = std::int64_t{height} - 1;
  plan.Switches = switches;
  plan.Zoom = zoom;
  plan.WithText = false;
  if (!plan.Cells.Empty()) {
    SurfaceCanvas canvas(pixels, libraries, pictures, static_cast<int>(left), static_cast<int>(top));
    DrawCells(*grid, plan, canvas, memory);
  }
  // Fading comes after all cells are drawn, so overlapping pictures fade as one image instead of
  // showing through each other.
  Fade(pixels, Opacity);
  ++drawn;
}

void ClipStamp::State::KeepWithinBudget() {
  constexpr std::size_t TileBytes = std::size_t{TileSize} * TileSize * sizeof(std::uint32_t);
  // One tile stays even when it alone exceeds the budget.
  while (tiles.size() > 1 && tiles.size() * TileBytes > budgetBytes) {
    const auto oldest = std::min_element(tiles.begin(), tiles.end(),
                                         [](const auto& a, const auto& b) { return a.second.LastUse < b.second.LastUse; });
    tiles.erase(oldest);
  }
}

ClipStamp::ClipStamp(ImageLibraries& libraries, std::size_t budgetBytes)
    : state_(std::make_unique<State>(libraries, budgetBytes)) {}

// Defined here because State is complete only in this file, and deleting it needs the full type.
ClipStamp::~ClipStamp() = default;

void ClipStamp::SetPiece(const CellClip& clip, CellLayerSet layers) {
  State& s = *state_;
  if (!s.grid) s.grid = std::make_unique<CellGrid>();
  // Needed because the loop below writes only held cells and chosen layers; the rest would keep
  // the previous piece.
  s.grid->Clear();
  s.width = clip.Width();
  s.height = clip.Height();
  for (std::int32_t x = 0; x < s.width; ++x) {
    MapCell* column = s.grid->Column(x);
    const MapCell* cells = clip.Column(x);
    const std::uint8_t* holds = clip.HoldsColumn(x);
    for (std::int32_t y = 0; y < s.height; ++y) {
      if (holds[y] == 0) continue;
      // With all layers chosen, one assignment replaces a copy for each layer.
      if (layers == CellLayerSet::All()) {
        column[y] = cells[y];
        continue;
      }
      for (const CellLayer layer : AllCellLayers)
        if (layers.Has(layer)) CopyLayer(column[y], cells[y], layer);
    }
  }
  // The tiles show the old cells. The reach can stay, as it depends on the libraries and the zoom,
  // not on the piece.
  s.Forget();
}

void ClipStamp::SetLook(double zoom, const LayerSwitches& switches) {
  State& s = *state_;
  // An unchanged look returns without effect, so calling this before each drawing keeps the tiles.
  if (zoom != s.zoom || switches != s.switches || s.libraries.Openings() != s.openings) s.Look(zoom, switches);
}

std::int32_t ClipStamp::Width() const { return state_->width; }
std::int32_t ClipStamp::Height() const { return state_->height; }

PixelRect ClipStamp::Extent() {
  State& s = *state_;
  // Libraries may have been opened since the last SetLook, and the reach would then be out of
  // date; zoom and switches are kept.
  if (s.libraries.Openings() != s.openings) s.Look(s.zoom, s.switches);
  if (s.width == 0 || s.height == 0) return {};
  return ReachedPixels(CellRect{0, 0, s.width, s.height}, s.zoom, s.reach);
}

void ClipStamp::ForEachTile(const PixelRect& area, const TileVisit& visit) {
  State& s = *state_;
  // Has to run before any tile is looked up, because it may refresh the look and clear the store.
  const PixelRect extent = Extent();
  const PixelRect wanted{std::max(area.Left, extent.Left), std::max(area.Top, extent.Top),
                         std::min(area.Right, extent.Right), std::min(area.Bottom, extent.Bottom)};
  if (wanted.Empty() || !s.grid) return;
  const std::int64_t firstX = FloorDiv(wanted.Left, TileSize);
  // Right is exclusive, so the last pixel is one less. Rounding down matters left of the corner:
  // pixel -1 belongs to tile -1, where plain division would give 0.
  const std::int64_t lastX = FloorDiv(wanted.Right - 1, TileSize);
  const std::int64_t firstY = FloorDiv(wanted.Top, TileSize);
  const std::int64_t lastY = FloorDiv(wanted.Bottom - 1, TileSize);
  // The tiles of this call are all visited before the budget lets any go.
  for (std::int64_t ty = firstY; ty <= lastY; ++ty)
    for (std::int64_t tx = firstX; tx <= lastX; ++tx) {
      const TileKey key{tx, ty};
      // References into a std::map stay valid while others are added, so the tile can be drawn in
      // place.
      auto [place, added] = s.tiles.try_emplace(key);
      if (added) s.DrawTile(key, place->second.Pixels);
      place->second.LastUse = ++s.clock;
      // The visitor must not keep the surface: the trim after the loop may erase it.
      visit(place->second.Pixels, tx * TileSize, ty * TileSize);
    }
  s.KeepWithinBudget();
}

std::uint64_t ClipStamp::TilesDrawn() const { return state_->drawn; }
std::size_t ClipStamp::TilesKept() const { return state_->tiles.size(); }

}  // namespace tarnwick
