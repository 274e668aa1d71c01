// Frames copied from tiles against frames drawn directly, pixel for pixel: over scrolling, edits
// anywhere in the grid, view switches and pictures that reach far from their cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x)
        if (fromTiles.Pixel(x, y) != drawn.Pixel(x, y))
          return ::testing::AssertionFailure() << "zoom " << view.ZoomFactor << " scroll " << scrollX << "," << scrollY
                                               << " first difference at " << x << "," << y;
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

TEST_F(MapTileCacheTest, EditsAnywhereShowInTheNextFrame) {
  view.ZoomFactor = 0.4;
  ASSERT_TRUE(SameFrame(100, 80));
  struct Edit {
    const char* what;
    std::function<void(MapDocument&)> apply;
  };
  const std::vector<Edit> edits = {
      {"a big tile", [](MapDocument& d) { d.BeginEdit("Test").SetBigTileBlock(20, 20, 5); }},
      {"a small tile", [](MapDocument& d) { d.BeginEdit("Test").SetMiddleImage(25, 21, 0); }},
      {"a tall object below the window", [](MapDocument& d) { d.BeginEdit("Test").SetObject(30, 60, 3); }},
      {"a wide object left of the window", [](MapDocument& d) { d.BeginEdit("Test").SetObject(2, 25, 5); }},
      {"a light", [](MapDocument& d) { d.BeginEdit("Test").SetLight(28, 22, 9); }},
      {"a cell loaded directly", [](MapDocument& d) { testing::MapSetup{d}(26, 23).MiddleImage = 7; }},
      {"everything", [](MapDocument& d) { d.NewMap(d.MapWidth(), d.MapHeight()); }},
  };
  for (const Edit& edit : edits) {
    edit.apply(*doc);
    ASSERT_TRUE(SameFrame(100, 80)) << edit.what;
  }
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
  ASSERT_TRUE(SameFrame(40, 40));
  ASSERT_TRUE(doc->Undo());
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
  for (const double zoom : {0.05, 0.4, 1.0}) {
    view.ZoomFactor = zoom;
    ASSERT_TRUE(SameFrame(30, 30));
    ASSERT_TRUE(SameFrame(30, 78));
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
  const CellRange range = VisibleCells({0, 0, 1420, 1260, paint.Width, paint.Height}, view.ZoomFactor);
  const PictureReach everywhere{100000, 100000, 100000, 100000, 100000, 100000};
  EXPECT_FALSE(tiles.DrawLayers(*doc, view, canvas, range, range.LastRow, Background, everywhere));
  EXPECT_EQ(tiles.TilesDrawn(), 0u);
  EXPECT_EQ(surface.Pixel(10, 10), Background) << "nothing drawn";
}

TEST_F(MapTileCacheTest, TheBudgetLetsOldTilesGo) {
  MapTileCache tiles(MapTileCache::TileSize * MapTileCache::TileSize * 4 * 8);
  view.ZoomFactor = 1.0;
  Surface surface(Width, Height, Background);
  ScaledImageCache cache;
  const ViewportGeometry geometry = Geometry(0, 0);
  StampingCanvas canvas(surface, libraries, cache, 0, 0);
  const CellRange range = VisibleCells(geometry, view.ZoomFactor);
  tiles.DrawLayers(*doc, view, canvas, range, range.LastRow, Background, PictureReach{});
  const std::uint64_t drawn = tiles.TilesDrawn();
  tiles.DrawLayers(*doc, view, canvas, range, range.LastRow, Background, PictureReach{});
  EXPECT_EQ(tiles.TilesDrawn(), drawn) << "the tiles of one frame stay, even over the budget";
}

}  // namespace
}  // namespace tarnwick
