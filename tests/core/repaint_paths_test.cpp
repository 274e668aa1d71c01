// Repaints through the surface canvas (cached pictures, direct table, copies without scaling)
// must leave exactly the pixels of drawing every image straight from its library.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/map_renderer.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "core/render/view_state.h"
#include "support/map_fixture.h"
#include "support/library_fixture.h"

namespace tarnwick {
namespace {

using testing::PatternImage;
using testing::SolidImage;
using testing::TempDir;
using testing::WriteFixtureLibrary;

constexpr std::uint32_t Background = 0xFF203040u;

// A pattern with black (transparent) pixels scattered through it; `seed` varies where.
LibraryImage SpeckledImage(int width, int height, int seed) {
  LibraryImage image = PatternImage(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x * 7 + y * 3 + seed) % 5 == 0) image.Pixels[static_cast<std::size_t>(y * width + x)] = testing::FixBlack;
  return image;
}

// The plain path: every image decoded and scaled by its library for each drawing, no clip.
// Lines go through the surface canvas: they do not touch images.
class LibraryCanvas : public Canvas {
 public:
  LibraryCanvas(Surface& surface, ImageLibraries& libraries, ScaledImageCache& unused, int originX, int originY)
      : surface_(surface), libraries_(libraries), lines_(surface, libraries, unused, originX, originY),
        originX_(originX), originY_(originY) {}

  void DrawScaled(int library, int x, int y, int image, double zoom) override {
    libraries_.Library(library).DrawScaled(surface_, x - originX_, y - originY_, image, zoom);
  }
  void DrawScaledTransparent(int library, int x, int y, int image, double zoom, bool topAnchored) override {
    libraries_.Library(library).DrawScaledTransparent(surface_, x - originX_, y - originY_, image, zoom,
                                                      topAnchored ? 1 : 0);
  }
  void DrawText(int, int, const std::string&) override {}
  void DrawLine(int x0, int y0, int x1, int y1) override { lines_.DrawLine(x0, y0, x1, y1); }

 private:
  Surface& surface_;
  ImageLibraries& libraries_;
  SurfaceCanvas lines_;
  int originX_;
  int originY_;
};

class RepaintPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Odd sizes, so that zooms drop and repeat different rows and columns; image 99 is the filler
    // partial redraws put on cells that start no big tile.
    std::vector<LibraryImage> tiles;
    for (int i = 0; i < 100; ++i) tiles.push_back(i % 3 == 0 ? PatternImage(96, 64) : PatternImage(91 + i % 7, 61 + i % 5));
    WriteFixtureLibrary(dir / "Tiles.qbl", tiles);
    std::vector<LibraryImage> smallTiles;
    for (int i = 0; i < 60; ++i) smallTiles.push_back(i % 4 == 0 ? PatternImage(48, 32) : SpeckledImage(47 + i % 3, 31 + i % 4, i));
    WriteFixtureLibrary(dir / "SmTiles.Qbl", smallTiles, LibraryHeaderForm::Short56);
    WriteFixtureLibrary(dir / "Objects.qbl",
                        {SpeckledImage(48, 96, 1), SpeckledImage(150, 40, 2), PatternImage(30, 70),
                         SolidImage(48, 32, testing::FixBlack), SpeckledImage(7, 9, 3), SpeckledImage(200, 260, 4)});
    libraries.OpenAll(dir.Path());

    (void)doc->Resize(36, 28);
    for (int x = 0; x < doc->MapWidth(); ++x) {
      for (int y = 0; y < doc->MapHeight(); ++y) {
        MapCell& cell = *edit->CellAt(x, y);
        cell.BackImage = static_cast<std::uint16_t>(1 + (x * 13 + y * 7) % 100);
        if ((x + 3 * y) % 17 == 0) cell.BackImage = static_cast<std::uint16_t>(cell.BackImage | BackMark);
        if ((x * y) % 11 != 5) cell.MiddleImage = static_cast<std::uint16_t>(1 + (x * 5 + y * 3) % 57);
        if ((x + y) % 3 != 0) edit->SetObject(x, y, 1 + (x * 3 + y) % 6);
        cell.Light = static_cast<std::uint8_t>((x * 7 + y) % 13 == 0);
        cell.ExtraImage = static_cast<std::uint16_t>((x + y * 5) % 9 == 0);
      }
    }
  }

  struct Pair {
    Surface fast;
    Surface plain;
  };

  // Both surfaces show the paint area from (scrollX, scrollY) on.
  ViewportGeometry Geometry(int scrollX, int scrollY, int width, int height) const {
    const PixelSize paint = PaintAreaSize(doc->MapWidth(), doc->MapHeight(), view.ZoomFactor);
    return ViewportGeometry{scrollX, scrollY, width + 20, height + 160, paint.Width, paint.Height};
  }

  // Runs the same drawing on a fresh pair of surfaces through both paths.
  template <typename Drawing>
  Pair Draw(const ViewportGeometry& geometry, int width, int height, ScaledImageCache& cache, Drawing drawing) {
    Pair pair{Surface(width, height, Background), Surface(width, height, Background)};
    SurfaceCanvas fast(pair.fast, libraries, cache, geometry.ScrollX, geometry.ScrollY);
    ScaledImageCache unused;
    LibraryCanvas plain(pair.plain, libraries, unused, geometry.ScrollX, geometry.ScrollY);
    drawing(fast);
    drawing(plain);
    return pair;
  }

  static bool Same(const Surface& a, const Surface& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() &&
           std::equal(a.Data(), a.Data() + static_cast<std::size_t>(a.Width()) * a.Height(), b.Data());
  }

  TempDir dir;
  ImageLibraries libraries;
  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
  testing::OpenEdit edit{*doc};
  ViewState view;
};

