/*
 * Finds the folder to start from by looking for the big-tile library or its index in each
 * candidate in turn, stopping at the first match.
 */
#include "ui/app/workspace_folder.h"

#include <system_error>

#include "core/util/file_access.h"

namespace tarnwick {

bool HoldsLibraries(const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  for (const char* name : {"Tiles.qbl", "Tiles.QBX"}) {
    std::error_code error;
    // With the error code, a file that can't be examined counts as no match instead of throwing.
    if (std::filesystem::is_regular_file(ResolveCaseInsensitive(folder / name), error)) return true;
  }
  return false;
}

StartWorkspace ChooseStartWorkspace(const std::vector<std::filesystem::path>& candidates,
                                    const std::filesystem::path& fallback) {
  for (const std::filesystem::path& folder : candidates)
    if (HoldsLibraries(folder)) return {folder, true};
  return {fallback, false};
}

}  // namespace tarnwick
