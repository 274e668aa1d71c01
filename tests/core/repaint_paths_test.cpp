// Repaints through the surface canvas (cached pictures, direct table, copies without scaling,
// tiles, region repaints after edits) must leave exactly the pixels of drawing every image
// straight from its library, and pictures that meet on the map meet on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/document/cell_rect.h"
#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/objects/object_set.h"
#include "core/render/map_renderer.h"
#include "core/render/map_tile_cache.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "core/render/view_state.h"
#include "core/tools/mouse_dispatch.h"
#include "core/tools/tool_state.h"
#include "core/util/program_random.h"
#include "support/map_fixture.h"
#include "support/recording_observer.h"
#include "support/library_fixture.h"
#include "support/library_canvas.h"
#include "support/stamping_canvas.h"

namespace tarnwick {
namespace {

using testing::PatternImage;
using testing::SolidImage;
using testing::TempDir;
using testing::WriteFixtureLibrary;
using testing::LibraryCanvas;

constexpr std::uint32_t Background = 0xFF203040u;

// A pattern with black (transparent) pixels scattered through it; `seed` varies where.
LibraryImage SpeckledImage(int width, int height, int seed) {
  LibraryImage image = PatternImage(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((x * 7 + y * 3 + seed) % 5 == 0) image.Pixels[static_cast<std::size_t>(y * width + x)] = testing::FixBlack;
  return image;
}

class RepaintPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Odd sizes, so that zooms drop and repeat different rows and columns; every third big tile
    // and every fourth small tile covers its cells exactly.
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
    FillMap();
  }

