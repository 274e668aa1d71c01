// The stamp of a copied piece against the map's own full repaint of the piece put down on an
// empty map, pixel for pixel: what the stamp shows is what the put-down will show, faded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "core/document/cell_layers.h"
#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/regions/clip_stamp.h"
#include "core/regions/region_edits.h"
#include "core/render/map_renderer.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "core/render/view_state.h"
#include "support/map_fixture.h"
#include "support/temp_dir.h"
#include "support/visible_layers.h"

namespace tarnwick {
namespace {

// Where the piece goes on the empty map: at zooms where a cell is whole pixels, its pixels there
// are the stamp's moved by whole pixels.
constexpr int PieceCol = 4;
constexpr int PieceRow = 6;
constexpr double WholePixelZooms[] = {1.0, 0.5, 0.25};

// A picture's pixel as the stamp keeps it: each channel, alpha included, scaled to the opacity.
std::uint32_t Faded(std::uint32_t pixel) {
  if (pixel == 0) return 0;
  std::uint32_t faded = 0;
  for (const int shift : {0, 8, 16, 24}) {
    const double channel = static_cast<double>((pixel >> shift) & 0xFFu) * ClipStamp::Opacity / 255.0;
    faded |= static_cast<std::uint32_t>(channel + 0.5) << shift;
  }
  return faded;
}

class ClipStampTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteVisibleLayerLibraries(dir.Path());
    (void)libraries.OpenAll(dir.Path());
    testing::MapSetup source(*filled);
    testing::FillVisibleLayers(source, 40, 30);
    view.ShowAttributes = true;
  }

  // Two rectangles of the filled map, a hole between them.
  CellClip Piece() const {
    CellSelection selection;
    selection.Replace({2, 2, 16, 12});
    selection.Add({10, 14, 22, 20});
    return CopyRegion(*filled, selection);
  }

  // The map's own drawing of the piece put down on an empty map, over the stamp's extent.
  Surface PutDownAndDrawn(const CellClip& piece, CellLayerSet layers, const PixelRect& extent) {
    auto doc = std::make_unique<MapDocument>();
    doc->NewMap(60, 40);
    (void)PasteClip(*doc, piece, PieceCol, PieceRow, layers);
    const PixelSize paint = PaintAreaSize(doc->MapWidth(), doc->MapHeight(), view.ZoomFactor);
    const auto at = [&](std::int64_t cells, int cellPixels, std::int64_t from) {
      return static_cast<int>(MapPixel(cells * cellPixels, view.ZoomFactor) + from);
    };
    const ViewportGeometry geometry{at(PieceCol, CellWidth, extent.Left), at(PieceRow, CellHeight, extent.Top),
                                    static_cast<int>(extent.Right - extent.Left),
                                    static_cast<int>(extent.Bottom - extent.Top), paint.Width, paint.Height};
    Surface surface(geometry.ViewWidth, geometry.ViewHeight, 0);
    ScaledImageCache cache;
    SurfaceCanvas canvas(surface, libraries, cache, geometry.ScrollX, geometry.ScrollY);
    MapPaintPaint(*doc, view, geometry, canvas, RepaintThreading::OneThread());
    return surface;
  }

  // The stamp's tiles over its extent, put together.
  static Surface Composed(ClipStamp& stamp, const PixelRect& extent) {
    Surface composed(static_cast<int>(extent.Right - extent.Left), static_cast<int>(extent.Bottom - extent.Top), 0);
    stamp.ForEachTile(extent, [&](const Surface& tile, std::int64_t left, std::int64_t top) {
      for (int y = 0; y < tile.Height(); ++y) {
        const std::int64_t row = top + y - extent.Top;
        if (row < 0 || row >= composed.Height()) continue;
        for (int x = 0; x < tile.Width(); ++x) {
          const std::int64_t col = left + x - extent.Left;
          if (col >= 0 && col < composed.Width()) composed.Row(static_cast<int>(row))[col] = tile.Pixel(x, y);
        }
      }
    });
    return composed;
  }

  static ::testing::AssertionResult FadedCopyOf(const Surface& stamp, const Surface& drawn) {
    std::int64_t pictured = 0;
    for (int y = 0; y < drawn.Height(); ++y)
      for (int x = 0; x < drawn.Width(); ++x) {
        pictured += drawn.Pixel(x, y) != 0;
        if (stamp.Pixel(x, y) != Faded(drawn.Pixel(x, y)))
          return ::testing::AssertionFailure() << "first difference at " << x << "," << y << ": " << std::hex
                                               << stamp.Pixel(x, y) << " against " << drawn.Pixel(x, y);
      }
    if (pictured < drawn.Width() * std::int64_t{drawn.Height()} / 8)
      return ::testing::AssertionFailure() << "the put-down drew little: " << pictured << " pixels";
    return ::testing::AssertionSuccess();
  }

  testing::TempDir dir;
  ImageLibraries libraries;
  std::unique_ptr<MapDocument> filled = std::make_unique<MapDocument>();
  ViewState view;
};

TEST_F(ClipStampTest, TheStampShowsThePutDownFadedAtEveryZoomAndForTheChosenLayers) {
  const CellClip piece = Piece();
  const CellLayerSet layerCases[] = {CellLayerSet::All(), *ParseCellLayerSet("objects,marks,lights"),
                                     *ParseCellLayerSet("small-tiles")};
  for (const CellLayerSet layers : layerCases) {
    ClipStamp stamp(libraries);
    stamp.SetPiece(piece, layers);
    for (const double zoom : WholePixelZooms) {
      view.ZoomFactor = zoom;
      stamp.SetLook(zoom, LayerSwitches::Of(view));
      const PixelRect extent = stamp.Extent();
      ASSERT_LT(extent.Top, 0) << "objects of the top row reach above it";
      EXPECT_TRUE(FadedCopyOf(Composed(stamp, extent), PutDownAndDrawn(piece, layers, extent)))
          << CellLayerSetText(layers) << " at zoom " << zoom;
    }
  }
}

TEST_F(ClipStampTest, FollowingThePointerCopiesTilesAndAnotherLookDrawsThemAgain) {
  ClipStamp stamp(libraries);
  stamp.SetPiece(Piece(), CellLayerSet::All());
  stamp.SetLook(0.5, LayerSwitches::Of(view));
  const PixelRect extent = stamp.Extent();
  const Surface first = Composed(stamp, extent);
  const std::uint64_t drawn = stamp.TilesDrawn();
  ASSERT_GT(drawn, 1u);
  EXPECT_EQ(Composed(stamp, extent).Data()[0], first.Data()[0]);
  EXPECT_EQ(stamp.TilesDrawn(), drawn) << "the same tiles again";
  view.ShowObjects = false;
  stamp.SetLook(0.5, LayerSwitches::Of(view));
  (void)Composed(stamp, extent);
  EXPECT_EQ(stamp.TilesDrawn(), 2 * drawn) << "drawn without objects";

  // With room for two tiles, the others are drawn again as they are needed, and show the same.
  view.ShowObjects = true;
  ClipStamp small(libraries, 2 * std::size_t{ClipStamp::TileSize} * ClipStamp::TileSize * 4);
  small.SetPiece(Piece(), CellLayerSet::All());
  small.SetLook(0.5, LayerSwitches::Of(view));
  const Surface again = Composed(small, extent);
  EXPECT_LE(small.TilesKept(), 2u);
  for (int y = 0; y < first.Height(); ++y)
    for (int x = 0; x < first.Width(); ++x) ASSERT_EQ(again.Pixel(x, y), first.Pixel(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace tarnwick
