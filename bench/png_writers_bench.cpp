// The project's PNG writer against libpng's row interface on the full 999 x 999 map's overview
// (5994 x 3996): the picture drawn whole, with its palette and as RGB, and the export that
// writes the rows while another thread draws them; bench/png_writers.sh runs them on two cores
// alone. writer 0 is the project's on every core, 1 libpng's, 2 the project's on one thread,
// 3 the BMP writer; level is libpng's zlib level (the project's writer has its own, level 3
// with a shorter search). Encoded pictures are counted and dropped, so the disk plays no part.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string_view>

#include "core/render/bmp_writer.h"
#include "core/render/overview_export.h"
#include "core/render/png_writer.h"
#include "full_map_workspace.h"
#include "libpng_rows.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

enum Writer { Project, Libpng, ProjectOneThread, Bmp };
enum Colours { Palette, Rgb };

const Surface& FullMapPicture(Colours colours) {
  static const Surface withPalette = [] {
    bench::FullMapWorkspace& map = bench::SharedFullMap();
    return RenderOverview(map.doc->Map(), map.libraries);
  }();
  // The same picture with a row of colours beyond any palette at its top.
  static const Surface inRgb = [] {
    Surface picture = withPalette;
    for (int x = 0; x < 300; ++x) picture.Row(0)[x] = 0xFF000000u | (0x10101u * static_cast<std::uint32_t>(x) + 7u);
    return picture;
  }();
  return colours == Palette ? withPalette : inRgb;
}

void BM_PngWriterDrawnWhole(benchmark::State& state) {
  const auto writer = static_cast<Writer>(state.range(0));
  const Surface& picture = FullMapPicture(static_cast<Colours>(state.range(1)));
  const int level = static_cast<int>(state.range(2));
  std::size_t bytes = 0;
  const ByteSink count = [&bytes](std::string_view piece) {
    bytes += piece.size();
    return Result::Success();
  };
  for (auto _ : state) {
    bytes = 0;
    const Result written = writer == Libpng             ? bench::LibpngStreamPng(picture, count, level)
                           : writer == Bmp              ? StreamBmp24(picture, count)
                           : writer == ProjectOneThread ? StreamPng(picture, count, PngBanding{0, 1})
                                                        : StreamPng(picture, count);
    if (!written) std::abort();
  }
  state.counters["fileBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngWriterDrawnWhole)
    ->ArgNames({"writer", "colours", "level"})
    ->Args({Project, Palette, 3})
    ->Args({Libpng, Palette, 3})
    ->Args({Libpng, Palette, 2})
    ->Args({Libpng, Palette, 1})
    ->Args({Project, Rgb, 3})
    ->Args({Libpng, Rgb, 3})
    ->Args({Libpng, Rgb, 2})
    ->Args({Libpng, Rgb, 1})
    ->Args({ProjectOneThread, Palette, 3})
    ->Args({ProjectOneThread, Rgb, 3})
    ->Args({Bmp, Palette, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// The whole export to a file, the map's drawing included, as `tarnwick-cli export` does it.
void BM_PngWriterWhileDrawing(benchmark::State& state) {
  bench::FullMapWorkspace& map = bench::SharedFullMap();
  const auto writer = static_cast<Writer>(state.range(0));
  const int level = static_cast<int>(state.range(1));
  const testing::TempDir dir;
  const auto path = dir.Path() / "map.png";
  const DrawnPngWriter write = [&](const Surface& picture, std::span<const std::uint32_t> palette,
                                   const PngRowsDrawn& drawn, const ByteSink& sink) {
    return writer == Project ? StreamDrawnPng(picture, palette, drawn, sink)
                             : bench::LibpngStreamDrawnPng(picture, palette, drawn, sink, level);
  };
  for (auto _ : state) {
    if (!ExportOverviewPng(map.doc->Map(), map.libraries, path, write)) std::abort();
  }
  state.counters["fileBytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_PngWriterWhileDrawing)
    ->ArgNames({"writer", "level"})
    ->Args({Project, 3})
    ->Args({Libpng, 3})
    ->Args({Libpng, 2})
    ->Args({Libpng, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// For scale: the drawing alone, into a picture kept from one run to the next.
void BM_PngWriterOnlyTheDrawing(benchmark::State& state) {
  bench::FullMapWorkspace& map = bench::SharedFullMap();
  Surface picture;
  for (auto _ : state) RenderOverview(map.doc->Map(), map.libraries, picture);
}
BENCHMARK(BM_PngWriterOnlyTheDrawing)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace tarnwick
