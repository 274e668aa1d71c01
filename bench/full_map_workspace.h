#pragma once

// The demo workspace and a 999 x 999 map with every layer filled, made once for a whole run of
// the benchmarks that share it.

#include <cstdlib>
#include <memory>

#include "cli/demo_workspace.h"
#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "full_map.h"
#include "support/temp_dir.h"

namespace tarnwick::bench {

struct FullMapWorkspace {
  FullMapWorkspace() {
    if (!cli::WriteDemoWorkspace(dir.Path())) std::abort();
    libraries.OpenAll(dir.Path());
    FillWholeMap(*doc, libraries);
  }

  testing::TempDir dir;
  ImageLibraries libraries;
  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
};

inline FullMapWorkspace& SharedFullMap() {
  static FullMapWorkspace workspace;
  return workspace;
}

}  // namespace tarnwick::bench
