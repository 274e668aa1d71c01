// Region operations on a fully populated 999 x 999 map, each with its history step: the copy
// and the put-down of a 400 x 400 piece and the move of the whole map should each fit one frame
// (16.7 ms). The clipboard's forms are measured for the same piece.
//
// The step below a new one is packed on a thread of its own while the editor goes on; an edit
// waits for it only when it comes before that is done. The put-downs and moves here come as a
// user's do, after it: the packing is left out of their time (BM_PackStep measures it).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/document/cell_layers.h"
#include "core/document/map_document.h"
#include "core/regions/clip_formats.h"
#include "core/regions/region_edits.h"

namespace tarnwick {
namespace {

constexpr std::int32_t PieceSide = 400;

// Every cell of the map holds something in every layer, and no two neighbours are alike.
std::unique_ptr<MapDocument> EveryLayerMap() {
  auto doc = std::make_unique<MapDocument>();
  doc->NewMap(MapDocument::MaxMapSize, MapDocument::MaxMapSize);
  {
    MapLoad load(*doc);
    for (int x = 0; x < MapDocument::MaxMapSize; ++x)
      for (int y = 0; y < MapDocument::MaxMapSize; ++y) {
        MapCell& cell = load.Grid().At(x, y);
        for (const CellLayer layer : AllCellLayers)
          SetLayerValue(cell, layer, static_cast<std::uint32_t>(x * 7 + y * 13 + static_cast<int>(layer)) %
                                         LayerValueLimit(layer) + 1);
        cell.Trailer = 10;
      }
    load.MarkLoaded();
  }
  return doc;
}

// Between two timed edits, as a user's come: the step below the newest is packed by then.
void PackedBefore(benchmark::State& state, MapDocument& doc) {
  state.PauseTiming();
  doc.FinishHistoryPacking();
  state.ResumeTiming();
}

CellSelection Square(std::int32_t left, std::int32_t top, std::int32_t side) {
  CellSelection selection;
  selection.Replace({left, top, left + side, top + side});
  return selection;
}

void BM_CopyRegion400(benchmark::State& state) {
  const auto doc = EveryLayerMap();
  const CellSelection selection = Square(100, 100, PieceSide);
  for (auto _ : state) {
    CellClip clip = CopyRegion(*doc, selection);
    benchmark::DoNotOptimize(clip);
  }
  state.counters["cells"] = PieceSide * PieceSide;
}
BENCHMARK(BM_CopyRegion400)->Unit(benchmark::kMillisecond);

// Two different pieces put down in turn on the same place, so that every put-down changes all
// its cells and makes a step (which packs the one before it).
void BM_PasteRegion400(benchmark::State& state) {
  const auto doc = EveryLayerMap();
  const CellClip pieces[] = {CopyRegion(*doc, Square(0, 0, PieceSide)), CopyRegion(*doc, Square(2, 0, PieceSide))};
  const auto layers = static_cast<bool>(state.range(0)) ? CellLayerSet::All() : *ParseCellLayerSet("tiles,objects");
  int n = 0;
  for (auto _ : state) {
    PackedBefore(state, *doc);
    if (!PasteClip(*doc, pieces[n++ % 2], 500, 500, layers)) state.SkipWithError("no step");
  }
  state.counters["cells"] = PieceSide * PieceSide;
}
BENCHMARK(BM_PasteRegion400)->Arg(1)->Arg(0)->ArgName("all-layers")->Unit(benchmark::kMillisecond);

// The whole map selected and moved two cells right, then back: every cell changes each time.
void BM_MoveWholeMap(benchmark::State& state) {
  const auto doc = EveryLayerMap();
  CellSelection selection;
  selection.SelectAll(doc->MapWidth(), doc->MapHeight());
  int n = 0;
  for (auto _ : state) {
    PackedBefore(state, *doc);
    const std::int32_t dx = n++ % 2 == 0 ? 2 : -2;
    if (!MoveRegion(*doc, selection, dx, 0, CellLayerSet::All())) state.SkipWithError("no step");
  }
  state.counters["cells"] = static_cast<double>(MapDocument::MaxMapSize) * MapDocument::MaxMapSize;
}
BENCHMARK(BM_MoveWholeMap)->Unit(benchmark::kMillisecond);

// The packing of a whole-map move's step, which runs beside the editor once the next step comes.
void BM_PackStep(benchmark::State& state) {
  const auto doc = EveryLayerMap();
  CellSelection selection;
  selection.SelectAll(doc->MapWidth(), doc->MapHeight());
  (void)MoveRegion(*doc, selection, 2, 0, CellLayerSet::All());
  const EditStep& step = doc->History().Step(0);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string packed = step.PackedForm();
    bytes = packed.size();
    benchmark::DoNotOptimize(packed.data());
  }
  state.counters["cells"] = static_cast<double>(step.CellCount());
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PackStep)->Unit(benchmark::kMillisecond);

void BM_EncodeClip400(benchmark::State& state) {
  const auto doc = EveryLayerMap();
  const CellClip clip = CopyRegion(*doc, Square(100, 100, PieceSide));
  const bool json = state.range(0) != 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string encoded = json ? EncodeClipJson(clip) : EncodeClipBinary(clip);
    bytes = encoded.size();
    benchmark::DoNotOptimize(encoded.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeClip400)->Arg(0)->Arg(1)->ArgName("json")->Unit(benchmark::kMillisecond);

void BM_DecodeClip400(benchmark::State& state) {
  const auto doc = EveryLayerMap();
  const CellClip clip = CopyRegion(*doc, Square(100, 100, PieceSide));
  const bool json = state.range(0) != 0;
  const std::string encoded = json ? EncodeClipJson(clip) : EncodeClipBinary(clip);
  for (auto _ : state) {
    CellClip read;
    const Result decoded = json ? DecodeClipJson(encoded, read) : DecodeClipBinary(encoded, read);
    if (!decoded) state.SkipWithError(decoded.Reason().c_str());
    benchmark::DoNotOptimize(read);
  }
  state.counters["bytes"] = static_cast<double>(encoded.size());
}
BENCHMARK(BM_DecodeClip400)->Arg(0)->Arg(1)->ArgName("json")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
