// Each case runs one editing action through the mouse dispatch, its history step included.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_editor.h"
#include "core/document/editor_host.h"
#include "core/document/map_document.h"
#include "core/render/view_state.h"
#include "core/tools/mouse_dispatch.h"
#include "core/tools/tool_state.h"
#include "core/util/program_random.h"

namespace tarnwick {
namespace {

// Presses over a map already covered with patches, so each press merges with its neighbours.
void BM_AutoPress(benchmark::State& state) {
  bench::BenchEditor editor(ToolMode::Auto, DrawMode::BigTile);
  (void)editor.doc->Resize(200, 200);
  int n = 0;
  for (auto _ : state) {
    const int col = 8 + (n % 40) * 4;
    const int row = 8 + ((n / 40) % 40) * 4;
    editor.PressCell(col, row);
    ++n;
  }
  benchmark::DoNotOptimize(editor.doc->MapGrid().Data());
}
BENCHMARK(BM_AutoPress)->Unit(benchmark::kMillisecond);

// Ctrl-drag steps side by side, the common small-tile stroke: each step merges with the last.
void BM_SmallTileStroke(benchmark::State& state) {
  bench::BenchEditor editor(ToolMode::Auto, DrawMode::SmallTile);
  ShiftState drag;
  drag.Left = drag.Ctrl = true;
  int n = 0;
  for (auto _ : state) {
    const int col = 10 + n % 180, row = 10 + (n / 180) % 180;
    editor.dispatch.MapPaintMouseMove(drag, col * 48 + 1, row * 32 + 1);
    ++n;
  }
  benchmark::DoNotOptimize(editor.doc->MapGrid().Data());
}
BENCHMARK(BM_SmallTileStroke)->Unit(benchmark::kMillisecond);

// One Fill press covering a whole empty 999 x 999 map.
void BM_FillWholeMap(benchmark::State& state) {
  bench::BenchEditor editor(ToolMode::Fill, DrawMode::BigTile);
  for (auto _ : state) {
    state.PauseTiming();
    editor.doc->NewMap(999, 999);
    state.ResumeTiming();
    editor.PressCell(500, 500);
  }
  benchmark::DoNotOptimize(editor.doc->MapGrid().Data());
}
BENCHMARK(BM_FillWholeMap)->Unit(benchmark::kMillisecond);

// The attribute fill over a whole map (cut by its nesting limit).
void BM_FillAttributeWholeMap(benchmark::State& state) {
  bench::BenchEditor editor(ToolMode::FillAttribute, DrawMode::BigTile);
  (void)editor.doc->Resize(999, 999);
  for (auto _ : state) editor.PressCell(0, 0);
  benchmark::DoNotOptimize(editor.doc->MapGrid().Data());
}
BENCHMARK(BM_FillAttributeWholeMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
