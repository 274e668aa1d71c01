#include "ui/models/workspace_folder.h"

#include <cerrno>
#include <system_error>

#include "core/util/file_access.h"

namespace tarnwick {

bool HoldsLibraries(const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  for (const char* name : {"Tiles.qbl", "Tiles.QBX"}) {
    const std::filesystem::path path = ResolveCaseInsensitive(folder / name);
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::regular) return true;
    // A file there that cannot be used (a loop of links, one that cannot be looked at) is this
    // folder's library all the same: opening it names what is wrong.
    if (error && error.value() != ENOENT && error.value() != ENOTDIR) return true;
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
