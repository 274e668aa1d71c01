// Map file read/write, each beside the plain byte operation it wraps. A read goes into a
// document (a load) or into a value (what a command reads before it takes the map), a write
// comes from a value.
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <utility>
#include <unistd.h>

#include "core/document/map_file.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

MapValue FullMap() {
  MapValue map;
  map.SetSize(999, 999);
  map.SetXorWord(0x3C5A);
  for (int x = 0; x < 999; ++x) {
    for (int y = 0; y < 999; ++y) {
      MapCell& cell = map.Grid().At(x, y);
      cell.BackImage = static_cast<std::uint16_t>(1 + (x * 7 + y) % 500);
      cell.ExtraImage = static_cast<std::uint16_t>(y % 3);
      cell.MiddleImage = static_cast<std::uint16_t>(1 + (x + y * 3) % 600);
      cell.FrontImage = static_cast<std::uint16_t>(1 + (x ^ y) % 300);
      cell.ObjectLibrary = static_cast<std::uint8_t>(x % 3);
      cell.Light = static_cast<std::uint8_t>(y % 5);
    }
  }
  return map;
}

struct MapFileFixture {
  testing::TempDir dir;
  MapValue map = FullMap();
  std::filesystem::path mapPath = dir / "full.map";
  std::string bytes;
  MapFileFixture() {
    if (!WriteMapFile(map, mapPath)) std::abort();
    bytes = testing::ReadBytes(mapPath);
  }
};

MapFileFixture& SharedMapFile() {
  static MapFileFixture fixture;
  return fixture;
}

void SetBytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Into a MapDocument or a MapValue.
template <typename Target>
void BM_ReadMapFile(benchmark::State& state) {
  MapFileFixture& f = SharedMapFile();
  auto target = std::make_unique<Target>();
  for (auto _ : state) benchmark::DoNotOptimize(ReadMapFile(*target, f.mapPath, false));
  SetBytes(state, f.bytes.size());
}

// Open as the editor does it: a fresh value read, then loaded into the document in place of the
// map it held.
void BM_ReadMapFileAndLoadIt(benchmark::State& state) {
  MapFileFixture& f = SharedMapFile();
  auto doc = std::make_unique<MapDocument>();
  for (auto _ : state) {
    MapValue read;
    if (!ReadMapFile(read, f.mapPath, false)) std::abort();
    doc->LoadMap(std::move(read));
  }
  SetBytes(state, f.bytes.size());
}

void BM_PlainReadOfTheSameBytes(benchmark::State& state) {
  MapFileFixture& f = SharedMapFile();
  std::string buffer(f.bytes.size(), '\0');
  for (auto _ : state) {
    std::FILE* file = std::fopen(f.mapPath.c_str(), "rb");
    benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
    std::fclose(file);
  }
  SetBytes(state, f.bytes.size());
}

void BM_WriteMapFile(benchmark::State& state) {
  MapFileFixture& f = SharedMapFile();
  const auto target = f.dir / "written.map";
  for (auto _ : state) benchmark::DoNotOptimize(WriteMapFile(f.map, target));
  SetBytes(state, f.bytes.size());
}

// The same bytes written in one go; with fsync=1 flushed to the disk as a save must be.
void BM_PlainWriteOfTheSameBytes(benchmark::State& state) {
  MapFileFixture& f = SharedMapFile();
  const auto target = f.dir / "copied.map";
  const bool flush = state.range(0) != 0;
  for (auto _ : state) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, f.bytes.data(), f.bytes.size()));
    if (flush) ::fsync(fd);
    ::close(fd);
  }
  SetBytes(state, f.bytes.size());
}

// A copy of the whole grid: what every edit paid for its undo snapshot before edits kept only
// the cells they change (bench/history_bench.cpp).
void BM_PlainMemcpyOfTheGrid(benchmark::State& state) {
  MapFileFixture& f = SharedMapFile();
  auto target = std::make_unique<MapCell[]>(CellGrid::SlotCount);
  for (auto _ : state) {
    std::memcpy(target.get(), f.map.MapGrid().Data(), CellGrid::SlotCount * sizeof(MapCell));
    benchmark::ClobberMemory();
  }
  SetBytes(state, CellGrid::SlotCount * sizeof(MapCell));
}

// A copy of the full map's value over another one (the recovery copy, the overview's copy): the
// rows the maps use, beside the plain copy of the whole grid above.
void BM_CopyAFullMapValue(benchmark::State& state) {
  MapFileFixture& f = SharedMapFile();
  MapValue copy = f.map;
  for (auto _ : state) {
    copy = f.map;
    benchmark::ClobberMemory();
  }
  SetBytes(state, CellGrid::SlotCount * sizeof(MapCell));
}

// A 10 x 10 map read again and again by a document that held the full map first: a read clears
// only what the maps before it used, not the whole grid (15 MB).
template <typename Target>
void BM_ReadSmallMap(benchmark::State& state) {
  MapFileFixture& f = SharedMapFile();
  MapValue small;
  small.SetSize(10, 10);
  const auto path = f.dir / "small.map";
  if (!WriteMapFile(small, path)) std::abort();
  auto target = std::make_unique<Target>();
  if (!ReadMapFile(*target, f.mapPath, false)) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(ReadMapFile(*target, path, false));
}

BENCHMARK_TEMPLATE(BM_ReadMapFile, MapDocument)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadMapFile, MapValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMapFileAndLoadIt)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ReadSmallMap, MapDocument)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ReadSmallMap, MapValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainReadOfTheSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMapFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteOfTheSameBytes)->Arg(1)->Arg(0)->ArgName("fsync")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMemcpyOfTheGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAFullMapValue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
