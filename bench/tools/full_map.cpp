// Writes the demo workspace and "full.map", a 999 x 999 map with every layer filled, into DIR,
// for measuring whole commands on the heaviest map (bench/export_memory.sh). With --sides, also
// "full-ours.map" and "full-theirs.map", two edits of it to compare and merge
// (bench/compare_speed.sh).

#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/demo_workspace.h"
#include "core/document/map_file.h"
#include "full_map.h"
#include "full_map_sides.h"

namespace {

bool Write(const tarnwick::MapValue& map, const std::filesystem::path& path) {
  if (const tarnwick::Result written = tarnwick::WriteMapFileAt(map, path, 46372.25); !written) {
    std::fprintf(stderr, "tarnwick_full_map: %s\n", written.Reason().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tarnwick;
  const bool sides = argc == 3 && std::strcmp(argv[2], "--sides") == 0;
  if (argc != 2 && !sides) {
    std::fprintf(stderr, "usage: tarnwick_full_map DIR [--sides]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  if (const Result written = cli::WriteDemoWorkspace(dir); !written) {
    std::fprintf(stderr, "tarnwick_full_map: %s\n", written.Reason().c_str());
    return 1;
  }
  ImageLibraries libraries;
  libraries.OpenAll(dir);
  auto doc = std::make_unique<MapDocument>();
  bench::FillWholeMap(*doc, libraries);
  if (!Write(doc->Map(), dir / "full.map")) return 1;
  if (!sides) return 0;
  const std::pair<bench::FullMapSide, const char*> versions[] = {{bench::FullMapSide::Ours, "full-ours.map"},
                                                                   {bench::FullMapSide::Theirs, "full-theirs.map"}};
  for (const auto& [side, name] : versions) {
    MapValue edited;
    if (!ReadMapFile(edited, dir / "full.map", false)) return 1;
    bench::EditFullMap(edited, side);
    if (!Write(edited, dir / name)) return 1;
  }
  return 0;
}
