// diff and merge of the full 999 x 999 map and its two edited sides (full_map_sides.h), each
// beside the reading it builds on: diff within 1.5 x the time to read both maps, merge within
// 2 x the time to read three. The diff prints its words into a stream that keeps nothing; the
// merge makes the merged file's bytes without writing them. bench/compare_speed.sh measures
// the whole commands.

#include <cstdlib>
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "cli/diff_output.h"
#include "core/compare/compared_file.h"
#include "core/compare/map_merge.h"
#include "core/document/map_file.h"
#include "full_map_sides.h"
#include "full_map_workspace.h"

namespace tarnwick {
namespace {

struct SideFiles {
  SideFiles() {
    bench::FullMapWorkspace& map = bench::SharedFullMap();
    if (!WriteMapFile(map.doc->Map(), base)) std::abort();
    const std::pair<bench::FullMapSide, const std::filesystem::path*> versions[] = {{bench::FullMapSide::Ours, &ours},
                                                                                     {bench::FullMapSide::Theirs, &theirs}};
    for (const auto& [side, path] : versions) {
      MapValue edited;
      if (!ReadMapFile(edited, base, false)) std::abort();
      bench::EditFullMap(edited, side);
      if (!WriteMapFile(edited, *path)) std::abort();
    }
  }
  testing::TempDir dir;
  std::filesystem::path base = dir / "full.map";
  std::filesystem::path ours = dir / "full-ours.map";
  std::filesystem::path theirs = dir / "full-theirs.map";
};

SideFiles& Sides() {
  static SideFiles files;
  return files;
}

// Takes everything and keeps nothing.
class Discard : public std::streambuf {
 protected:
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// One map read for comparing, whole.
void ReadWhole(const std::filesystem::path& path, MapValue& map) {
  HeaderFacts header;
  MapBodyExtent extent;
  if (!ReadMapToCompare(path, map, header, extent) || !RequireWholeBody(extent)) std::abort();
}

void BM_ReadTwoMaps(benchmark::State& state) {
  SideFiles& files = Sides();
  MapValue a, b;
  for (auto _ : state) {
    ReadWhole(files.base, a);
    ReadWhole(files.ours, b);
  }
}

class CountCells : public CellDiffListener {
 public:
  void CellDiffers(std::int32_t, std::int32_t, std::span<const LayerChange>) override {}
};

void BM_DiffTwoMaps(benchmark::State& state) {
  SideFiles& files = Sides();
  MapValue a, b;
  Discard discard;
  std::ostream out(&discard);
  std::int64_t cells = 0;
  for (auto _ : state) {
    ReadWhole(files.base, a);
    ReadWhole(files.ours, b);
    cli::OutputBuffer buffer(out);
    cli::DiffPrinter printer(buffer, state.range(0) == 1);
    CountCells counter;
    CellDiffListener& listener = state.range(0) == 2 ? static_cast<CellDiffListener&>(counter) : printer;
    cells = CompareCells(CellColumns::Of(a), CellColumns::Of(b), listener);
  }
  state.counters["cells"] = static_cast<double>(cells);
}

void BM_ReadThreeMaps(benchmark::State& state) {
  SideFiles& files = Sides();
  MapValue base, ours, theirs;
  for (auto _ : state) {
    ReadWhole(files.base, base);
    ReadWhole(files.ours, ours);
    ReadWhole(files.theirs, theirs);
  }
}

class CountConflicts : public MergeListener {
 public:
  void TookTheirs(std::int32_t, std::int32_t) override {}
  void Conflict(const MergeConflict&) override { ++conflicts; }
  std::int64_t conflicts = 0;
};

void BM_MergeThreeMaps(benchmark::State& state) {
  SideFiles& files = Sides();
  MapValue base, ours, theirs;
  std::string bytes;
  MergeCounts counts;
  for (auto _ : state) {
    ReadWhole(files.base, base);
    ReadWhole(files.ours, ours);
    ReadWhole(files.theirs, theirs);
    CountConflicts listener;
    const CellColumns oursCells = CellColumns::Of(ours);
    counts = MergeCells(CellColumns::Of(base), oursCells, CellColumns::Of(theirs), {ours.Grid().Data(), CellGrid::Size},
                        listener);
    if (!EncodeMapFile(ours, 46372.25, bytes)) std::abort();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["fromTheirs"] = static_cast<double>(counts.CellsFromTheirs);
  state.counters["conflicts"] = static_cast<double>(counts.Conflicts);
}

BENCHMARK(BM_ReadTwoMaps)->Unit(benchmark::kMillisecond);
// 0: the words; 1: JSON; 2: nothing printed, the comparison alone.
BENCHMARK(BM_DiffTwoMaps)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadThreeMaps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeThreeMaps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
