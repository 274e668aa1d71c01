// Every way the view draws the map against the plain full repaint, pixel for pixel: drawn on one
// thread, in two bands, the first frame kept as tiles, a frame copied from them, one after a
// scroll, a region redrawn after an edit and a clipped band; with every View switch, at zooms of
// every rounding class, in windows at the map's corner, in its middle and at its far edge.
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
#include "core/render/overview_export.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "core/render/view_state.h"
#include "support/library_canvas.h"
#include "support/map_fixture.h"
#include "support/stamping_canvas.h"
#include "support/temp_dir.h"
#include "support/visible_layers.h"

namespace tarnwick {
namespace {

using testing::LibraryCanvas;
using testing::StampingCanvas;

constexpr std::uint32_t PathsBackground = 0xFF203040u;

// The View menu's switches: as at start, and each flipped alone.
struct SwitchCase {
  const char* name;
  void (*flip)(ViewState&);
};
constexpr SwitchCase SwitchCases[] = {
    {"as at start", [](ViewState&) {}},
    {"no big tiles", [](ViewState& v) { v.ShowBackgroundTiles = false; }},
    {"no small tiles", [](ViewState& v) { v.ShowMiddleTiles = false; }},
    {"no objects", [](ViewState& v) { v.ShowObjects = false; }},
    {"attributes", [](ViewState& v) { v.ShowAttributes = true; }},
    {"opaque small tiles", [](ViewState& v) { v.TransparentMiddle = false; }},
};

// The zooms, one of each rounding class of the ladder: 0.05 and 0.1 draw nearly every picture a
// few pixels wide through the narrow copy, big tiles too; 0.15 does that at cell positions whose
// fractions repeat every five cells, stretching pictures by a pixel; 0.4 and 0.6 draw wide keyed
// copies stretched by a pixel at fractional positions; 1.0 and 2.0 put every cell on whole
// pixels, where pictures keep their scaled size, and write door labels; 1.2 writes them at
// fractional positions. The other levels (0.2, 0.8, 1.4 .. 1.8) differ from one of these only in
// sizes, not in which copy draws or how sides end.
constexpr double ClassZooms[] = {0.05, 0.1, 0.15, 0.4, 0.6, 1.0, 1.2, 2.0};

struct ViewWindow {
  const char* name;
  int width;
  int height;
};
constexpr ViewWindow ViewWindows[] = {{"corner", 320, 240}, {"middle", 301, 187}, {"far edge", 250, 180}};

class DrawingPathsTest : public ::testing::Test {
 public:
  static constexpr int MapWidth = 60;
  static constexpr int MapHeight = 40;

  void SetUp() override {
    testing::WriteVisibleLayerLibraries(dir.Path());
    (void)libraries.OpenAll(dir.Path());
    testing::MapSetup map(*doc);
    testing::FillVisibleLayers(map, MapWidth, MapHeight);
  }

  // The window's place: at the map's top-left, in its middle, or with the map's far corner in it.
  ViewportGeometry Geometry(const ViewWindow& window) const {
    const PixelSize paint = PaintAreaSize(doc->MapWidth(), doc->MapHeight(), view.ZoomFactor);
    int scrollX = 0;
    int scrollY = 0;
    if (std::string(window.name) == "middle") {
      scrollX = std::max(0, paint.Width / 2 - 37);
      scrollY = std::max(0, paint.Height / 2 - 23);
    } else if (std::string(window.name) == "far edge") {
      scrollX = std::max(0, paint.Width - window.width + 30);
      scrollY = std::max(0, paint.Height - window.height + 20);
    }
    return {scrollX, scrollY, window.width, window.height, paint.Width, paint.Height};
  }

  Surface Plain(const ViewportGeometry& g) {
    Surface surface(g.ViewWidth, g.ViewHeight, PathsBackground);
    ScaledImageCache unused;
    LibraryCanvas canvas(surface, libraries, unused, g.ScrollX, g.ScrollY);
    canvas.StampTexts();
    MapPaintPaint(*doc, view, g, canvas, RepaintThreading::OneThread());
    return surface;
  }

  // A frame through a renderer into a fresh surface (a clip when given).
  Surface Frame(MapRenderer& renderer, ScaledImageCache& cache, const ViewportGeometry& g,
                const RepaintThreading& threading = {}) {
    Surface surface(g.ViewWidth, g.ViewHeight, PathsBackground);
    StampingCanvas canvas(surface, libraries, cache, g.ScrollX, g.ScrollY);
    renderer.MapPaintPaint(*doc, view, g, canvas, threading);
    return surface;
  }

  testing::TempDir dir;
  ImageLibraries libraries;
  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
  ViewState view;
};

::testing::AssertionResult SamePathPixels(const Surface& shown, const Surface& plain) {
  if (shown.Width() != plain.Width() || shown.Height() != plain.Height())
    return ::testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < plain.Height(); ++y)
    for (int x = 0; x < plain.Width(); ++x)
      if (shown.Pixel(x, y) != plain.Pixel(x, y))
        return ::testing::AssertionFailure() << "first difference at " << x << "," << y << ": " << std::hex
                                             << shown.Pixel(x, y) << " against " << plain.Pixel(x, y);
  return ::testing::AssertionSuccess();
}

std::int64_t DifferingPixels(const Surface& a, const Surface& b) {
  std::int64_t count = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) count += a.Pixel(x, y) != b.Pixel(x, y);
  return count;
}

