#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/util/result.h"

namespace tarnwick {

// The path itself when it exists; otherwise an entry of its folder whose name matches it
// without regard to ASCII case; otherwise the path unchanged. Names the system builds itself
// ("Tiles.QBX", "Tile.Atr") must still be found on file systems that tell case apart.
std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& path);

// Writes `bytes` to a temporary file beside `target`, flushes it to the disk and renames it
// over `target`. On any failure the temporary file is removed, `target` is left as it was, and
// the result says why.
Result WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Reads a whole file into `bytes`.
Result ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace tarnwick
