#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "core/util/result.h"

namespace tarnwick {

// Reads at most `maxBytes` from the start of a regular file into `bytes`; plan and segment
// files have a fixed size, so a large file handed over by mistake is not read whole. Fails
// when the file is missing, cannot be opened or is not a regular file (a folder, a device).
Result ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes, std::string& bytes);

}  // namespace tarnwick