// The map shows every layer: each switch flipped alone changes many pixels of the plain path, at
// every zoom, so a path that ignores one cannot pass the comparisons below.
TEST_F(DrawingPathsTest, EverySwitchChangesManyPixelsAtEveryZoom) {
  for (const double zoom : ClassZooms) {
    view = ViewState{};
    view.ZoomFactor = zoom;
    const ViewportGeometry g = Geometry(ViewWindows[0]);
    const Surface start = Plain(g);
    for (const SwitchCase& flipped : SwitchCases) {
      if (std::string(flipped.name) == "as at start") continue;
      view = ViewState{};
      view.ZoomFactor = zoom;
      flipped.flip(view);
      const std::int64_t changed = DifferingPixels(start, Plain(g));
      // The whole map is 144 x 64 pixels at 0.05, a window full of cells from 0.15 up.
      EXPECT_GE(changed, zoom < 0.15 ? 200 : 1500) << flipped.name << " at " << zoom;
    }
  }
}

// The paths of the view, each a way to the frame of `g`.
struct DrawingPath {
  const char* name;
  std::function<Surface(DrawingPathsTest&, const ViewportGeometry&)> draw;
};

class DrawingPaths : public DrawingPathsTest {
 protected:
  std::vector<DrawingPath> Paths() {
    std::vector<DrawingPath> paths;
    paths.push_back({"one thread", [](DrawingPathsTest& t, const ViewportGeometry& g) {
                       MapRenderer renderer;
                       ScaledImageCache cache;
                       return t.Frame(renderer, cache, g, RepaintThreading::OneThread());
                     }});
    paths.push_back({"two bands", [](DrawingPathsTest& t, const ViewportGeometry& g) {
                       MapRenderer renderer;
                       ScaledImageCache cache;
                       return t.Frame(renderer, cache, g, RepaintThreading{0, 0, 0});
                     }});
    paths.push_back({"first frame kept as tiles", [](DrawingPathsTest& t, const ViewportGeometry& g) {
                       MapRenderer renderer;
                       renderer.UseTiles(PathsBackground);
                       ScaledImageCache cache;
                       return t.Frame(renderer, cache, g);
                     }});
    paths.push_back({"copied from tiles", [](DrawingPathsTest& t, const ViewportGeometry& g) {
                       MapRenderer renderer;
                       renderer.UseTiles(PathsBackground);
                       ScaledImageCache cache;
                       (void)t.Frame(renderer, cache, g);
                       return t.Frame(renderer, cache, g);
                     }});
    paths.push_back({"tiles after a scroll", [](DrawingPathsTest& t, const ViewportGeometry& g) {
                       MapRenderer renderer;
                       renderer.UseTiles(PathsBackground);
                       ScaledImageCache cache;
                       ViewportGeometry before = g;
                       before.ScrollX = std::max(0, g.ScrollX - 131);
                       before.ScrollY = std::max(0, g.ScrollY - 77);
                       (void)t.Frame(renderer, cache, before);
                       return t.Frame(renderer, cache, g);
                     }});
    paths.push_back({"tiles redrawn around a change", [](DrawingPathsTest& t, const ViewportGeometry& g) {
                       // A frame far larger than the tiles a change of one cell lets go copies
                       // the others and draws those again: the window's part of it is compared.
                       MapRenderer renderer;
                       renderer.UseTiles(PathsBackground);
                       ScaledImageCache cache;
                       ViewportGeometry large = g;
                       large.ViewWidth = 1024;
                       large.ViewHeight = 768;
                       (void)t.Frame(renderer, cache, large);
                       const auto cellAt = [&](int pixel, int cellPixels) {
                         return static_cast<int>(pixel / (cellPixels * t.view.ZoomFactor));
                       };
                       renderer.CellsChanged({CellRect::OfCell(cellAt(g.ScrollX + g.ViewWidth / 2, CellWidth),
                                                               cellAt(g.ScrollY + g.ViewHeight / 2, CellHeight))});
                       const Surface frame = t.Frame(renderer, cache, large);
                       Surface window(g.ViewWidth, g.ViewHeight, PathsBackground);
                       for (int y = 0; y < g.ViewHeight; ++y)
                         std::copy_n(frame.Row(y), g.ViewWidth, window.Row(y));
                       return window;
                     }});
    paths.push_back({"a clipped band over the rest", [](DrawingPathsTest& t, const ViewportGeometry& g) {
                       // The band redrawn over a frame of nothing but its top and bottom.
                       Surface surface(g.ViewWidth, g.ViewHeight, PathsBackground);
                       ScaledImageCache cache;
                       MapRenderer whole;
                       StampingCanvas canvas(surface, t.libraries, cache, g.ScrollX, g.ScrollY);
                       whole.MapPaintPaint(*t.doc, t.view, g, canvas);
                       const ClipRect band{0, g.ViewHeight / 3, g.ViewWidth, 2 * g.ViewHeight / 3};
                       for (int y = band.Top; y < band.Bottom; ++y)
                         std::fill(surface.Row(y), surface.Row(y) + surface.Width(), PathsBackground);
                       MapRenderer clipped;
                       canvas.SetClip(band);
                       clipped.MapPaintPaint(*t.doc, t.view, g, canvas);
                       return surface;
                     }});
    return paths;
  }
};

