// Frames copied from tiles against frames drawn directly, pixel for pixel: over scrolling, edits
// anywhere in the grid once announced, view switches and pictures that reach far from their
// cells; and tiles are drawn again only when a change touches the cells they were drawn from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/cell_rect.h"
#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/map_renderer.h"
#include "core/render/map_tile_cache.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "core/render/view_state.h"
#include "support/library_fixture.h"
#include "support/map_fixture.h"
#include "support/repaint_fixture.h"
#include "support/stamping_canvas.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::PatternImage;
using testing::WriteFixtureLibrary;

using testing::StampingCanvas;

class MapTileCacheTest : public testing::RepaintFixture {
 protected:
  void SetUp() override {
    // Objects far taller and wider than a cell: cells well outside a tile reach into it.
    OpenLibraries(400);
    FillMap(90, 80, 9);
    tiled.UseTiles(Background);
  }

  ViewportGeometry Geometry(int scrollX, int scrollY) const {
    const PixelSize paint = PaintAreaSize(doc->MapWidth(), doc->MapHeight(), view.ZoomFactor);
    return ViewportGeometry{scrollX, scrollY, Width + 20, Height + 160, paint.Width, paint.Height};
  }

  Surface Frame(MapRenderer& renderer, ScaledImageCache& cache, const ViewportGeometry& geometry) {
    Surface surface(Width, Height, Background);
    StampingCanvas canvas(surface, libraries, cache, geometry.ScrollX, geometry.ScrollY);
    renderer.MapPaintPaint(*doc, view, geometry, canvas);
    return surface;
  }

  // The frame from tiles equals the frame drawn directly by a renderer of its own.
  ::testing::AssertionResult SameFrame(int scrollX, int scrollY) {
    const ViewportGeometry geometry = Geometry(scrollX, scrollY);
    const Surface fromTiles = Frame(tiled, tiledCache, geometry);
    MapRenderer direct;
    ScaledImageCache directCache;
    const Surface drawn = Frame(direct, directCache, geometry);
    for (int y = 0; y < Height; ++y) {
      const std::uint32_t* tileRow = fromTiles.Row(y);
      const std::uint32_t* drawnRow = drawn.Row(y);
      const auto differs = std::mismatch(tileRow, tileRow + Width, drawnRow);
      if (differs.first != tileRow + Width)
        return ::testing::AssertionFailure() << "zoom " << view.ZoomFactor << " scroll " << scrollX << "," << scrollY
                                             << " first difference at " << (differs.first - tileRow) << "," << y;
    }
    return ::testing::AssertionSuccess();
  }

  static constexpr int Width = 700;
  static constexpr int Height = 500;
  MapRenderer tiled;
  ScaledImageCache tiledCache;
};

TEST_F(MapTileCacheTest, ScrollingFramesEqualDirectDrawingAtEveryZoom) {
  for (const double zoom : {0.05, 0.1, 0.15, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0}) {
    view.ZoomFactor = zoom;
    const PixelSize paint = PaintAreaSize(doc->MapWidth(), doc->MapHeight(), zoom);
    const int maxX = std::max(0, paint.Width - Width);
    const int maxY = std::max(0, paint.Height - Height);
    // A scroll box's steps, then jumps, then back: tiles are kept, reused and redrawn at edges.
    const int steps[][2] = {{0, 0}, {19, 0}, {38, 13}, {maxX / 2, maxY / 3}, {maxX, maxY}, {maxX / 2 + 7, maxY / 3}, {0, 0}};
    for (const auto& step : steps) ASSERT_TRUE(SameFrame(std::min(step[0], maxX), std::min(step[1], maxY)));
  }
  EXPECT_GT(tiled.Tiles()->TilesReused(), 0u) << "steady frames copy tiles";
}

