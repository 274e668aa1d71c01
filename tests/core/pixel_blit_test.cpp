#include <gtest/gtest.h>

#include <cmath>

#include "core/imagelib/image_libraries.h"
#include "core/pixels/blit.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "support/library_fixture.h"

namespace tarnwick {
namespace {

using testing::FixtureColour;
using testing::TempDir;
using testing::WriteFixtureLibrary;

constexpr std::uint32_t BlitBackground = 0xFF123456u;

TEST(BlitTest, KeyedBlitLeavesBlackOutAndClipsToTheRectangle) {
  const std::uint32_t red = 0xFFFF0000u;
  const std::vector<std::uint32_t> pixels = {red, ColourBlack, red, red, red, ColourBlack};
  Surface surface(5, 4, BlitBackground);
  BlitScaled(surface, {1, 0, 3, 4}, 0, 1, {3, 2, pixels.data()}, 3, 2, BlitMode::Keyed);
  EXPECT_EQ(surface.Pixel(0, 1), BlitBackground);  // outside the clip
  EXPECT_EQ(surface.Pixel(1, 1), BlitBackground);  // black source pixel
  EXPECT_EQ(surface.Pixel(2, 1), red);
  EXPECT_EQ(surface.Pixel(3, 1), BlitBackground);  // outside the clip
  EXPECT_EQ(surface.Pixel(1, 2), red);
  EXPECT_EQ(surface.Pixel(2, 2), BlitBackground);
  EXPECT_EQ(surface.Pixel(2, 0), BlitBackground);
}

TEST(BlitTest, ScaledSizeGuardsAgainstBadZooms) {
  EXPECT_EQ(ScaledSize(97, 0.5), 48);
  EXPECT_EQ(ScaledSize(99, 0.5), 50);
  EXPECT_EQ(ScaledSize(96, -1.0), 0);
  EXPECT_EQ(ScaledSize(96, std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(ScaledSize(96, std::numeric_limits<double>::infinity()), 1'000'000'000'000);
}

// The cached drawing must put exactly the pixels a direct library drawing puts.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Odd sizes, so that every zoom drops and repeats different rows and columns.
    WriteFixtureLibrary(dir / "Objects.qbl", {testing::PatternImage(37, 53), testing::PatternImage(96, 64),
                                              LibraryImage{3, 2, {0, 7, 1, 2, 0, 3}}});
    libraries.OpenAll(dir.Path());
  }

  TempDir dir;
  ImageLibraries libraries;
  const int lib = ObjectLibraryId(0);
};

TEST_F(CanvasTest, CachedDrawingEqualsDirectDrawing) {
  const double zooms[] = {0.125, 0.2, 0.4, 0.5, 0.75, 1.0, 1.5, 2.3};
  struct Place {
    int x;
    int y;
  };
  const Place places[] = {{0, 0}, {-7, 13}, {30, -20}, {55, 70}};
  ScaledImageCache cache;
  for (double zoom : zooms) {
    for (int image = 0; image < 3; ++image) {
      for (const Place& at : places) {
        for (int mode = 0; mode < 3; ++mode) {  // opaque, keyed top, keyed bottom
          Surface direct(64, 80, BlitBackground);
          Surface cached(64, 80, BlitBackground);
          // The canvas sees paint-area coordinates; its surface starts at (100, 200).
          SurfaceCanvas canvas(cached, libraries, cache, 100, 200);
          if (mode == 0) {
            libraries.Library(lib).DrawScaled(direct, at.x, at.y, image, zoom);
            canvas.DrawScaled(lib, at.x + 100, at.y + 200, image, zoom);
          } else {
            libraries.Library(lib).DrawScaledTransparent(direct, at.x, at.y, image, zoom, mode == 1 ? 1 : 0);
            canvas.DrawScaledTransparent(lib, at.x + 100, at.y + 200, image, zoom, mode == 1);
          }
          ASSERT_EQ(direct.Pixel(0, 0), cached.Pixel(0, 0));
          const bool same = std::equal(direct.Data(), direct.Data() + 64 * 80, cached.Data());
          ASSERT_TRUE(same) << "zoom " << zoom << " image " << image << " at " << at.x << "," << at.y << " mode " << mode;
        }
      }
    }
  }
}

// A picture placed on the map spans from its corner's pixel: a side as long as whole cells to the
// pixel of its far edge, any other side its scaled size. The canvas's row copies must give what
// stretching the scaled picture there with the plain blit gives, one pixel wider or narrower,
// taller or shorter, keyed or not, whole or clipped. (37 x 53 and 3 x 2 are no whole cells;
// 96 x 64 is 2 x 2 of them.)
TEST_F(CanvasTest, PicturesPlacedOnTheMapFillTheirExtent) {
  const double zooms[] = {0.05, 0.15, 0.4, 0.6, 1.2, 1.4};
  // The surface shows the paint area from (100, 200) on; the pictures land at its top-left,
  // across its left and top edges, inside, and across its right and bottom edges.
  const int offsets[][2] = {{0, 0}, {-5, -3}, {17, 29}, {58, 76}};
  ScaledImageCache cache;
  for (const double zoom : zooms) {
    for (int image = 0; image < 3; ++image) {
      for (const auto& offset : offsets) {
        // A map point near there, in zoom-1 pixels, wherever the zoom puts its fraction.
        const MapPoint corner{std::lround((100 + offset[0]) / zoom) + 1, std::lround((200 + offset[1]) / zoom) + 3};
        for (int mode = 0; mode < 3; ++mode) {  // opaque, keyed top, keyed bottom
          Surface plain(64, 80, BlitBackground);
          Surface placed(64, 80, BlitBackground);
          SurfaceCanvas canvas(placed, libraries, cache, 100, 200);
          canvas.DrawOnMap(lib, corner, image, zoom, mode != 0, mode != 2);
          DecodedImage picture;
          libraries.Library(lib).DecodeScaled(image, zoom, picture);
          const bool wholeCols = picture.SourceWidth % CellWidth == 0;
          const bool wholeRows = picture.SourceHeight % CellHeight == 0;
          const std::int64_t left = MapPixel(corner.X, zoom);
          const std::int64_t right = wholeCols ? MapPixel(corner.X + picture.SourceWidth, zoom) : left + picture.Width;
          const std::int64_t anchorY = MapPixel(corner.Y, zoom);
          const std::int64_t farY = wholeRows ? MapPixel(mode == 2 ? corner.Y - picture.SourceHeight
                                                                   : corner.Y + picture.SourceHeight, zoom)
                                              : mode == 2 ? anchorY - picture.Height : anchorY + picture.Height;
          const std::int64_t top = mode == 2 ? farY : anchorY;
          const std::int64_t bottom = mode == 2 ? anchorY : farY;
          BlitScaled(plain, FullClip(plain), left - 100, top - 200, {picture.Width, picture.Height, picture.Pixels.data()},
                     right - left, bottom - top, mode != 0 ? BlitMode::Keyed : BlitMode::Opaque);
          const bool same = std::equal(plain.Data(), plain.Data() + 64 * 80, placed.Data());
          ASSERT_TRUE(same) << "zoom " << zoom << " image " << image << " at " << corner.X << "," << corner.Y
                            << " mode " << mode;
        }
      }
    }
  }
}

TEST_F(CanvasTest, SteadyZoomDecodesEachImageOnce) {
  ScaledImageCache cache;
  Surface surface(200, 200, BlitBackground);
  SurfaceCanvas canvas(surface, libraries, cache);
  for (int repaint = 0; repaint < 3; ++repaint) {
    for (int image = 0; image < 3; ++image) canvas.DrawScaledTransparent(lib, 10, 100, image, 0.4, false);
    canvas.DrawScaled(lib, 0, 0, 99, 0.4);  // missing images are remembered too
    EXPECT_EQ(cache.Decodes(), 3u) << "repaint " << repaint;
  }
  EXPECT_EQ(cache.EntryCount(), 4u);
  canvas.DrawScaled(lib, 0, 0, 0, 0.5);  // a new zoom decodes again
  EXPECT_EQ(cache.Decodes(), 4u);
}

TEST_F(CanvasTest, BudgetEvictsTheLeastRecentlyUsed) {
  // 96 x 64 at zoom 1 is 24576 bytes of pixels; the budget holds it and one small image.
  ScaledImageCache cache(26000);
  cache.Get(libraries, lib, 1, 1.0);
  cache.Get(libraries, lib, 2, 1.0);
  cache.Get(libraries, lib, 1, 1.0);
  EXPECT_EQ(cache.Decodes(), 2u);
  cache.Get(libraries, lib, 0, 1.0);  // 37 x 53: something must go
  EXPECT_LE(cache.BytesHeld(), 26000u);
  cache.Get(libraries, lib, 0, 1.0);
  EXPECT_EQ(cache.Decodes(), 3u);

  // A picture larger than the whole budget is still drawn, only not kept.
  ScaledImageCache tiny(100);
  const ScaledImage& big = tiny.Get(libraries, lib, 1, 1.0);
  EXPECT_EQ(big.Width, 96);
  EXPECT_EQ(tiny.BytesHeld(), 0u);
}

TEST_F(CanvasTest, CanvasLeavesTheLibraryCacheEmpty) {
  ScaledImageCache cache;
  Surface surface(10, 10, BlitBackground);
  SurfaceCanvas canvas(surface, libraries, cache);
  canvas.DrawScaled(lib, 0, 0, 0, 0.01);  // rounds to nothing
  canvas.DrawScaled(lib, 0, 0, 1, 1.0);
  EXPECT_EQ(surface.Pixel(0, 0), FixtureColour(8));
  // Rewritten in place, the file shows through any image the library decodes afresh.
  const LibraryFiles blue =
      BuildLibraryFiles(testing::FixturePalette(),
                        {testing::SolidImage(37, 53, testing::FixBlue), testing::SolidImage(96, 64, testing::FixBlue)},
                        LibraryHeaderForm::Long60);
  testing::WriteBytes(dir / "Objects.qbl", blue.Library);
  for (int image = 0; image < 2; ++image)
    EXPECT_EQ(libraries.Library(lib).ImageBitmap(image)->Pixels.front(), FixtureColour(testing::FixBlue)) << image;
}

TEST_F(CanvasTest, ClipAndLines) {
  ScaledImageCache cache;
  Surface surface(10, 6, BlitBackground);
  SurfaceCanvas canvas(surface, libraries, cache, 5, 5);
  canvas.SetClip({2, 0, 8, 6});
  canvas.DrawLine(5, 7, 20, 7);  // surface row 2, columns 0..15, clipped to 2..7
  EXPECT_EQ(surface.Pixel(1, 2), BlitBackground);
  EXPECT_EQ(surface.Pixel(2, 2), ColourBlack);
  EXPECT_EQ(surface.Pixel(7, 2), ColourBlack);
  EXPECT_EQ(surface.Pixel(8, 2), BlitBackground);
  canvas.ResetClip();
  canvas.DrawLine(14, 5, 14, 10);  // both ends included
  EXPECT_EQ(surface.Pixel(9, 0), ColourBlack);
  EXPECT_EQ(surface.Pixel(9, 5), ColourBlack);
  canvas.DrawLine(5, 5, 8, 8);  // a diagonal
  EXPECT_EQ(surface.Pixel(3, 3), ColourBlack);
  EXPECT_EQ(surface.Pixel(3, 2), ColourBlack);  // from the first line
  EXPECT_EQ(surface.Pixel(2, 3), BlitBackground);
  canvas.DrawLine(-2'000'000'000, -5, 2'000'000'000, -5);  // wholly outside: nothing
  // Far ends on both sides: only the visible part is walked.
  canvas.DrawLine(-2'000'000'000, 9, 2'000'000'000, 9);
  EXPECT_EQ(surface.Pixel(0, 4), ColourBlack);
  EXPECT_EQ(surface.Pixel(9, 4), ColourBlack);
  canvas.DrawLine(10, -2'000'000'000, 10, 2'000'000'000);
  EXPECT_EQ(surface.Pixel(5, 0), ColourBlack);
  EXPECT_EQ(surface.Pixel(5, 5), ColourBlack);
  canvas.DrawColouredLine(5, 10, 14, 10, 0xFF808080u);  // the object editor's gray cross-hair
  EXPECT_EQ(surface.Pixel(2, 5), 0xFF808080u);
  EXPECT_EQ(surface.Pixel(5, 5), 0xFF808080u);
  EXPECT_EQ(surface.Pixel(2, 4), ColourBlack);
  canvas.DrawText(0, 0, "no font in core");
}

}  // namespace
}  // namespace tarnwick
