// The overview picture of a fully populated 999 x 999 map encoded as PNG beside the BMP, the
// bytes counted and dropped so that the disk plays no part: the PNG on one thread and on every
// core. bench/export_memory.sh measures the whole commands, file writing included.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "cli/demo_workspace.h"
#include "core/render/bmp_writer.h"
#include "core/render/overview_export.h"
#include "core/render/png_writer.h"
#include "full_map.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

const Surface& FullMapPicture() {
  static const Surface picture = [] {
    const testing::TempDir dir;
    if (!cli::WriteDemoWorkspace(dir.Path())) std::abort();
    ImageLibraries libraries;
    libraries.OpenAll(dir.Path());
    auto doc = std::make_unique<MapDocument>();
    bench::FillWholeMap(*doc, libraries);
    return RenderOverview(doc->Map(), libraries);
  }();
  return picture;
}

enum Format { Bmp, PngOneThread, PngEveryCore };

// Format 0: BMP; 1: PNG on one thread; 2: PNG on every core.
void BM_EncodeFullMapPicture(benchmark::State& state) {
  const Surface& picture = FullMapPicture();
  const auto format = static_cast<Format>(state.range(0));
  std::size_t bytes = 0;
  const ByteSink count = [&bytes](std::string_view piece) {
    bytes += piece.size();
    return Result::Success();
  };
  for (auto _ : state) {
    bytes = 0;
    const Result written = format == Bmp ? StreamBmp24(picture, count)
                                         : StreamPng(picture, count, PngBanding{0, format == PngOneThread ? 1 : 0});
    if (!written) std::abort();
  }
  state.counters["fileBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeFullMapPicture)
    ->Arg(Bmp)
    ->Arg(PngOneThread)
    ->Arg(PngEveryCore)
    ->ArgName("format")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
}  // namespace tarnwick