TEST_F(DrawingPaths, EveryPathEqualsThePlainFullRepaint) {
  for (const SwitchCase& switches : SwitchCases) {
    for (const double zoom : ClassZooms) {
      view = ViewState{};
      view.ZoomFactor = zoom;
      switches.flip(view);
      for (const ViewWindow& window : ViewWindows) {
        const ViewportGeometry g = Geometry(window);
        const Surface plain = Plain(g);
        for (const DrawingPath& path : Paths()) {
          ASSERT_TRUE(SamePathPixels(path.draw(*this, g), plain))
              << path.name << ", " << switches.name << ", zoom " << zoom << ", " << window.name;
        }
      }
    }
  }
}

// After an edit, the cells it announced are drawn again over the frame from before: the frame
// then equals a fresh plain repaint, whether it was drawn directly or copied from tiles.
TEST_F(DrawingPaths, ARegionRedrawnAfterAnEditEqualsThePlainFullRepaint) {
  const std::vector<CellRegion> edits = {
      {CellRect::OfCell(1, 1)}, {CellRect::OfSpan(2, 1, 5, 4), CellRect::OfCell(20, 9)}, {{0, 0, MapWidth, 3}}};
  for (const SwitchCase& switches : SwitchCases) {
    for (const double zoom : ClassZooms) {
      view = ViewState{};
      view.ZoomFactor = zoom;
      switches.flip(view);
      for (const bool tiles : {false, true}) {
        const ViewportGeometry g = Geometry(ViewWindows[0]);
        MapRenderer renderer;
        if (tiles) renderer.UseTiles(PathsBackground);
        ScaledImageCache cache;
        Surface shown(g.ViewWidth, g.ViewHeight, PathsBackground);
        StampingCanvas canvas(shown, libraries, cache, g.ScrollX, g.ScrollY);
        renderer.MapPaintPaint(*doc, view, g, canvas);
        int step = 0;
        for (const CellRegion& region : edits) {
          testing::EditCellsOf(*doc, region, [step](MapEdit& change, int x, int y) {
            MapCell& cell = *change.CellAt(x, y);
            cell.MiddleImage = static_cast<std::uint16_t>(1 + (x + y + step) % 50);
            cell.Light = static_cast<std::uint8_t>((x + step) % 2);
            cell.ExtraImage = static_cast<std::uint16_t>((y + step) % 2);
            change.SetObject(x, y, (x * y + step) % 3 == 0 ? 3 : 0);
          });
          renderer.CellsChanged(region);
          renderer.RepaintCells(*doc, view, g, canvas, region, PathsBackground);
          ASSERT_TRUE(SamePathPixels(shown, Plain(g)))
              << switches.name << ", zoom " << zoom << ", tiles " << tiles << ", edit " << step;
          ++step;
        }
        while (doc->Undo()) {
        }
      }
    }
  }
}

// The overview places pictures by the view's own rule: the view at 1/8, shown without marks over
// white, has the export's pixels wherever the map lies. (The view also draws the cells past the
// map's edges, which the export leaves out: they are emptied here.)
TEST_F(DrawingPathsTest, TheViewAtAnEighthShowsTheExportsPixels) {
  {
    testing::MapSetup map(*doc);
    for (int x = 0; x < MapWidth + 2; ++x) {
      for (int y = 0; y < MapHeight + 2; ++y) {
        MapCell& cell = map(x, y);
        if (x >= MapWidth || y >= MapHeight) cell = MapCell{};
        cell.Light = 0;
        cell.DoorIndex = 0;
      }
    }
  }
  view = ViewState{};
  view.ZoomFactor = OverviewZoom;
  const PixelSize paint = PaintAreaSize(MapWidth, MapHeight, view.ZoomFactor);
  Surface shown(paint.Width, paint.Height, ColourWhite);
  ScaledImageCache cache;
  SurfaceCanvas canvas(shown, libraries, cache);
  MapPaintPaint(*doc, view, {0, 0, paint.Width, paint.Height, paint.Width, paint.Height}, canvas);
  const Surface exported = RenderOverview(doc->Map(), libraries);
  ASSERT_EQ(exported.Width(), MapWidth * OverviewCellWidth);
  for (int y = 0; y < exported.Height(); ++y)
    for (int x = 0; x < exported.Width(); ++x)
      ASSERT_EQ(shown.Pixel(x, y), exported.Pixel(x, y)) << "at " << x << "," << y;
}

}  // namespace
}  // namespace tarnwick
