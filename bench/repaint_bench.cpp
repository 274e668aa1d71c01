// Full repaints of a 1920 x 1080 viewport over a fully populated 999 x 999 map, drawn through the
// surface canvas and its scaled-image cache, reported as frames per second of wall-clock time:
// large frames draw on two threads at once, which only wall time shows. The CPU column still
// gives the work done per frame; on a shared machine wall time also counts the neighbours.
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "cli/demo_workspace.h"
#include "core/document/cell_rect.h"
#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/map_renderer.h"
#include "core/render/map_tile_cache.h"
#include "core/render/picture_reach.h"
#include "core/render/scaled_image_cache.h"
#include "core/pixels/surface.h"
#include "core/render/surface_canvas.h"
#include "core/render/tile_warmer.h"
#include "core/render/view_state.h"
#include "view_size.h"

namespace tarnwick {
namespace {

constexpr int ViewportWidth = bench::ViewWidth;
constexpr int ViewportHeight = bench::ViewHeight;

// The demo workspace: its libraries are what a fresh machine shows.
const std::filesystem::path& Workspace() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tarnwick_repaint_bench";
    if (!cli::WriteDemoWorkspace(dir)) std::abort();
    return dir;
  }();
  return folder;
}

// Every cell holds a big tile, a small tile and an object of one of the demo object libraries.
void Populate(MapDocument& doc) {
  ImageLibraries libraries;
  libraries.OpenAll(Workspace());
  const auto countOf = [&](int id) { return std::max(1, libraries.Library(id).ImageCount()); };
  const int tiles = countOf(LibraryTiles);
  const int smallTiles = std::min(countOf(LibrarySmTiles), 56);  // keep clear of the marker images
  std::vector<int> objectLibraries;
  for (int library = 0; library < ObjectLibraryCount; ++library) {
    if (libraries.Objects(library).ImageCount() > 0) objectLibraries.push_back(library);
  }
  if (objectLibraries.empty()) objectLibraries.push_back(0);

  MapLoad load(doc);
  load.SetSize(MapDocument::MaxMapSize, MapDocument::MaxMapSize);
  for (int x = 0; x < doc.MapWidth(); ++x) {
    for (int y = 0; y < doc.MapHeight(); ++y) {
      MapCell& cell = load.Grid().At(x, y);
      cell.BackImage = static_cast<std::uint16_t>(1 + (x / 2 * 7 + y / 2 * 3) % tiles);
      cell.MiddleImage = static_cast<std::uint16_t>(1 + (x * 3 + y) % smallTiles);
      const int library = objectLibraries[static_cast<std::size_t>(x + y) % objectLibraries.size()];
      const int objects = std::max(1, libraries.Objects(library).ImageCount());
      cell.FrontImage = static_cast<std::uint16_t>(1 + (x + y * 5) % objects);
      cell.ObjectLibrary = static_cast<std::uint8_t>(library);
      cell.Light = static_cast<std::uint8_t>((x + y) % 97 == 0);
    }
  }
}

struct Viewer {
  ImageLibraries libraries;
  ScaledImageCache cache;
  MapRenderer renderer;
  Surface surface{ViewportWidth, ViewportHeight};
  ViewState view;

  // The editor's view draws through tiles; `tiles` false measures drawing every frame.
  explicit Viewer(bool tiles = true) {
    (void)libraries.OpenAll(Workspace());
    if (tiles) renderer.UseTiles(ColourWhite);
  }

  // The scroll box centred over the map, as far as the map is larger than the viewport.
  ViewportGeometry CentredGeometry(const MapDocument& doc) const {
    const PixelSize paint = PaintAreaSize(doc.MapWidth(), doc.MapHeight(), view.ZoomFactor);
    return ViewportGeometry{std::max(0, (paint.Width - ViewportWidth) / 2), std::max(0, (paint.Height - ViewportHeight) / 2),
                            ViewportWidth, ViewportHeight, paint.Width, paint.Height};
  }

  // The geometry centred over the map at another zoom.
  ViewportGeometry CentredGeometryAt(const MapDocument& doc, double zoom) {
    const double shown = view.ZoomFactor;
    view.ZoomFactor = zoom;
    const ViewportGeometry geometry = CentredGeometry(doc);
    view.ZoomFactor = shown;
    return geometry;
  }