  void FillMap() {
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
        if ((x + y) % 11 == 0) cell.FrontImage = static_cast<std::uint16_t>(cell.FrontImage | FrontMark);
        if ((x * 3 + y) % 10 == 0) cell.AniFrame = 3;
        if ((x + 2 * y) % 9 == 0) {
          cell.DoorIndex = static_cast<std::uint8_t>(1 + (x + y) % 5 + ((x % 2) ? DoorCore : 0));
          cell.DoorOffset = static_cast<std::uint8_t>(y % 4);
        }
      }
    }
    // Presses of the tools open edits of their own.
    edit.Commit();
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
    return Pair{DrawFast(geometry, width, height, cache, drawing), DrawPlain(geometry, width, height, drawing)};
  }
  template <typename Drawing>
  Surface DrawFast(const ViewportGeometry& geometry, int width, int height, ScaledImageCache& cache, Drawing drawing) {
    Surface surface(width, height, Background);
    SurfaceCanvas fast(surface, libraries, cache, geometry.ScrollX, geometry.ScrollY);
    drawing(fast);
    return surface;
  }
  template <typename Drawing>
  Surface DrawPlain(const ViewportGeometry& geometry, int width, int height, Drawing drawing) {
    Surface surface(width, height, Background);
    ScaledImageCache unused;
    LibraryCanvas plain(surface, libraries, unused, geometry.ScrollX, geometry.ScrollY);
    drawing(plain);
    return surface;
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
        const auto paint = [&](Canvas& canvas) { paintFrame(geometry, canvas); };
        // The plain path keeps nothing between frames: one drawing serves both repaints.
        const Surface plain = DrawPlain(geometry, port.width, port.height, paint);
        for (int repaint = 0; repaint < 2; ++repaint) {  // the first fills the cache, the second hits it
          ASSERT_TRUE(Same(DrawFast(geometry, port.width, port.height, cache, paint), plain))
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

TEST_F(RepaintPathsTest, RegionRepaintsAfterEvictionsEqualThePlainFullRepaint) {
  // A budget of a few pictures: every repaint evicts, and zoom changes come back to old entries.
  ScaledImageCache cache(60000);
  MapRenderer renderer;
  const Viewport port{29, 13, 700, 500};
  const std::vector<std::vector<CellRect>> edits = {
      {CellRect::OfSpan(2, 3, 1, 1)}, {CellRect::OfSpan(5, 0, 9, 6), CellRect::OfCell(4, 7)}, {{0, 0, 30, 20}}};
  for (const double zoom : {0.4, 0.05, 1.0, 0.4, 2.0, 0.05}) {
    view.ZoomFactor = zoom;
    const ViewportGeometry geometry = Geometry(port.scrollX, port.scrollY, port.width, port.height);
    Surface shown(port.width, port.height, Background);
    SurfaceCanvas canvas(shown, libraries, cache, geometry.ScrollX, geometry.ScrollY);
    renderer.MapPaintPaint(*doc, view, geometry, canvas);
    int step = 0;
    for (const CellRegion& region : edits) {
      testing::EditCellsOf(*doc, region, [step](MapEdit& change, int x, int y) {
        change.CellAt(x, y)->MiddleImage = static_cast<std::uint16_t>(1 + (x + y + step) % 59);
        change.SetObject(x, y, (x * y + step) % 7 == 0 ? 6 : 0);
      });
      renderer.CellsChanged(region);
      renderer.RepaintCells(*doc, view, geometry, canvas, region, Background);
      Surface plain(port.width, port.height, Background);
      ScaledImageCache unused;
      LibraryCanvas plainCanvas(plain, libraries, unused, geometry.ScrollX, geometry.ScrollY);
      MapPaintPaint(*doc, view, geometry, plainCanvas);
      ASSERT_TRUE(Same(shown, plain)) << "zoom " << zoom << " edit " << step;
      ++step;
    }
    EXPECT_LE(cache.BytesHeld(), 60000u);
  }
}

// The view's first frame after a change of zoom is drawn directly and kept as tiles, in pixels
// that the tiles of the zoom before left; the next frame, scrolled, copies those tiles and draws
// the rest. Both equal the plain path. At 0.05 and 0.1 nearly every picture takes the copy made
// for small pictures, and the frame is drawn in bands for its many cells; at 0.4 and 1.0 the
// copies are wide and keyed, and the bands come from the frame's pixels. The other zooms of the
// ladder take the same paths with other sizes, which the full repaint above compares at each.
TEST_F(RepaintPathsTest, FirstFramesAfterZoomChangesEqualThePlainPath) {
  ScaledImageCache cache;
  MapRenderer renderer;
  renderer.UseTiles(Background);
  // Pixels enough for two bands at every zoom.
  constexpr int Width = 640;
  constexpr int Height = 420;
  for (const double zoom : {1.0, 0.05, 0.4, 0.1, 1.0}) {
    view.ZoomFactor = zoom;
    for (const int scroll : {0, 23}) {
      const ViewportGeometry geometry = Geometry(scroll, scroll / 2, Width, Height);
      const Pair pair = Draw(geometry, Width, Height, cache, [&](Canvas& canvas) {
        if (dynamic_cast<SurfaceCanvas*>(&canvas) != nullptr) {
          renderer.MapPaintPaint(*doc, view, geometry, canvas);
        } else {
          MapPaintPaint(*doc, view, geometry, canvas);
        }
      });
      ASSERT_TRUE(Same(pair.fast, pair.plain)) << "zoom " << zoom << " scroll " << scroll;
    }
  }
  EXPECT_GT(renderer.Tiles()->TilesReused(), 0u) << "scrolled frames copy the tiles their first frame kept";
}

// A frame drawn in bands finds each picture once by the number its cells name. Object numbers
// of other libraries lie far apart and cross the table's groups: library 1's second image is
// 65536, beside library 0's 1; library 17 and a library number past the eighteen (drawn from
// the first) lie further out. At 0.05 the pictures take the small copy, at 0.4 the clipped one;
// the numbers are found alike at every zoom.
TEST_F(RepaintPathsTest, ObjectsOfEveryLibraryInABandedFrameEqualThePlainPath) {
  WriteFixtureLibrary(dir / "Objects2.qbl",
                      {SpeckledImage(40, 30, 5), SpeckledImage(60, 90, 6), PatternImage(20, 50)});
  WriteFixtureLibrary(dir / "Objects18.qbl", {PatternImage(90, 40), SpeckledImage(30, 120, 7)});
  libraries.OpenAll(dir.Path());
  constexpr std::uint8_t Libraries[] = {0, 1, 17, 200};
  for (int x = 0; x < doc->MapWidth(); ++x) {
    for (int y = 0; y < doc->MapHeight(); ++y) {
      MapCell& cell = *edit->CellAt(x, y);
      cell.ObjectLibrary = Libraries[static_cast<std::size_t>(x + 2 * y) % std::size(Libraries)];
      cell.FrontImage = static_cast<std::uint16_t>((cell.FrontImage & FrontMark) | (1 + (x + y) % 4));
    }
  }
  edit.Commit();
  ScaledImageCache cache;
  MapRenderer renderer;
  renderer.UseTiles(Background);
  // Pixels enough for two bands.
  constexpr int Width = 640;
  constexpr int Height = 420;
  for (const double zoom : {0.05, 0.4}) {
    view.ZoomFactor = zoom;
    const ViewportGeometry geometry = Geometry(11, 7, Width, Height);
    const Pair pair = Draw(geometry, Width, Height, cache, [&](Canvas& canvas) {
      if (dynamic_cast<SurfaceCanvas*>(&canvas) != nullptr) {
        renderer.MapPaintPaint(*doc, view, geometry, canvas);
      } else {
        MapPaintPaint(*doc, view, geometry, canvas);
      }
    });
    ASSERT_TRUE(Same(pair.fast, pair.plain)) << "zoom " << zoom;
  }
}

// Pictures as large as the cells they cover, side by side over the whole map: at every zoom of
// the ladder no background shows between them. The map is large enough that the cells a repaint
// walks cover the view at every zoom.
TEST_F(RepaintPathsTest, NeighbouringFullTilesMeetAtEveryZoom) {
  struct Layer {
    const char* what;
    void (*fill)(MapEdit&, int, int);
  };
  const Layer layers[] = {
      {"big tiles", [](MapEdit& d, int x, int y) {
         if (x % 2 == 0 && y % 2 == 0) d.SetBackImage(x, y, 1);  // image 0: 96 x 64
       }},
      {"small tiles", [](MapEdit& d, int x, int y) { d.SetMiddleImage(x, y, 1); }},  // image 0: 48 x 32
  };
  view.TransparentMiddle = false;
  for (const Layer& layer : layers) {
    doc->NewMap(400, 300);
    {
      MapEdit fill = doc->BeginEdit("Test");
      for (int x = 0; x < doc->MapWidth(); ++x)
        for (int y = 0; y < doc->MapHeight(); ++y) layer.fill(fill, x, y);
    }
    for (const double zoom : {0.05, 0.1, 0.15, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4, 1.6, 1.8, 2.0}) {
      view.ZoomFactor = zoom;
      const PixelSize paint = PaintAreaSize(doc->MapWidth(), doc->MapHeight(), zoom);
      const int width = std::min(paint.Width, 900);
      const int height = std::min(paint.Height, 700);
      Surface surface(width, height, Background);
      ScaledImageCache cache;
      SurfaceCanvas canvas(surface, libraries, cache);
      MapPaintPaint(*doc, view, Geometry(0, 0, width, height), canvas);
      // Up to the last cell's far edge (the border lines lie beyond it).
      const int right = static_cast<int>(std::min<std::int64_t>(width, MapPixel(doc->MapWidth() * CellWidth, zoom)));
      const int bottom = static_cast<int>(std::min<std::int64_t>(height, MapPixel(doc->MapHeight() * CellHeight, zoom)));
      for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < right; ++x)
          ASSERT_NE(surface.Pixel(x, y), Background) << layer.what << " zoom " << zoom << " at " << x << "," << y;
    }
  }
}

// Every tool's press, over a filled map, with the cells the document announced: the view, kept
// as a tiled renderer draws it and repainted only where the change reaches, shows what a fresh
// full repaint shows, labels included. The zooms: 0.15 draws pictures a few pixels wide through
// the narrow copies, 0.6 puts cells at fractional positions where most pictures are stretched
// by a pixel, 1.2 does that too and shows door labels. The whole zooms (1.0, 2.0) draw every
// picture at its scaled size, a case the other two include for the pictures that fit.
TEST_F(RepaintPathsTest, EveryToolPressShowsWhatAFullRepaintShows) {
  ToolState tools;
  tools.SelectedTileSet = 1;  // the map's big tiles are mostly of set 0: Fill has work to do
  ProgramRandom random;
  NullEditorHost host;
  MouseDispatch dispatch(ToolServices{*doc, tools, random, host}, view);
  testing::RecordingObserver announced;
  doc->SetObserver(&announced);
  ObjectSet set;
  set.Entries = {{0, 0, 5, 2, 0, 0, 0, 0, 0, 0, 0},
                 {1, 0, -1, -1, 3, 0, 0, 4, 0, 0, 0},
                 {3, 0, -1, 4, 0, 0, 0, 0, 0, 0, EntryFrontMark},
                 {1, 2, -1, 1, 0, 0, 0, 0, 0x81, 1, 0}};
  tools.SelectedTile = 7;
  tools.SelectedObject = 5;
  tools.CurrentObjectSet = set;
  host.lightAnswer = 6;
  host.doorAnswered = true;
  host.doorByteAnswer = 0x83;
  host.doorOffsetAnswer = 2;
  view.ShowAttributes = true;

  struct Press {
    const char* what;
    ToolMode tool;
    DrawMode draw;
    int col;
    int row;
    MouseButton button;
  };
  // Cells in the middle of the view and on its edges; the object set's cells hold no object yet.
  const Press presses[] = {
      {"Auto", ToolMode::Auto, DrawMode::BigTile, 9, 6, MouseButton::Left},
      {"Normal", ToolMode::Normal, DrawMode::BigTile, 14, 2, MouseButton::Left},
      {"Fill", ToolMode::Fill, DrawMode::BigTile, 20, 6, MouseButton::Left},
      {"small tile", ToolMode::Auto, DrawMode::SmallTile, 3, 11, MouseButton::Left},
      {"object", ToolMode::Normal, DrawMode::Object, 12, 19, MouseButton::Left},
      {"object set", ToolMode::Normal, DrawMode::ObjectSet, 9, 9, MouseButton::Left},
      {"light", ToolMode::Normal, DrawMode::Light, 1, 1, MouseButton::Left},
      {"door", ToolMode::Normal, DrawMode::Door, 16, 8, MouseButton::Left},
      {"eraser", ToolMode::Eraser, DrawMode::BigTile, 7, 13, MouseButton::Left},
      {"attribute", ToolMode::Attribute, DrawMode::BigTile, 23, 4, MouseButton::Left},
      {"attribute, right button", ToolMode::Attribute, DrawMode::BigTile, 23, 4, MouseButton::Right},
  };
  const Viewport port{40, 30, 640, 420};
  for (const double zoom : {0.15, 0.6, 1.2}) {
    view.ZoomFactor = zoom;
    doc->NewMap(doc->MapWidth(), doc->MapHeight());
    FillMap();  // the same filled map at every zoom
    const ViewportGeometry geometry = Geometry(port.scrollX, port.scrollY, port.width, port.height);
    MapRenderer shown;
    shown.UseTiles(Background);
    ScaledImageCache cache;
    Surface screen(port.width, port.height, Background);
    testing::StampingCanvas canvas(screen, libraries, cache, geometry.ScrollX, geometry.ScrollY);
    shown.MapPaintPaint(*doc, view, geometry, canvas);
    for (const Press& press : presses) {
      tools.Tool = press.tool;
      tools.Draw = press.draw;
      announced.Clear();
      const int x = static_cast<int>(press.col * CellWidth * zoom) + 1;
      const int y = static_cast<int>(press.row * CellHeight * zoom) + 1;
      dispatch.MapPaintMouseDown(press.button, {}, x, y);
      ASSERT_EQ(announced.regions.size(), 1u) << press.what << " announces its cells once";
      const CellRegion& changed = announced.regions.front();
      shown.CellsChanged(changed);
      shown.RepaintCells(*doc, view, geometry, canvas, changed, Background);

      Surface fresh(port.width, port.height, Background);
      ScaledImageCache freshCache;
      testing::StampingCanvas freshCanvas(fresh, libraries, freshCache, geometry.ScrollX, geometry.ScrollY);
      MapPaintPaint(*doc, view, geometry, freshCanvas);
      ASSERT_TRUE(Same(screen, fresh)) << press.what << " at zoom " << zoom;
    }
  }
}

}  // namespace
}  // namespace tarnwick