TEST_F(MapTileCacheTest, AnnouncedEditsAnywhereShowInTheNextFrame) {
  view.ZoomFactor = 0.4;
  ASSERT_TRUE(SameFrame(100, 80));
  struct Edit {
    const char* what;
    std::function<void(MapDocument&)> apply;
    CellRegion changed;  // empty: the whole map
  };
  const std::vector<Edit> edits = {
      {"a big tile", [](MapDocument& d) { d.BeginEdit("Test").SetBigTileBlock(20, 20, 5); }, {CellRect::OfSpan(20, 20, 1, 1)}},
      {"a small tile", [](MapDocument& d) { d.BeginEdit("Test").SetMiddleImage(25, 21, 0); }, {CellRect::OfCell(25, 21)}},
      {"a tall object below the window", [](MapDocument& d) { d.BeginEdit("Test").SetObject(30, 60, 3); },
       {CellRect::OfCell(30, 60)}},
      {"a wide object left of the window", [](MapDocument& d) { d.BeginEdit("Test").SetObject(2, 25, 5); },
       {CellRect::OfCell(2, 25)}},
      {"a light", [](MapDocument& d) { d.BeginEdit("Test").SetLight(28, 22, 9); }, {CellRect::OfCell(28, 22)}},
      {"two places at once",
       [](MapDocument& d) {
         MapEdit edit = d.BeginEdit("Test");
         edit.CellAt(26, 23)->MiddleImage = 7;
         edit.SetObject(40, 30, 1);
       },
       {CellRect::OfCell(26, 23), CellRect::OfCell(40, 30)}},
      {"everything", [](MapDocument& d) { d.NewMap(d.MapWidth(), d.MapHeight()); }, {}},
  };
  for (const Edit& edit : edits) {
    edit.apply(*doc);
    if (edit.changed.empty()) {
      tiled.MapReplaced();
    } else {
      tiled.CellsChanged(edit.changed);
    }
    ASSERT_TRUE(SameFrame(100, 80)) << edit.what;
  }
}

TEST_F(MapTileCacheTest, OnlyTilesDrawnFromAChangedCellAreDrawnAgain) {
  view.ZoomFactor = 0.4;
  ASSERT_TRUE(SameFrame(200, 150));
  ASSERT_TRUE(SameFrame(200, 150));  // from tiles, with the marks' index read
  MapTileCache& tiles = *tiled.Tiles();
  const std::uint64_t frameTiles = tiles.TilesDrawn();  // none: the frame kept what it drew
  constexpr std::uint64_t TilesUnderTheFrame = 4 * 3;    // 700 x 500 pixels from (200, 150)

  // Unannounced, a change stays out of the tiles: nothing reads the grid to find it.
  doc->BeginEdit("Test").SetLight(15, 15, 9);  // marks are drawn over everything
  EXPECT_FALSE(SameFrame(200, 150));
  EXPECT_EQ(tiles.TilesDrawn(), frameTiles);

  // Announced, only the tiles it can reach are drawn again, and the frame is right.
  tiled.CellsChanged({CellRect::OfCell(15, 15)});
  ASSERT_TRUE(SameFrame(200, 150));
  const std::uint64_t redrawn = tiles.TilesDrawn() - frameTiles;
  EXPECT_GE(redrawn, 1u);
  EXPECT_LT(redrawn, TilesUnderTheFrame / 2);

  // A change outside every tile's cells draws none.
  doc->BeginEdit("Test").SetMiddleImage(80, 2, 40);
  tiled.CellsChanged({CellRect::OfCell(80, 2)});
  const std::uint64_t before = tiles.TilesDrawn();
  ASSERT_TRUE(SameFrame(200, 150));
  EXPECT_EQ(tiles.TilesDrawn(), before);
}

TEST_F(MapTileCacheTest, ViewSwitchesAndUndoShowInTheNextFrame) {
  view.ZoomFactor = 0.6;
  ASSERT_TRUE(SameFrame(40, 40));
  for (bool ViewState::*flag : {&ViewState::ShowBackgroundTiles, &ViewState::ShowMiddleTiles, &ViewState::ShowObjects,
                                &ViewState::TransparentMiddle, &ViewState::ShowAttributes}) {
    view.*flag = !(view.*flag);
    ASSERT_TRUE(SameFrame(40, 40));
    view.*flag = !(view.*flag);
    ASSERT_TRUE(SameFrame(40, 40));
  }
  edit->SetObject(12, 12, 2);
  edit.Commit();
  tiled.CellsChanged({CellRect::OfCell(12, 12)});
  ASSERT_TRUE(SameFrame(40, 40));
  ASSERT_TRUE(doc->Undo());
  tiled.CellsChanged({CellRect::OfCell(12, 12)});
  ASSERT_TRUE(SameFrame(40, 40));
}

