// Tiles of another zoom, drawn on the warm-up's thread from a copy of the cells and the pictures
// gathered beforehand: kept by the view's tile cache, they give the first frame at that zoom
// without drawing a tile, pixel for pixel the plain full repaint; an edit, a cancel or another
// look leaves nothing wrong behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/map_renderer.h"
#include "core/render/map_tile_cache.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/tile_warmer.h"
#include "core/render/view_state.h"
#include "support/library_canvas.h"
#include "support/map_fixture.h"
#include "support/stamping_canvas.h"
#include "support/temp_dir.h"
#include "support/visible_layers.h"

namespace tarnwick {
namespace {

// One value goes to UseTiles, to LookOf and to the surfaces of both Frame and Plain; with
// different values the compared pixels outside the map would differ for no fault of the tiles.
constexpr std::uint32_t WarmBackground = 0xFF102030u;
constexpr int FrameWidth = 640;
constexpr int FrameHeight = 420;

class TileWarmerTest : public ::testing::Test {
 protected:
  // The library files must be on disk before OpenAll reads the folder, and UseTiles must run
  // before any test asks for renderer.Tiles().
  void SetUp() override {
    testing::WriteVisibleLayerLibraries(dir.Path());
    (void)libraries.OpenAll(dir.Path());
    testing::MapSetup map(*doc);
    testing::FillVisibleLayers(map, 70, 50);
    renderer.UseTiles(WarmBackground);
  }

  // Sets the fixture's view to `zoom` as a side effect, so later calls of Look, Frame and Plain
  // that read `view` follow the last geometry asked for.
  ViewportGeometry GeometryAt(double zoom) {
    view.ZoomFactor = zoom;
    const PixelSize paint = PaintAreaSize(doc->MapWidth(), doc->MapHeight(), zoom);
    // The scroll lies a third across and a quarter down. A map of 70 x 50 cells at 0.05 paints 169
    // x 81 pixels, so the scroll is 56, 20 and the frame reaches past the paint area.
    return {std::max(0, paint.Width / 3), std::max(0, paint.Height / 4), FrameWidth, FrameHeight, paint.Width,
            paint.Height};
  }

  // Draws through the shared renderer, so each call also leaves its tiles and counters behind for
  // later steps; the tests call it at 0.4 just for that.
  Surface Frame(const ViewportGeometry& g) {
    Surface surface(g.ViewWidth, g.ViewHeight, WarmBackground);
    testing::StampingCanvas canvas(surface, libraries, cache, g.ScrollX, g.ScrollY);
    renderer.MapPaintPaint(*doc, view, g, canvas);
    return surface;
  }

  // The reference picture: the free MapPaintPaint draws without the fixture's renderer, so it
  // neither uses kept tiles nor moves their counters. Texts must be switched on, since
  // LibraryCanvas writes none by default and Frame's canvas stamps them.
  Surface Plain(const ViewportGeometry& g) {
    Surface surface(g.ViewWidth, g.ViewHeight, WarmBackground);
    ScaledImageCache unused;
    testing::LibraryCanvas canvas(surface, libraries, unused, g.ScrollX, g.ScrollY);
    canvas.StampTexts();
    MapPaintPaint(*doc, view, g, canvas);
    return surface;
  }

  // The warm-up of the tiles the frame of `g` at `zoom` lacks.
  WarmZoom WarmUpOf(const ViewportGeometry& g, double zoom) {
    // Works on a copy of the view, so planning a zoom leaves the fixture's own zoom alone.
    ViewState at = view;
    at.ZoomFactor = zoom;
    // The tile list starts empty because TilesLacking needs the extent plan stored beside it.
    WarmZoom warm{ViewExtentPlan(at, g), {}};
    const PixelRect area{g.ScrollX, g.ScrollY, g.ScrollX + g.ViewWidth, g.ScrollY + g.ViewHeight};
    warm.Tiles = renderer.Tiles()->TilesLacking(warm.Extent, area, Look(warm.Extent),
                                                 LibraryReach(libraries, zoom, testing::StampSize));
    return warm;
  }
  TileLook Look(const DrawingPlan& extent) const {
    return MapTileCache::LookOf(extent, WarmBackground, libraries.Openings());
  }