struct Viewport {
  int scrollX;
  int scrollY;
  int width;
  int height;
};

// Whole map, a window whose edges cut through cells and images, and one scrolled to the far corner.
constexpr Viewport Viewports[] = {{0, 0, 1800, 1000}, {37, 23, 301, 187}, {700, 400, 1200, 900}};
constexpr double Zooms[] = {0.05, 0.1, 0.2, 0.4, 0.6, 1.0, 1.4, 2.0};

TEST_F(RepaintPathsTest, FullRepaintEqualsThePlainPathAtEveryZoom) {
  // One cache and one renderer across zooms and viewports, as the view keeps them; the plain
  // path draws each frame with a renderer of its own.
  ScaledImageCache cache;
  MapRenderer renderer;
  const auto paintFrame = [&](const ViewportGeometry& geometry, Canvas& canvas) {
    if (dynamic_cast<SurfaceCanvas*>(&canvas) != nullptr) {
      renderer.MapPaintPaint(*doc, view, geometry, canvas);
    } else {
      MapPaintPaint(*doc, view, geometry, canvas);
    }
  };
  for (const bool transparentMiddle : {true, false}) {
    view.TransparentMiddle = transparentMiddle;
    view.ShowAttributes = transparentMiddle;
    for (const double zoom : Zooms) {
      view.ZoomFactor = zoom;
      for (const Viewport& port : Viewports) {
        const ViewportGeometry geometry = Geometry(port.scrollX, port.scrollY, port.width, port.height);
        for (int repaint = 0; repaint < 2; ++repaint) {  // the first fills the cache, the second hits it
          const Pair pair = Draw(geometry, port.width, port.height, cache,
                                 [&](Canvas& canvas) { paintFrame(geometry, canvas); });
          ASSERT_TRUE(Same(pair.fast, pair.plain))
              << "zoom " << zoom << " scroll " << port.scrollX << "," << port.scrollY << " repaint " << repaint
              << " transparent middle " << transparentMiddle;
        }
      }
    }
  }
}

TEST_F(RepaintPathsTest, ClippedBandChangesOnlyItsRowsAndMatchesThePlainPath) {
  ScaledImageCache cache;
  for (const double zoom : {0.05, 0.4, 1.0}) {
    view.ZoomFactor = zoom;
    const ViewportGeometry geometry = Geometry(11, 5, 640, 480);
    const ClipRect band{-30, 157, 5000, 331};  // cut to the surface by the canvas
    Pair pair{Surface(640, 480, Background), Surface(640, 480, Background)};
    SurfaceCanvas clipped(pair.fast, libraries, cache, geometry.ScrollX, geometry.ScrollY);
    clipped.SetClip(band);
    MapPaintPaint(*doc, view, geometry, clipped);
    ScaledImageCache unused;
    LibraryCanvas plain(pair.plain, libraries, unused, geometry.ScrollX, geometry.ScrollY);
    MapPaintPaint(*doc, view, geometry, plain);
    for (int y = 0; y < 480; ++y) {
      const bool inside = y >= band.Top && y < band.Bottom;
      for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(pair.fast.Pixel(x, y), inside ? pair.plain.Pixel(x, y) : Background)
            << "zoom " << zoom << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(RepaintPathsTest, PartialRedrawsAfterEvictionsEqualThePlainPath) {
  // A budget of a few pictures: every repaint evicts, and zoom changes come back to old entries.
  ScaledImageCache cache(60000);
  const Viewport port{29, 13, 700, 500};
  for (const double zoom : {0.4, 0.05, 1.0, 0.4, 2.0, 0.05}) {
    view.ZoomFactor = zoom;
    const ViewportGeometry geometry = Geometry(port.scrollX, port.scrollY, port.width, port.height);
    const Pair pair = Draw(geometry, port.width, port.height, cache, [&](Canvas& canvas) {
      MapPaintPaint(*doc, view, geometry, canvas);
      RedrawCells(*doc, view, geometry, canvas, 2, 3, 1, 1);
      RedrawCells(*doc, view, geometry, canvas, 5, 0, 9, 6);
      DrawCellObject(*doc, view, geometry, canvas, 4, 7);
      MapPaintPaint(*doc, view, geometry, canvas);
      RedrawCells(*doc, view, geometry, canvas, 0, 0, 30, 20);
      DrawCellObject(*doc, view, geometry, canvas, 1, 1);
    });
    ASSERT_TRUE(Same(pair.fast, pair.plain)) << "zoom " << zoom;
    EXPECT_LE(cache.BytesHeld(), 60000u);
  }
}

}  // namespace
}  // namespace tarnwick