TEST_F(MapTileCacheTest, AMapSmallerThanTheWindowAndEmptyMaps) {
  (void)doc->Resize(5, 3);
  view.ZoomFactor = 1.0;
  ASSERT_TRUE(SameFrame(0, 0)) << "cells beyond the map are drawn as the rule says";
  (void)doc->Resize(0, 0);
  ASSERT_TRUE(SameFrame(0, 0));
}

TEST_F(MapTileCacheTest, PicturesThatReachFarKeepTheFramesExact) {
  // An object far larger than the window: every cell around reaches every tile.
  WriteFixtureLibrary(dir / "Objects2.qbl", {PatternImage(1500, 1300)});
  (void)libraries.OpenAll(dir.Path());
  ASSERT_EQ(libraries.Objects(1).LargestImageSize().Width, 1500);
  for (int x = 0; x < 60; x += 7)
    for (int y = 0; y < 60; y += 5) edit->SetObject(x, y, static_cast<std::int32_t>(EncodeObjectNumber(1, 0)) + 1);
  edit.Commit();
  tiled.MapReplaced();
  for (const double zoom : {0.05, 0.4, 1.0}) {
    view.ZoomFactor = zoom;
    ASSERT_TRUE(SameFrame(30, 30));
    ASSERT_TRUE(SameFrame(30, 78));
  }
}

// After a change of zoom no tile is kept: the frame is drawn directly, as that costs less than
// the tiles behind it, and the tiles keep what it showed of them. The next frame at the same
// place draws nothing; one scrolled a little draws only tiles that lack the newly shown part.
TEST_F(MapTileCacheTest, AFirstFrameIsDrawnDirectlyAndItsTilesServeTheNext) {
  for (const double zoom : {0.15, 1.0}) {
    view.ZoomFactor = zoom;
    const std::uint64_t before = tiled.Tiles()->TilesDrawn();
    ASSERT_TRUE(SameFrame(300, 200));
    EXPECT_EQ(tiled.Tiles()->TilesDrawn(), before) << "the first frame at " << zoom << " is drawn directly";
    const std::uint64_t reused = tiled.Tiles()->TilesReused();
    ASSERT_TRUE(SameFrame(300, 200));
    EXPECT_EQ(tiled.Tiles()->TilesDrawn(), before) << "the second frame copies what the first kept";
    EXPECT_GT(tiled.Tiles()->TilesReused(), reused);
    ASSERT_TRUE(SameFrame(330, 200));
    ASSERT_TRUE(SameFrame(330, 213));
  }
}

TEST_F(MapTileCacheTest, TilesThatWouldKeepMostOfTheGridAreNotMade) {
  MapTileCache tiles;
  (void)doc->Resize(MapDocument::MaxMapSize, MapDocument::MaxMapSize);
  view.ZoomFactor = 0.05;
  // A full-screen frame: thirty tiles, each of which would keep the whole frame's cells.
  Surface surface(1400, 1100, Background);
  ScaledImageCache cache;
  StampingCanvas canvas(surface, libraries, cache, 0, 0);
  const PixelSize paint = PaintAreaSize(doc->MapWidth(), doc->MapHeight(), view.ZoomFactor);
  const DrawingPlan extent = ViewExtentPlan(view, {0, 0, 1400, 1100, paint.Width, paint.Height});
  const PictureReach everywhere{100000, 100000, 100000, 100000, 100000, 100000, 0, 0};
  EXPECT_EQ(tiles.PlanFrame(extent, canvas, Background, everywhere), MapTileCache::FramePlan::DrawUntiled);
}

TEST_F(MapTileCacheTest, TheBudgetLetsOldTilesGo) {
  MapTileCache tiles(MapTileCache::TileSize * MapTileCache::TileSize * 4 * 8);
  view.ZoomFactor = 1.0;
  Surface surface(Width, Height, Background);
  ScaledImageCache cache;
  const ViewportGeometry geometry = Geometry(0, 0);
  StampingCanvas canvas(surface, libraries, cache, 0, 0);
  const DrawingPlan extent = ViewExtentPlan(view, geometry);
  tiles.DrawLayers(doc->MapGrid(), extent, canvas, Background, PictureReach{});
  const std::uint64_t drawn = tiles.TilesDrawn();
  tiles.DrawLayers(doc->MapGrid(), extent, canvas, Background, PictureReach{});
  EXPECT_EQ(tiles.TilesDrawn(), drawn) << "the tiles of one frame stay, even over the budget";
}

}  // namespace
}  // namespace tarnwick
