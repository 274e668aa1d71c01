// A full repaint drawn as two bands on two threads must leave exactly the pixels, and make
// exactly the text calls, of the same repaint drawn on one thread; so must the frames that
// copy tiles a frame left behind on two threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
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
#include "support/repaint_fixture.h"
#include "support/stamping_canvas.h"

namespace tarnwick {
namespace {


using testing::StampingCanvas;

class ThreadedRepaintTest : public testing::RepaintFixture {
 protected:
  void SetUp() override {
    // Tall objects reach from the bottom band well into the top one.
    OpenLibraries(200);
    FillMap(60, 70, 0);
  }

  struct Frame {
    Surface pixels;
    std::vector<std::string> calls;
  };

  // One repaint into a fresh surface; `budget` sizes the cache, reused across `repaints`.
  Frame Repaint(int scrollX, int scrollY, int width, int height, std::int64_t minToThread, std::size_t budget,
                int repaints) {
    const PixelSize paint = PaintAreaSize(doc->MapWidth(), doc->MapHeight(), view.ZoomFactor);
    const ViewportGeometry geometry{scrollX, scrollY, width + 20, height + 160, paint.Width, paint.Height};
    ScaledImageCache cache(budget);
    Frame frame{Surface(width, height, Background), {}};
    for (int i = 0; i < repaints; ++i) {
      StampingCanvas canvas(frame.pixels, libraries, cache, scrollX, scrollY);
      MapPaintPaint(*doc, view, geometry, canvas, RepaintThreading{minToThread, minToThread, minToThread});
      frame.calls = canvas.calls;
    }
    return frame;
  }
};

struct Case {
  double zoom;
  int scrollX;
  int scrollY;
  int width;
  int height;
  std::size_t budget;  // a tiny one lets pictures go while the frame warms the cache
  int repaints;        // 1: cold cache; 2: the second frame finds everything there
};

constexpr std::size_t Ample = ScaledImageCache::DefaultBudgetBytes;
constexpr Case Cases[] = {
    {0.05, 0, 0, 139, 109, Ample, 1},    {0.05, 17, 9, 150, 97, Ample, 2},   {0.4, 133, 71, 640, 481, Ample, 1},
    {0.4, 0, 0, 1200, 900, Ample, 2},    {1.0, 450, 333, 800, 601, Ample, 1}, {1.0, 1201, 977, 700, 500, Ample, 2},
    {1.0, 37, 29, 640, 480, 60000, 1},  {0.4, 5, 3, 640, 479, 60000, 2},
};

TEST_F(ThreadedRepaintTest, TwoBandsGiveTheOneThreadFrame) {
  for (const bool transparentMiddle : {true, false}) {
    view.TransparentMiddle = transparentMiddle;
    for (const Case& c : Cases) {
      view.ZoomFactor = c.zoom;
      const Frame one = Repaint(c.scrollX, c.scrollY, c.width, c.height, std::numeric_limits<std::int64_t>::max(),
                                c.budget, c.repaints);
      const Frame two = Repaint(c.scrollX, c.scrollY, c.width, c.height, 0, c.budget, c.repaints);
      const auto pixels = static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height);
      EXPECT_TRUE(std::equal(one.pixels.Data(), one.pixels.Data() + pixels, two.pixels.Data()))
          << "zoom " << c.zoom << " scroll " << c.scrollX << "," << c.scrollY << " budget " << c.budget
          << " transparent middle " << transparentMiddle;
      EXPECT_EQ(one.calls, two.calls) << "zoom " << c.zoom;
      // A mostly drawn frame, and labels where the zoom shows them, or the comparison proves little.
      EXPECT_GT(std::count_if(one.pixels.Data(), one.pixels.Data() + pixels,
                              [](std::uint32_t p) { return p != Background; }),
                static_cast<std::ptrdiff_t>(pixels / 2));
      if (c.zoom >= 0.9) {
        EXPECT_FALSE(one.calls.empty());
      }
    }
  }
}

TEST_F(ThreadedRepaintTest, TilesCapturedOnTwoThreadsGiveTheOneThreadFrames) {
  constexpr int Width = 640;
  constexpr int Height = 480;
  // The first frame is drawn and left in the tiles; the second, the same, copies them; the
  // last, scrolled by a few pixels, copies part of them and captures more.
  constexpr int Scrolls[][2] = {{131, 77}, {131, 77}, {168, 90}};
  const auto frames = [&](std::int64_t minToThread) {
    MapRenderer renderer;
    renderer.UseTiles(Background);
    ScaledImageCache cache;
    const PixelSize paint = PaintAreaSize(doc->MapWidth(), doc->MapHeight(), view.ZoomFactor);
    std::vector<Surface> shown;
    for (const auto& scroll : Scrolls) {
      const ViewportGeometry geometry{scroll[0], scroll[1], Width + 20, Height + 160, paint.Width, paint.Height};
      Surface surface(Width, Height, Background);
      StampingCanvas canvas(surface, libraries, cache, scroll[0], scroll[1]);
      renderer.MapPaintPaint(*doc, view, geometry, canvas, RepaintThreading{minToThread, minToThread, minToThread});
      shown.push_back(std::move(surface));
    }
    EXPECT_GT(renderer.Tiles()->TilesReused(), 0u) << "the second frame comes from the tiles";
    return shown;
  };
  for (const double zoom : {0.4, 1.0}) {
    view.ZoomFactor = zoom;
    const std::vector<Surface> one = frames(std::numeric_limits<std::int64_t>::max());
    const std::vector<Surface> two = frames(0);
    for (std::size_t i = 0; i < one.size(); ++i) {
      EXPECT_TRUE(std::equal(one[i].Data(), one[i].Data() + std::size_t{Width} * Height, two[i].Data()))
          << "zoom " << zoom << " frame " << i;
    }
  }
}

}  // namespace
}  // namespace tarnwick
