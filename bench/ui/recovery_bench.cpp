// The recovery write's share of the window's thread (copying the map), beside the whole write
// that the worker thread does, and the look that finds a map unchanged.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "core/document/map_document.h"
#include "support/temp_dir.h"
#include "ui/recovery/recovery_writer.h"

namespace tarnwick {
namespace {

// Builds a map of the largest size and a writer that saves it into a temporary folder. Start hands
// the write over and Wait lets it finish, so timing Start alone or both together gives the two
// costs; the third benchmark starts no write and only asks Unchanged about a map settled
// beforehand.
struct Fixture {
  Fixture() {
    MapLoad load(*doc);
    load.SetSize(MapDocument::MaxMapSize, MapDocument::MaxMapSize);
    for (int x = 0; x < MapDocument::MaxMapSize; ++x) {
      MapCell* column = load.Grid().Column(x);
      // One value fills the whole cell, and neighbours differ: 250 at (250, 0), then 0 at (250,
      // 1).
      for (int y = 0; y < MapDocument::MaxMapSize; ++y) std::memset(&column[y], (x + y) % 251, sizeof(MapCell));
    }
  }

  bool Start() {
    return writer.Start(*doc, "{}", dir / "recovery.map", dir / "recovery.json", [](const Result& written) {
      if (!written) std::abort();
    });
  }

  // Members are destroyed in reverse order: the writer goes first, then the map, then the folder.
  testing::TempDir dir;
  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
  RecoveryWriter writer;
};

void BM_RecoveryWindowThreadShare(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fixture.Start());
    state.PauseTiming();
    // Untimed, but the write must end before the next pass starts another.
    fixture.writer.Wait();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RecoveryWindowThreadShare)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecoveryWholeWrite(benchmark::State& state) {
  Fixture fixture;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fixture.Start());
    fixture.writer.Wait();
  }
}
BENCHMARK(BM_RecoveryWholeWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecoveryUnchangedLook(benchmark::State& state) {
  Fixture fixture;
  fixture.writer.MarkSettled(*fixture.doc);
  for (auto _ : state) benchmark::DoNotOptimize(fixture.writer.Unchanged(*fixture.doc));
}
BENCHMARK(BM_RecoveryUnchangedLook)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace tarnwick
