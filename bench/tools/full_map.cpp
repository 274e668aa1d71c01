// Writes the demo workspace and "full.map", a 999 x 999 map with every layer filled, into DIR,
// for measuring whole commands on the heaviest map (bench/export_memory.sh).

#include <cstdio>
#include <memory>

#include "cli/demo_workspace.h"
#include "core/document/map_file.h"
#include "full_map.h"

int main(int argc, char** argv) {
  using namespace tarnwick;
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarnwick_full_map DIR\n");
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
  if (const Result written = WriteMapFileAt(*doc, dir / "full.map", 46372.25); !written) {
    std::fprintf(stderr, "tarnwick_full_map: %s\n", written.Reason().c_str());
    return 1;
  }
  return 0;
}
