// The overview export of a fully populated 999 x 999 map with the demo libraries, rendering
// and writing measured apart, the speed of scaled transparent blits, and a small map drawn
// from a library of enormous images.

#include <cstdlib>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "cli/demo_art.h"
#include "cli/demo_workspace.h"
#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/imagelib/library_writer.h"
#include "core/render/bmp_writer.h"
#include "core/render/map_renderer.h"
#include "core/render/overview_export.h"
#include "core/render/png_writer.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "core/render/view_state.h"
#include "full_map_workspace.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

void BM_OverviewRender999(benchmark::State& state) {
  bench::FullMapWorkspace& ws = bench::SharedFullMap();
  for (auto _ : state) {
    Surface picture = RenderOverview(ws.doc->Map(), ws.libraries);
    benchmark::DoNotOptimize(picture.Data());
  }
  state.counters["pixels"] = 5994.0 * 3996.0;
}
BENCHMARK(BM_OverviewRender999)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The drawing alone: the 96 MB picture is reused, so no fresh pages are faulted in.
void BM_OverviewRender999Reused(benchmark::State& state) {
  bench::FullMapWorkspace& ws = bench::SharedFullMap();
  Surface picture;
  for (auto _ : state) {
    RenderOverview(ws.doc->Map(), ws.libraries, picture);
    benchmark::DoNotOptimize(picture.Data());
  }
}
BENCHMARK(BM_OverviewRender999Reused)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_OverviewWriteBmp999(benchmark::State& state) {
  bench::FullMapWorkspace& ws = bench::SharedFullMap();
  const Surface picture = RenderOverview(ws.doc->Map(), ws.libraries);
  const auto path = ws.dir / "map.bmp";
  for (auto _ : state) {
    const bool ok = WriteBmpFile(picture, path).Ok();
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 54 + 5994LL * 3996 * 3 * state.iterations());
}
BENCHMARK(BM_OverviewWriteBmp999)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The picture written as BMP (format 0) or deflated PNG (format 1), of the demo map (map 0) or
// of the full 999 x 999 one (map 1); the file's size is a counter.
void BM_WritePicture(benchmark::State& state) {
  bench::FullMapWorkspace& ws = bench::SharedFullMap();
  const bool full = state.range(0) != 0;
  const bool png = state.range(1) != 0;
  auto demo = std::make_unique<MapDocument>();
  cli::PaintDemoMap(*demo);
  const Surface picture = RenderOverview(full ? ws.doc->Map() : demo->Map(), ws.libraries);
  const auto path = ws.dir / (png ? "map.png" : "map.bmp");
  for (auto _ : state) {
    const bool ok = WritePicture(picture, path).Ok();
    benchmark::DoNotOptimize(ok);
  }
  state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_WritePicture)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"full", "png"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Decoding one image of a library whose header claims 0x7FFFFFFF images (a 1 GiB file, mostly
// a hole): the count must cost nothing, neither memory nor a sweep over absent images.
void BM_DecodeWithAbsurdImageCount(benchmark::State& state) {
  testing::TempDir dir;
  LibraryFiles files = BuildLibraryFiles(cli::DemoPalette(), {cli::DemoBigTiles().front()}, LibraryHeaderForm::Long60);
  for (int i = 0; i < 4; ++i) files.Library[44 + static_cast<std::size_t>(i)] = i == 3 ? '\x7F' : '\xFF';
  testing::WriteBytes(dir / "Tiles.qbl", files.Library);
  testing::WriteBytes(dir / "Tiles.QBX", files.Index);
  std::filesystem::resize_file(dir / "Tiles.qbl", std::uintmax_t{1} << 30);
  TQbImages library;
  library.FileName = (dir / "Tiles.qbl").string();
  if (!library.OpenLibrary()) std::abort();
  for (auto _ : state) {
    benchmark::DoNotOptimize(library.ImageBitmap(0));
    library.ReleaseImage(0);
  }
  state.counters["images"] = library.ImageCount();
}
BENCHMARK(BM_DecodeWithAbsurdImageCount)->Unit(benchmark::kMicrosecond);

void BM_EncodeBmp999(benchmark::State& state) {
  bench::FullMapWorkspace& ws = bench::SharedFullMap();
  const Surface picture = RenderOverview(ws.doc->Map(), ws.libraries);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeBmp24(picture));
}
BENCHMARK(BM_EncodeBmp999)->Unit(benchmark::kMillisecond);

