// Object sets: stamping a large set on the map, and reading a large set file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_editor.h"
#include "core/document/editor_host.h"
#include "core/document/map_document.h"
#include "core/objects/object_set.h"
#include "core/objects/object_set_file.h"
#include "core/render/view_state.h"
#include "core/tools/mouse_dispatch.h"
#include "core/tools/placement.h"
#include "core/tools/tool_state.h"
#include "core/util/program_random.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

// A 20 x 20 building of 400 entries: an object on every cell, tiles on the even ones, marks,
// animation, and here and there a light and a door.
ObjectSet BigSet() {
  ObjectSet set;
  for (int dy = 0; dy < 20; ++dy) {
    for (int dx = 0; dx < 20; ++dx) {
      ObjectSetEntry e{dx, dy, (dx % 2 == 0 && dy % 2 == 0) ? 120 : -1, 65535 + (dx + dy) % 40};
      e.Marks = static_cast<std::uint8_t>((dx + dy) % 4);
      e.Frames = 4;
      e.Ticks = 2;
      e.LightValue = (dx % 7 == 0) ? 3 : 0;
      e.DoorValue = (dy == 19 && dx == 10) ? 129 : 0;
      set.Entries.push_back(e);
    }
  }
  return set;
}

// The set tool over a 999 x 999 map.
struct SetEditor : bench::BenchEditor {
  SetEditor() : BenchEditor(ToolMode::Normal, DrawMode::ObjectSet) {
    tools.CurrentObjectSet = BigSet();
    (void)doc->Resize(999, 999);
  }
  // The set tool alone, inside one edit.
  void Stamp(int col, int row) {
    MapEdit edit = doc->BeginEdit("Place Set");
    ToolContext ctx{*doc, edit, tools, random, host};
    PlaceObjectSet(ctx, col, row, {});
  }
};

// Anchors on free ground: a 49 x 49 lattice of 20-cell steps, the grid emptied when it is full.
template <typename Stamp>
void StampEverywhere(benchmark::State& state, SetEditor& editor, Stamp stamp) {
  int n = 0;
  for (auto _ : state) {
    if (n == 49 * 49) {
      state.PauseTiming();
      editor.doc->NewMap(999, 999);
      n = 0;
      state.ResumeTiming();
    }
    stamp(20 * (n % 49), 20 * (n / 49));
    ++n;
  }
  benchmark::DoNotOptimize(editor.doc->MapGrid().Data());
  state.counters["entries/s"] = benchmark::Counter(400.0 * static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

// The set tool alone: the room check and every entry written, and its history step.
void BM_StampSet400(benchmark::State& state) {
  SetEditor editor;
  StampEverywhere(state, editor, [&](int col, int row) { editor.Stamp(col, row); });
}
BENCHMARK(BM_StampSet400)->Unit(benchmark::kMicrosecond);

// A whole "Draw Tile Set" press through the mouse dispatch.
void BM_StampSet400Press(benchmark::State& state) {
  SetEditor editor;
  StampEverywhere(state, editor, [&](int col, int row) {
    editor.PressCell(col, row);
  });
}
BENCHMARK(BM_StampSet400Press)->Unit(benchmark::kMillisecond);

// A press on occupied ground: the room check refuses the set at its last entry.
void BM_StampSet400Refused(benchmark::State& state) {
  SetEditor editor;
  MapLoad{*editor.doc}.Grid().At(519, 519).FrontImage = 1;
  for (auto _ : state) editor.Stamp(500, 500);
  benchmark::DoNotOptimize(editor.doc->MapGrid().Data());
}
BENCHMARK(BM_StampSet400Refused)->Unit(benchmark::kMicrosecond);

// 10,000 sets of 8 entries each, as the writer saves them.
std::string TenThousandSets() {
  ObjectSetList list;
  for (int s = 0; s < 10000; ++s) {
    ObjectSet set;
    for (int i = 0; i < 8; ++i) {
      ObjectSetEntry e{i % 4 - 1, i / 4, i == 0 ? 50 * (s % 20) : -1, (s % 7) * 65535 + (s + i) % 300};
      e.Marks = static_cast<std::uint8_t>(i % 4);
      e.LightValue = i == 3 ? 4 : 0;
      e.DoorValue = i == 5 ? 130 : 0;
      e.DoorOffsetValue = i == 5 ? 2 : 0;
      set.Entries.push_back(e);
    }
    list.ReplaceObjectSet(list.Count(), std::move(set));
  }
  return FormatObjectSets(list);
}

void BM_LoadSetFile10000(benchmark::State& state) {
  testing::TempDir dir;
  const auto file = dir / "big.set";
  const std::string text = TenThousandSets();
  testing::WriteBytes(file, text);
  ObjectSetList list;
  for (auto _ : state) {
    if (!LoadObjectSets(list, file)) state.SkipWithError("the set file did not load");
  }
  state.counters["sets"] = list.Count();
  state.counters["bytes"] = static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_LoadSetFile10000)->Unit(benchmark::kMillisecond);

// The same text parsed from memory: what the reading of the disk adds is the difference.
void BM_ParseSets10000(benchmark::State& state) {
  const std::string text = TenThousandSets();
  for (auto _ : state) benchmark::DoNotOptimize(ParseObjectSets(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ParseSets10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
