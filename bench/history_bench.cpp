// The edit history: what a step keeps, and how long undo and redo take. Each step keeps only the
// cells it changed; before, every edit kept a copy of the whole grid (1011 x 1011 cells of 15
// bytes, 15,331,815 bytes), whatever it changed.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>

#include "bench_editor.h"
#include "core/document/bulk_commands.h"
#include "core/document/editor_host.h"
#include "core/document/map_document.h"
#include "core/render/view_state.h"
#include "core/tools/mouse_dispatch.h"
#include "core/tools/tool_state.h"
#include "core/util/program_random.h"

namespace tarnwick {
namespace {

constexpr double WholeGridSnapshotBytes = 1011.0 * 1011.0 * 15.0;

// The benchmarks' editor, and what its history keeps.
struct HistoryEditor : bench::BenchEditor {
  using BenchEditor::BenchEditor;
  // A step of one cell on top, so that the step below it is packed as the history keeps it.
  void PackNewestStep() {
    {
      MapEdit edit = doc->BeginEdit("Light");
      MapCell& cell = *edit.CellAt(1010, 1010);
      cell.Light = static_cast<std::uint8_t>(cell.Light + 1);
    }
    doc->FinishHistoryPacking();
  }
  // What step `index` keeps.
  double StepBytes(std::size_t index) const { return static_cast<double>(doc->History().Step(index).Bytes()); }
};

void ReportBytes(benchmark::State& state, double kept, std::size_t cells) {
  state.counters["bytes"] = kept;
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["snapshot/bytes"] = WholeGridSnapshotBytes / kept;
}

// Auto presses side by side on a 200 x 200 map, each joining the patches around it: the bytes a
// step keeps once packed, on average.
void BM_BytesKeptPerAutoPress(benchmark::State& state) {
  double kept = 0;
  std::size_t cells = 0;
  for (auto _ : state) {
    HistoryEditor editor(ToolMode::Auto, DrawMode::BigTile);
    (void)editor.doc->Resize(200, 200);
    constexpr int Presses = 200;
    for (int n = 0; n < Presses; ++n) editor.PressCell(8 + (n % 40) * 4, 8 + (n / 40) * 4);
    editor.PackNewestStep();
    kept = 0;
    cells = 0;
    for (std::size_t i = 0; i < Presses; ++i) {
      kept += editor.StepBytes(i);
      cells += editor.doc->History().Step(i).CellCount();
    }
    kept /= Presses;
    cells /= Presses;
  }
  ReportBytes(state, kept, cells);
}
BENCHMARK(BM_BytesKeptPerAutoPress)->Unit(benchmark::kMillisecond)->Iterations(1);

// One Fill press over a whole empty 999 x 999 map: 250,000 big-tile corners.
void BM_BytesKeptPerWholeMapFill(benchmark::State& state) {
  HistoryEditor editor(ToolMode::Fill, DrawMode::BigTile);
  for (auto _ : state) {
    editor.doc->NewMap(999, 999);
    editor.PressCell(500, 500);
    editor.PackNewestStep();
  }
  ReportBytes(state, editor.StepBytes(0), editor.doc->History().Step(0).CellCount());
}
BENCHMARK(BM_BytesKeptPerWholeMapFill)->Unit(benchmark::kMillisecond)->Iterations(3);

// Cell Move of one object image found in every tenth cell of a 999 x 999 map, two rows down.
void BM_BytesKeptPerCellMove(benchmark::State& state) {
  HistoryEditor editor(ToolMode::Normal, DrawMode::Object);
  for (auto _ : state) {
    editor.doc->NewMap(999, 999);
    {
      MapEdit edit = editor.doc->BeginEdit("Place Object");
      for (int x = 0; x < 999; ++x)
        for (int y = 0; y < 999; ++y) edit.SetObject(x, y, (x + y) % 10 == 0 ? 13 : 1 + (x * 7 + y) % 9);
    }
    editor.doc->ClearHistory();
    (void)CellMoveMove(*editor.doc, 12, 2);
    editor.PackNewestStep();
  }
  ReportBytes(state, editor.StepBytes(0), editor.doc->History().Step(0).CellCount());
}
BENCHMARK(BM_BytesKeptPerCellMove)->Unit(benchmark::kMillisecond)->Iterations(3);

// Undo and then redo of a whole-map fill whose step is packed (there was an edit after it, since
// undone): one iteration is one undo and one redo.
void BM_UndoRedoWholeMapFill(benchmark::State& state) {
  HistoryEditor editor(ToolMode::Fill, DrawMode::BigTile);
  editor.doc->NewMap(999, 999);
  editor.PressCell(500, 500);
  editor.PackNewestStep();
  (void)editor.doc->Undo();
  for (auto _ : state) {
    (void)editor.doc->Undo();
    (void)editor.doc->Redo();
  }
  benchmark::DoNotOptimize(editor.doc->MapGrid().Data());
  state.counters["cells"] = static_cast<double>(editor.doc->History().Step(0).CellCount());
}
BENCHMARK(BM_UndoRedoWholeMapFill)->Unit(benchmark::kMillisecond);

// The same with the fill as the newest step, not yet packed: undo right after the fill.
void BM_UndoRedoWholeMapFillNewest(benchmark::State& state) {
  HistoryEditor editor(ToolMode::Fill, DrawMode::BigTile);
  editor.doc->NewMap(999, 999);
  editor.PressCell(500, 500);
  for (auto _ : state) {
    (void)editor.doc->Undo();
    (void)editor.doc->Redo();
  }
  benchmark::DoNotOptimize(editor.doc->MapGrid().Data());
}
BENCHMARK(BM_UndoRedoWholeMapFillNewest)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
