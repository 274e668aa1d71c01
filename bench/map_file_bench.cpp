// Map file read/write, each beside the plain byte operation it wraps.
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "core/document/map_file.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

std::unique_ptr<MapDocument> FullMap() {
  auto doc = std::make_unique<MapDocument>();
  MapLoad load(*doc);
  load.SetSize(999, 999);
  load.SetXorWord(0x3C5A);
  for (int x = 0; x < 999; ++x) {
    for (int y = 0; y < 999; ++y) {
      MapCell& cell = load.Grid().At(x, y);
      cell.BackImage = static_cast<std::uint16_t>(1 + (x * 7 + y) % 500);
      cell.ExtraImage = static_cast<std::uint16_t>(y % 3);
      cell.MiddleImage = static_cast<std::uint16_t>(1 + (x + y * 3) % 600);
      cell.FrontImage = static_cast<std::uint16_t>(1 + (x ^ y) % 300);
      cell.ObjectLibrary = static_cast<std::uint8_t>(x % 3);
      cell.Light = static_cast<std::uint8_t>(y % 5);
    }
  }
  return doc;
}

struct MapFileFixture {
  testing::TempDir dir;
  std::unique_ptr<MapDocument> doc = FullMap();
  std::filesystem::path mapPath = dir / "full.map";
  std::string bytes;
  MapFileFixture() {
    if (!WriteMapFile(*doc, mapPath)) std::abort();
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

void BM_ReadMapFile(benchmark::State& state) {
  MapFileFixture& f = SharedMapFile();
  auto doc = std::make_unique<MapDocument>();
  for (auto _ : state) benchmark::DoNotOptimize(ReadMapFile(*doc, f.mapPath, false));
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
  for (auto _ : state) benchmark::DoNotOptimize(WriteMapFile(*f.doc, target));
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
    std::memcpy(target.get(), f.doc->MapGrid().Data(), CellGrid::SlotCount * sizeof(MapCell));
    benchmark::ClobberMemory();
  }
  SetBytes(state, CellGrid::SlotCount * sizeof(MapCell));
}

// A 10 x 10 map read again and again by a document that held the full map first: a read clears
// only what the maps before it used, not the whole grid (15 MB).
void BM_ReadSmallMap(benchmark::State& state) {
  MapFileFixture& f = SharedMapFile();
  auto small = std::make_unique<MapDocument>();
  small->NewMap(10, 10);
  const auto path = f.dir / "small.map";
  if (!WriteMapFile(*small, path)) std::abort();
  auto doc = std::make_unique<MapDocument>();
  if (!ReadMapFile(*doc, f.mapPath, false)) std::abort();
  for (auto _ : state) benchmark::DoNotOptimize(ReadMapFile(*doc, path, false));
}

BENCHMARK(BM_ReadMapFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSmallMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainReadOfTheSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMapFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWriteOfTheSameBytes)->Arg(1)->Arg(0)->ArgName("fsync")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMemcpyOfTheGrid)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarnwick
