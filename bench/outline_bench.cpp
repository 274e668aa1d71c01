// The compare view's work apart from the window, on the full 999 x 999 map held against a map
// that differs in every cell, in patches of every kind of outline: comparing every cell (a
// comparison opened, or the map resized), comparing again the cells of one edit, and drawing
// the outlines of a whole 1920 x 1080 view at each zoom (a frame after a zoom or a jump; a
// steady frame draws none).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "core/compare/map_comparison.h"
#include "core/compare/outline_layer.h"
#include "core/render/view_state.h"
#include "full_map_sides.h"
#include "full_map_workspace.h"
#include "view_size.h"

namespace tarnwick {
namespace {

using bench::ViewHeight;
using bench::ViewWidth;

// The full map, and a comparison of it with a copy whose cells each differ in one layer.
struct EverywhereDifferent {
  EverywhereDifferent() {
    const MapValue& map = bench::SharedFullMap().doc->Map();
    comparison = std::make_unique<MapComparison>(bench::DifferentInEveryCell(map));
    comparison->CompareAll(CellColumns::Of(map));
  }
  std::unique_ptr<MapComparison> comparison;
};

EverywhereDifferent& Shared() {
  static EverywhereDifferent shared;
  return shared;
}

void BM_CompareEveryCell(benchmark::State& state) {
  EverywhereDifferent& shared = Shared();
  const CellColumns map = CellColumns::Of(bench::SharedFullMap().doc->Map());
  for (auto _ : state) shared.comparison->CompareAll(map);
  state.counters["differences"] = static_cast<double>(shared.comparison->Marks().Count());
}
BENCHMARK(BM_CompareEveryCell)->Unit(benchmark::kMillisecond);

// An edit of a square of side N, compared again.
void BM_CompareEditedCells(benchmark::State& state) {
  EverywhereDifferent& shared = Shared();
  const CellColumns map = CellColumns::Of(bench::SharedFullMap().doc->Map());
  const auto side = static_cast<std::int32_t>(state.range(0));
  for (auto _ : state) shared.comparison->CompareRect(map, {400, 400, 400 + side, 400 + side});
}
BENCHMARK(BM_CompareEditedCells)->Arg(1)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);

// The view centred over the map at a zoom.
OutlineLayer::View CentredView(double zoom) {
  const PixelSize paint = PaintAreaSize(MapDocument::MaxMapSize, MapDocument::MaxMapSize, zoom);
  return {zoom, std::max(0, (paint.Width - ViewWidth) / 2), std::max(0, (paint.Height - ViewHeight) / 2), ViewWidth,
          ViewHeight};
}

// Every frame draws the whole view (`scroll` false), or scrolls it by the scroll box's step of
// four cells, back and forth, drawing the strip it uncovers.
void DrawOutlineFrames(benchmark::State& state, bool scroll) {
  EverywhereDifferent& shared = Shared();
  const double zoom = static_cast<double>(state.range(0)) / 100.0;
  OutlineLayer::View view = CentredView(zoom);
  const int step = ScrollStepsFor(zoom).Horizontal;
  OutlineLayer layer;
  layer.Show(shared.comparison->Marks().Kinds(), shared.comparison->Colours(), view);
  int direction = 1;
  for (auto _ : state) {
    if (scroll) {
      view.Left += direction * step;
      direction = -direction;
    } else {
      layer.Forget();
    }
    layer.Show(shared.comparison->Marks().Kinds(), shared.comparison->Colours(), view);
    benchmark::DoNotOptimize(layer.Pixels().Data());
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_OutlinesOfAWholeView(benchmark::State& state) { DrawOutlineFrames(state, false); }
void BM_OutlinesScrolled(benchmark::State& state) { DrawOutlineFrames(state, true); }
BENCHMARK(BM_OutlinesOfAWholeView)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OutlinesScrolled)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