  // A view of the whole map at a zoom, as the warm-up draws the smallest zoom.
  ViewportGeometry WholeMapGeometryAt(const MapDocument& doc, double zoom) {
    ViewportGeometry whole = CentredGeometryAt(doc, zoom);
    whole.ScrollX = whole.ScrollY = 0;
    whole.ViewWidth = whole.PaintWidth;
    whole.ViewHeight = whole.PaintHeight;
    return whole;
  }

  // A warm-up of the tiles the frames of `geometries` (at their zooms) lack, drawn to the end
  // and kept, as the editor does when left alone. Answers the tiles drawn.
  std::size_t WarmUp(const MapDocument& doc, TileWarmer& warmer,
                     const std::vector<std::pair<double, ViewportGeometry>>& geometries) {
    std::vector<WarmZoom> zooms;
    TileLook look;
    for (const auto& [zoom, geometry] : geometries) {
      ViewState at = view;
      at.ZoomFactor = zoom;
      WarmZoom warm{ViewExtentPlan(at, geometry), {}};
      look = MapTileCache::LookOf(warm.Extent, ColourWhite, libraries.Openings());
      const PixelRect area{geometry.ScrollX, geometry.ScrollY, geometry.ScrollX + geometry.ViewWidth,
                           geometry.ScrollY + geometry.ViewHeight};
      warm.Tiles = renderer.Tiles()->TilesLacking(warm.Extent, area, look, LibraryReach(libraries, zoom));
      zooms.push_back(std::move(warm));
    }
    warmer.Prepare(doc.MapGrid(), std::move(zooms), look);
    while (!warmer.GatherSome(libraries, 40'000)) {
    }
    warmer.Start(nullptr);
    warmer.WaitUntilDrawn();
    std::vector<DrawnTile> drawn = warmer.TakeDrawn();
    const std::size_t count = drawn.size();
    (void)renderer.Tiles()->Adopt(look, drawn);
    return count;
  }

  void Repaint(const MapDocument& doc, const ViewportGeometry& geometry, const RepaintThreading& threading = {}) {
    surface.Fill(ColourWhite);
    SurfaceCanvas canvas(surface, libraries, cache, geometry.ScrollX, geometry.ScrollY);
    renderer.MapPaintPaint(doc, view, geometry, canvas, threading);
  }
};

const MapDocument& PopulatedMap() {
  static const std::unique_ptr<MapDocument> doc = [] {
    auto d = std::make_unique<MapDocument>();
    Populate(*d);
    return d;
  }();
  return *doc;
}

void RepaintAtZoom(benchmark::State& state, const RepaintThreading& threading, bool tiles) {
  const MapDocument& doc = PopulatedMap();
  Viewer viewer(tiles);
  viewer.view.ZoomFactor = static_cast<double>(state.range(0)) / 100.0;
  const ViewportGeometry geometry = viewer.CentredGeometry(doc);
  viewer.Repaint(doc, geometry, threading);  // a steady zoom: the cache is warm
  for (auto _ : state) {
    viewer.Repaint(doc, geometry, threading);
    benchmark::DoNotOptimize(viewer.surface.Data());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  const CellRange cells =
      VisibleCells(geometry, viewer.view.ZoomFactor, LibraryReach(viewer.libraries, viewer.view.ZoomFactor));
  state.counters["cells"] = static_cast<double>((cells.LastCol - cells.FirstCol + 1) * (cells.LastRow - cells.FirstRow + 1));
}

void BM_FullRepaint(benchmark::State& state) { RepaintAtZoom(state, RepaintThreading{}, true); }
// Every level of the zoom ladder, in hundredths.
void ZoomLadder(benchmark::internal::Benchmark* bench) {
  for (const int zoom : {5, 10, 15, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200}) bench->Arg(zoom);
}
BENCHMARK(BM_FullRepaint)->Apply(ZoomLadder)->UseRealTime()->Unit(benchmark::kMillisecond);

// The baseline: every frame drawn, on two threads where the frame is large enough.
void BM_FullRepaintDrawn(benchmark::State& state) { RepaintAtZoom(state, RepaintThreading{}, false); }
BENCHMARK(BM_FullRepaintDrawn)->Apply(ZoomLadder)->UseRealTime()->Unit(benchmark::kMillisecond);

// Every frame drawn on the calling thread alone, to show what the second thread brings.
void BM_FullRepaintDrawnOneThread(benchmark::State& state) {
  RepaintAtZoom(state, RepaintThreading::OneThread(), false);
}
BENCHMARK(BM_FullRepaintDrawnOneThread)->Arg(5)->Arg(20)->UseRealTime()->Unit(benchmark::kMillisecond);

// The first frame at a zoom: the pictures are in the cache, no tile is (drawn: tiles 0).
void BM_FirstFrameAtZoom(benchmark::State& state) {
  const MapDocument& doc = PopulatedMap();
  Viewer viewer(state.range(1) != 0);
  viewer.view.ZoomFactor = static_cast<double>(state.range(0)) / 100.0;
  const ViewportGeometry geometry = viewer.CentredGeometry(doc);
  viewer.Repaint(doc, geometry);
  for (auto _ : state) {
    if (MapTileCache* tiles = viewer.renderer.Tiles()) tiles->Clear();
    viewer.Repaint(doc, geometry);
    benchmark::DoNotOptimize(viewer.surface.Data());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
void ZoomLadderWithAndWithoutTiles(benchmark::internal::Benchmark* bench) {
  for (const int tiles : {1, 0})
    for (const int zoom : {5, 10, 15, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200}) bench->Args({zoom, tiles});
}
BENCHMARK(BM_FirstFrameAtZoom)->Apply(ZoomLadderWithAndWithoutTiles)->ArgNames({"zoom", "tiles"})->UseRealTime()->Unit(benchmark::kMillisecond);

// The same first frame with the CPU time of every thread: the work a frame costs, which a busy
// machine's wall time does not show.
void BM_FirstFrameWork(benchmark::State& state) { BM_FirstFrameAtZoom(state); }
void ZoomLadderWithTiles(benchmark::internal::Benchmark* bench) {
  for (const int zoom : {5, 10, 15, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200}) bench->Args({zoom, 1});
}
BENCHMARK(BM_FirstFrameWork)->Apply(ZoomLadderWithTiles)->ArgNames({"zoom", "tiles"})->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

// The first frame at a zoom after a change from the zoom next to it, once the editor, left alone,
// has drawn that zoom's tiles around the view (the view's own frame, as a zoom by the buttons
// keeps the view's centre); the whole map at 0.05 as the warm-up draws it.
void BM_FirstFrameAfterWarmUp(benchmark::State& state) {
  const MapDocument& doc = PopulatedMap();
  Viewer viewer;
  const double zoom = static_cast<double>(state.range(0)) / 100.0;
  const double before = zoom == ZoomLevelBelow(zoom) ? ZoomLevelAbove(zoom) : ZoomLevelBelow(zoom);
  viewer.view.ZoomFactor = before;
  viewer.Repaint(doc, viewer.CentredGeometry(doc));
  TileWarmer warmer;
  const ViewportGeometry target = viewer.CentredGeometryAt(doc, zoom);
  (void)viewer.WarmUp(doc, warmer, {{zoom, zoom == LowestZoomLevel() ? viewer.WholeMapGeometryAt(doc, zoom) : target}});
  const ViewportGeometry from = viewer.CentredGeometry(doc);
  const std::uint64_t drawnBefore = viewer.renderer.Tiles()->TilesDrawn();
  for (auto _ : state) {
    state.PauseTiming();
    viewer.view.ZoomFactor = before;
    viewer.Repaint(doc, from);
    viewer.view.ZoomFactor = zoom;
    state.ResumeTiming();
    viewer.Repaint(doc, target);
    benchmark::DoNotOptimize(viewer.surface.Data());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // Tiles the timed frames drew themselves, 0 when every one was copied from the warm-up's (the
  // warm-up's tiles are taken in, not drawn by the cache): a frame after warm-up draws none.
  state.counters["drawnTiles"] = static_cast<double>(viewer.renderer.Tiles()->TilesDrawn() - drawnBefore);
}
BENCHMARK(BM_FirstFrameAfterWarmUp)->Apply(ZoomLadder)->ArgName("zoom")->UseRealTime()->Unit(benchmark::kMillisecond);

// What the editor's warm-up costs from a view at 100:40 over the full map: the tiles of the whole
// map at 0.05 and those of the view at 0.2 and 0.6, pictures gathered and tiles drawn, with the
// memory they take.
void BM_WarmUp(benchmark::State& state) {
  const MapDocument& doc = PopulatedMap();
  Viewer viewer;
  viewer.view.ZoomFactor = 0.4;
  viewer.Repaint(doc, viewer.CentredGeometry(doc));
  const ViewportGeometry whole = viewer.WholeMapGeometryAt(doc, 0.05);
  std::size_t tiles = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    viewer.renderer.Tiles()->Clear();
    viewer.Repaint(doc, viewer.CentredGeometry(doc));
    TileWarmer warmer;
    state.ResumeTiming();
    tiles = viewer.WarmUp(doc, warmer, {{0.05, whole}, {0.2, viewer.CentredGeometryAt(doc, 0.2)},
                                        {0.6, viewer.CentredGeometryAt(doc, 0.6)}});
    state.PauseTiming();
    bytes = viewer.renderer.Tiles()->BytesHeld();
    state.ResumeTiming();
  }
  state.counters["tiles"] = static_cast<double>(tiles);
  state.counters["tileMiB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_WarmUp)->UseRealTime()->Unit(benchmark::kMillisecond);

// A frame drawn at 100:40 (no tiles, on two threads) while a warm-up draws tiles of the full map
// again and again (warm 1), and without one (warm 0): the warm-up runs only on idle processors.
void BM_FrameDuringWarmUp(benchmark::State& state) {
  const MapDocument& doc = PopulatedMap();
  Viewer warming;
  warming.view.ZoomFactor = 0.4;
  warming.Repaint(doc, warming.CentredGeometry(doc));
  const ViewportGeometry whole = warming.WholeMapGeometryAt(doc, 0.05);
  std::atomic<bool> stop = false;
  std::jthread background;
  if (state.range(0) != 0) {
    background = std::jthread([&] {
      // The editor gathers a warm-up's pictures between frames, never beside one: here its
      // gathering runs beside every frame, so it yields to them as the drawing does.
      sched_param idle{};
      (void)pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
      TileWarmer warmer;
      while (!stop) {
        warming.renderer.Tiles()->Clear();
        (void)warming.WarmUp(doc, warmer, {{0.05, whole}});
      }
    });
  }
  Viewer viewer(false);
  viewer.view.ZoomFactor = 0.4;
  const ViewportGeometry geometry = viewer.CentredGeometry(doc);
  viewer.Repaint(doc, geometry);
  for (auto _ : state) {
    viewer.Repaint(doc, geometry);
    benchmark::DoNotOptimize(viewer.surface.Data());
  }
  stop = true;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameDuringWarmUp)->Arg(0)->Arg(1)->ArgName("warm")->UseRealTime()->Unit(benchmark::kMillisecond);

// The first frame after a real change of zoom: no tile, and no picture of the new zoom, is kept.
void BM_FirstFrameAfterZoomChange(benchmark::State& state) {
  const MapDocument& doc = PopulatedMap();
  Viewer viewer;
  viewer.view.ZoomFactor = static_cast<double>(state.range(0)) / 100.0;
  const ViewportGeometry geometry = viewer.CentredGeometry(doc);
  viewer.Repaint(doc, geometry);
  for (auto _ : state) {
    viewer.cache.Clear();
    if (MapTileCache* tiles = viewer.renderer.Tiles()) tiles->Clear();
    viewer.Repaint(doc, geometry);
    benchmark::DoNotOptimize(viewer.surface.Data());
  }
}
BENCHMARK(BM_FirstFrameAfterZoomChange)->Apply(ZoomLadder)->UseRealTime()->Unit(benchmark::kMillisecond);

// A scroll box's step (four cells) each frame, back and forth across the middle of the map.
void BM_ScrollStep(benchmark::State& state) {
  const MapDocument& doc = PopulatedMap();
  Viewer viewer(state.range(1) != 0);
  viewer.view.ZoomFactor = static_cast<double>(state.range(0)) / 100.0;
  ViewportGeometry geometry = viewer.CentredGeometry(doc);
  const int step = ScrollStepsFor(viewer.view.ZoomFactor).Horizontal;
  const int start = geometry.ScrollX;
  int direction = 1;
  viewer.Repaint(doc, geometry);
  for (auto _ : state) {
    if (geometry.ScrollX + direction * step > start + 40 * step || geometry.ScrollX + direction * step < start)
      direction = -direction;
    geometry.ScrollX += direction * step;
    viewer.Repaint(doc, geometry);
    benchmark::DoNotOptimize(viewer.surface.Data());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScrollStep)->ArgsProduct({{5, 100}, {1, 0}})->ArgNames({"zoom", "tiles"})->UseRealTime()->Unit(benchmark::kMillisecond);

// An Auto-sized edit (a 4 x 4 block changes), announced, and what shows it: the view repaints
// the pixels the block reaches (region 1) or the whole frame (region 0).
void BM_EditThenRepaint(benchmark::State& state) {
  auto doc = std::make_unique<MapDocument>();
  Populate(*doc);
  Viewer viewer;
  viewer.view.ZoomFactor = static_cast<double>(state.range(0)) / 100.0;
  const ViewportGeometry geometry = viewer.CentredGeometry(*doc);
  const bool region = state.range(1) != 0;
  viewer.Repaint(*doc, geometry);
  int edit = 0;
  for (auto _ : state) {
    const int x = 400 + (edit % 40) * 4;
    const int y = 400 + (edit / 40 % 40) * 4;
    {
      MapEdit change = doc->BeginEdit("Small Tile");
      for (int dx = 0; dx < 4; ++dx)
        for (int dy = 0; dy < 4; ++dy) change.SetMiddleImage(x + dx, y + dy, 1 + (edit + dx + dy) % 50);
    }
    ++edit;
    const CellRegion changed{CellRect{x, y, x + 4, y + 4}};
    viewer.renderer.CellsChanged(changed);
    if (region) {
      SurfaceCanvas canvas(viewer.surface, viewer.libraries, viewer.cache, geometry.ScrollX, geometry.ScrollY);
      viewer.renderer.RepaintCells(*doc, viewer.view, geometry, canvas, changed, ColourWhite);
    } else {
      viewer.Repaint(*doc, geometry);
    }
    benchmark::DoNotOptimize(viewer.surface.Data());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EditThenRepaint)->ArgsProduct({{5, 40, 100}, {1, 0}})->ArgNames({"zoom", "region"})->UseRealTime()->Unit(benchmark::kMillisecond);

// The renderer's own share at the smallest zoom: the same walk with a canvas that draws nothing.
class DiscardingCanvas : public Canvas {
 public:
  void DrawScaled(int, int x, int, int image, double) override { sink_ += x + image; }
  void DrawScaledTransparent(int, int x, int, int image, double, bool) override { sink_ += x + image; }
  void DrawText(int, int, const std::string& text) override { sink_ += text.size(); }
  void DrawLine(int, int, int, int) override {}
  std::uint64_t Sink() const { return sink_; }

 private:
  std::uint64_t sink_ = 0;
};

void BM_FullRepaintWalkOnly(benchmark::State& state) {
  auto doc = std::make_unique<MapDocument>();
  Populate(*doc);
  ViewState view;
  view.ZoomFactor = 0.05;
  const PixelSize paint = PaintAreaSize(doc->MapWidth(), doc->MapHeight(), view.ZoomFactor);
  const ViewportGeometry geometry{0, 0, paint.Width, paint.Height, paint.Width, paint.Height};
  DiscardingCanvas canvas;
  MapRenderer renderer;
  for (auto _ : state) {
    renderer.MapPaintPaint(*doc, view, geometry, canvas);
    benchmark::DoNotOptimize(canvas.Sink());
  }
}
BENCHMARK(BM_FullRepaintWalkOnly)->Unit(benchmark::kMillisecond);

// Opening a 999 x 999 map file and showing it: the read, then the first repaint with a cold cache.
void BM_OpenMapThroughFirstRepaint(benchmark::State& state) {
  const std::filesystem::path file = Workspace() / "bench.map";
  {
    auto source = std::make_unique<MapDocument>();
    Populate(*source);
    if (!WriteMapFile(source->Map(), file)) std::abort();
  }
  auto doc = std::make_unique<MapDocument>();
  Viewer viewer;  // the libraries are open from the start; the scaled images are not
  for (auto _ : state) {
    viewer.cache.Clear();
    if (!ReadMapFile(*doc, file, false)) state.SkipWithError("map file not readable");
    viewer.renderer.MapReplaced();
    viewer.Repaint(*doc, viewer.CentredGeometry(*doc));
    benchmark::DoNotOptimize(viewer.surface.Data());
  }
}
BENCHMARK(BM_OpenMapThroughFirstRepaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
