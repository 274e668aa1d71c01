// `plan info --json` of square plans in a folder of a few thousand segment files: most names are
// absent, so each lookup of a missing segment is what this measures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "core/segments/plan_file.h"
#include "core/segments/segment_file.h"
#include "core/segments/segment_names.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

constexpr int SegmentFilesInFolder = 3000;

// One folder per plan size: the plan file and the first SegmentFilesInFolder segments, row by row.
struct PlanFolder {
  testing::TempDir dir;
  std::string planPath = (dir / "big.mp").string();

  explicit PlanFolder(int side) {
    if (!WritePlanFile(planPath, {"P", side, side})) std::abort();
    const std::string bytes = SegmentBytes(SegmentBlock{});
    for (int k = 0; k < SegmentFilesInFolder; ++k) testing::WriteBytes(dir / SegmentFileName("P", k % side, k / side), bytes);
  }
};

PlanFolder& FolderFor(int side) {
  static std::map<int, std::unique_ptr<PlanFolder>> folders;
  auto& folder = folders[side];
  if (!folder) folder = std::make_unique<PlanFolder>(side);
  return *folder;
}

void BM_PlanInfoJson(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  PlanFolder& folder = FolderFor(side);
  std::size_t printed = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    if (cli::RunCli({"plan", "info", folder.planPath, "--json"}, out, err) != cli::ExitOk) std::abort();
    printed = out.str().size();
  }
  state.counters["segments"] = static_cast<double>(side) * side;
  state.counters["json_bytes"] = static_cast<double>(printed);
}
BENCHMARK(BM_PlanInfoJson)->Arg(60)->Arg(150)->Arg(300)->Arg(900)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace tarnwick