  // Prepares, gathers a few hundred cells at a time and draws.
  void WarmUp(std::vector<WarmZoom> zooms) {
    // The first zoom's look serves the whole batch, so all zooms passed together must share the
    // view's other settings.
    const TileLook look = Look(zooms.front().Extent);
    warmer.Prepare(doc->MapGrid(), std::move(zooms), look);
    // GatherSome answers true once everything is gathered; only then may drawing start.
    while (!warmer.GatherSome(libraries, 500)) {
    }
    warmer.Start(nullptr);
    // Waiting here lets the tests take the complete set of tiles straight after WarmUp.
    warmer.WaitUntilDrawn();
  }

  // Members are destroyed in reverse order: the warmer goes first, while the document and
  // libraries still exist, and the folder goes last.
  testing::TempDir dir;
  ImageLibraries libraries;
  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
  ViewState view;
  MapRenderer renderer;
  ScaledImageCache cache;
  TileWarmer warmer;
};

::testing::AssertionResult SameSurface(const Surface& a, const Surface& b) {
  // Walks the size of `a` only, so `b` must be at least as large; the tests draw both from the
  // same geometry.
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y)) return ::testing::AssertionFailure() << "first difference at " << x << "," << y;
  return ::testing::AssertionSuccess();
}

TEST_F(TileWarmerTest, WarmedTilesGiveTheFirstFrameAtTheirZoomWithoutDrawing) {
  // Set before the first frame, so that every frame and warm-up here shares one look.
  view.ShowAttributes = true;
  (void)Frame(GeometryAt(0.4));
  for (const double zoom : {0.6, 0.05, 1.2}) {
    const ViewportGeometry g = GeometryAt(zoom);
    WarmZoom warm = WarmUpOf(g, zoom);
    // Counted before the tiles are moved into WarmUp; the drawn, adopted and reused tiles are all
    // measured against it.
    const std::size_t count = warm.Tiles.size();
    ASSERT_GT(count, 0u);
    WarmUp({std::move(warm)});
    std::vector<DrawnTile> drawn = warmer.TakeDrawn();
    ASSERT_EQ(drawn.size(), count);
    EXPECT_EQ(renderer.Tiles()->Adopt(Look(ViewExtentPlan(view, g)), drawn), count);

    // Both counters are read just before the frame. Unchanged drawn tiles together with exactly
    // `count` reused ones show that the picture came from the warmed tiles alone.
    const std::uint64_t tilesDrawn = renderer.Tiles()->TilesDrawn();
    const std::uint64_t reused = renderer.Tiles()->TilesReused();
    ASSERT_TRUE(SameSurface(Frame(g), Plain(g))) << "zoom " << zoom;
    EXPECT_EQ(renderer.Tiles()->TilesDrawn(), tilesDrawn) << "no tile drawn at " << zoom;
    EXPECT_EQ(renderer.Tiles()->TilesReused(), reused + count) << "every tile copied at " << zoom;
  }
  EXPECT_TRUE(renderer.Tiles()->HoldsZoom(0.4)) << "the tiles of every zoom stay within the budget";
}

// One warm-up of several zooms, whose pictures are the same images at other sizes.
TEST_F(TileWarmerTest, AWarmUpOfSeveralZoomsGivesEachItsFrames) {
  (void)Frame(GeometryAt(0.4));
  // Neither rising nor falling, so a later zoom needs both larger and smaller pictures than the
  // one before it.
  const double zooms[] = {0.05, 0.6, 0.2};
  std::vector<WarmZoom> warm;
  for (const double zoom : zooms) warm.push_back(WarmUpOf(GeometryAt(zoom), zoom));
  WarmUp(std::move(warm));
  std::vector<DrawnTile> drawn = warmer.TakeDrawn();
  // Adopted under the look at 0.4, though no tile was warmed for that zoom: the zoom is not part
  // of the look. The loop below checks that no tile was missing.
  EXPECT_GT(renderer.Tiles()->Adopt(Look(ViewExtentPlan(view, GeometryAt(0.4))), drawn), 0u);
  for (const double zoom : zooms) {
    const std::uint64_t tilesDrawn = renderer.Tiles()->TilesDrawn();
    // Both arguments set the same zoom, so the order in which they are evaluated does not matter.
    ASSERT_TRUE(SameSurface(Frame(GeometryAt(zoom)), Plain(GeometryAt(zoom)))) << "zoom " << zoom;
    EXPECT_EQ(renderer.Tiles()->TilesDrawn(), tilesDrawn) << "zoom " << zoom;
  }
}

