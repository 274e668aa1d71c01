#pragma once

#include <filesystem>
#include <vector>

namespace tarnwick {

// Whether a folder holds the image libraries: at least the big-tile library "Tiles.qbl" or its
// index, their names matched without regard to case as the libraries are. A name there that
// cannot be used (a loop of links) counts, so that the library is named as unusable.
bool HoldsLibraries(const std::filesystem::path& folder);

struct StartWorkspace {
  std::filesystem::path Folder;
  bool HoldsLibraries = false;
};

// The first of `candidates` (empty ones skipped) that holds the libraries; else `fallback`,
// marked as holding none.
StartWorkspace ChooseStartWorkspace(const std::vector<std::filesystem::path>& candidates,
                                    const std::filesystem::path& fallback);

}  // namespace tarnwick
