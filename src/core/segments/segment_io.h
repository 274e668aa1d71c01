#pragma once

#include <cstddef>
#include <string>

#include "core/util/file_access.h"
#include "core/util/result.h"

namespace tarnwick {

// Reads at most `maxBytes` from the start of an open file into `bytes`; plan and segment files
// have a fixed size, so a large file handed over by mistake is not read whole.
Result ReadFileStart(const UniqueFd& file, std::size_t maxBytes, std::string& bytes);

}  // namespace tarnwick