// A repaint-like stream of keyed blits through the cache: 48 x 32 small tiles and objects at
// zoom 1 onto a 1920 x 1080 surface.
void BM_CachedTransparentBlit(benchmark::State& state) {
  bench::FullMapWorkspace& ws = bench::SharedFullMap();
  Surface surface(1920, 1080, ColourWhite);
  ScaledImageCache cache;
  SurfaceCanvas canvas(surface, ws.libraries, cache);
  const double zoom = static_cast<double>(state.range(0)) / 100.0;
  std::int64_t blits = 0;
  int i = 0;
  for (auto _ : state) {
    const int x = (i * 48) % 1872;
    const int y = (i / 39 * 32) % 1048;
    canvas.DrawScaledTransparent(LibrarySmTiles, x, y, i % 240, zoom, true);
    ++i;
    ++blits;
  }
  state.counters["blits_per_s"] = benchmark::Counter(static_cast<double>(blits), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CachedTransparentBlit)->Arg(100)->Arg(40)->Arg(13);

// The same through the library itself: decoded, scaled and released on every drawing.
void BM_DirectTransparentBlit(benchmark::State& state) {
  bench::FullMapWorkspace& ws = bench::SharedFullMap();
  Surface surface(1920, 1080, ColourWhite);
  const double zoom = static_cast<double>(state.range(0)) / 100.0;
  std::int64_t blits = 0;
  int i = 0;
  for (auto _ : state) {
    ws.libraries.SmTiles().DrawScaledTransparent(surface, (i * 48) % 1872, (i / 39 * 32) % 1048, i % 240, zoom, 1);
    ++i;
    ++blits;
  }
  state.counters["blits_per_s"] = benchmark::Counter(static_cast<double>(blits), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DirectTransparentBlit)->Arg(100)->Arg(40);

// A 20 x 20 map whose every cell holds one of four 32767 x 32767 objects (a library of 4 GiB
// of pixels, all but its headers a hole in the file), over ordinary big tiles.
struct HugeImages {
  static constexpr int Images = 4;
  static constexpr int MapSize = 20;

  HugeImages() {
    std::vector<LibraryImage> images;
    for (int i = 0; i < Images; ++i) images.push_back({1, 1, {static_cast<std::uint8_t>(i + 1)}});
    // Records of 13 bytes, one after another: each header is rewritten to claim 32767 x 32767,
    // so each image's pixels run on over the records after it and into the hole.
    LibraryFiles files = BuildLibraryFiles(cli::DemoPalette(), images, LibraryHeaderForm::Long60);
    for (std::size_t i = 0; i < Images; ++i) {
      for (std::size_t b = 0; b < 4; ++b) files.Library[1084 + 13 * i + b] = b % 2 == 0 ? '\xFF' : '\x7F';
    }
    testing::WriteBytes(dir / "Objects.qbl", files.Library);
    testing::WriteBytes(dir / "Objects.QBX", files.Index);
    std::filesystem::resize_file(dir / "Objects.qbl", 1084 + 13 * (Images - 1) + 12 + std::uintmax_t{32767} * 32767);
    if (!WriteLibrary(dir / "Tiles.qbl", cli::DemoPalette(), {cli::DemoBigTiles().front()}, LibraryHeaderForm::Long60))
      std::abort();
    if (!libraries.OpenAll(dir.Path()).empty()) std::abort();
    (void)doc->Resize(MapSize, MapSize);
    MapEdit edit = doc->BeginEdit("Bench");
    for (int x = 0; x < MapSize; ++x) {
      for (int y = 0; y < MapSize; ++y) {
        if (x % 2 == 0 && y % 2 == 0) edit.SetBigTileBlock(x, y, 1);
        edit.SetObject(x, y, (x + y * MapSize) % Images + 1);
      }
    }
  }

  testing::TempDir dir;
  ImageLibraries libraries;
  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
};

// Its overview, as `tarnwick-cli export` draws it.
void BM_HugeImagesOverview(benchmark::State& state) {
  HugeImages huge;
  for (auto _ : state) {
    Surface picture = RenderOverview(huge.doc->Map(), huge.libraries);
    benchmark::DoNotOptimize(picture.Data());
  }
  state.counters["leftOut"] = static_cast<double>(huge.libraries.TakeImageProblems().size());
}
BENCHMARK(BM_HugeImagesOverview)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Its first frame in the editor's view at a zoom (in hundredths): a fresh picture cache and
// fresh tiles, as after opening the map.
void BM_HugeImagesFirstFrame(benchmark::State& state) {
  HugeImages huge;
  ViewState view;
  view.ZoomFactor = static_cast<double>(state.range(0)) / 100.0;
  const PixelSize paint = PaintAreaSize(huge.doc->MapWidth(), huge.doc->MapHeight(), view.ZoomFactor);
  const ViewportGeometry geometry{0, 0, 1940, 1240, paint.Width, paint.Height};
  Surface surface(1920, 1080);
  for (auto _ : state) {
    ScaledImageCache cache;
    MapRenderer renderer;
    renderer.UseTiles(ColourWhite);
    surface.Fill(ColourWhite);
    SurfaceCanvas canvas(surface, huge.libraries, cache);
    renderer.MapPaintPaint(*huge.doc, view, geometry, canvas);
    benchmark::DoNotOptimize(surface.Data());
  }
}
BENCHMARK(BM_HugeImagesFirstFrame)->Arg(5)->Arg(10)->Arg(15)->Arg(40)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
}  // namespace tarnwick