TEST_F(TileWarmerTest, AnEditAfterTheWarmUpShowsInTheFrameAtThatZoom) {
  (void)Frame(GeometryAt(0.4));
  const ViewportGeometry g = GeometryAt(0.6);
  WarmUp({WarmUpOf(g, 0.6)});
  std::vector<DrawnTile> drawn = warmer.TakeDrawn();
  (void)renderer.Tiles()->Adopt(Look(ViewExtentPlan(view, g)), drawn);
  // Back at 0.4, an edit in the middle of the warmed part.
  (void)Frame(GeometryAt(0.4));
  // Frame centre in map pixels divided by the size of a cell at 0.6, 28.8 x 19.2. For 70 x 50
  // cells that is 992 / 28.8 and 450 / 19.2, so column 34, row 23.
  const int col = static_cast<int>((g.ScrollX + g.ViewWidth / 2) / (CellWidth * 0.6));
  const int row = static_cast<int>((g.ScrollY + g.ViewHeight / 2) / (CellHeight * 0.6));
  {
    // The inner block ends the edit before the renderer is told of the changed cells.
    MapEdit edit = doc->BeginEdit("Test");
    for (int x = col - 3; x < col + 3; ++x)
      for (int y = row - 2; y < row + 2; ++y) edit.SetObject(x, y, 3);
  }
  // Columns col - 3 to col + 2 and rows row - 2 to row + 1 were written; 5 and 3 are last minus
  // first. The view is at 0.4 now, yet the kept tiles of 0.6 must go stale too.
  renderer.CellsChanged({CellRect::OfSpan(col - 3, row - 2, 5, 3)});
  ASSERT_TRUE(SameSurface(Frame(GeometryAt(0.6)), Plain(GeometryAt(0.6))));
}

TEST_F(TileWarmerTest, ACancelledOrOutdatedWarmUpLeavesNothing) {
  (void)Frame(GeometryAt(0.4));
  const ViewportGeometry g = GeometryAt(0.6);
  // Passed by copy both times, so the same tiles can be warmed again after the cancel.
  WarmZoom warm = WarmUpOf(g, 0.6);
  const TileLook look = Look(warm.Extent);
  warmer.Prepare(doc->MapGrid(), {warm}, look);
  EXPECT_FALSE(warmer.GatherSome(libraries, 1)) << "a row of cells at a time";
  while (!warmer.GatherSome(libraries, 2000)) {
  }
  warmer.Start(nullptr);
  // Whether or not the thread has already finished tiles by now, nothing may be left to take.
  warmer.Cancel();
  EXPECT_TRUE(warmer.TakeDrawn().empty());
  EXPECT_FALSE(warmer.Busy());

  // Drawn for small tiles with black left out, while the view now shows them opaque.
  WarmUp({warm});
  std::vector<DrawnTile> drawn = warmer.TakeDrawn();
  // The frame that follows brings the cache to the new look; adopting with the look saved earlier
  // must then take no tile.
  view.TransparentMiddle = false;
  (void)Frame(GeometryAt(0.4));
  EXPECT_EQ(renderer.Tiles()->Adopt(look, drawn), 0u);
  ASSERT_TRUE(SameSurface(Frame(GeometryAt(0.6)), Plain(GeometryAt(0.6))));
}

}  // namespace
}  // namespace tarnwick
