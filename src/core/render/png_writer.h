#pragma once

#include <filesystem>
#include <string>

#include "core/pixels/surface.h"
#include "core/util/result.h"

namespace tarnwick {

// A PNG without a compression library: pixels go into deflate's "stored" blocks. A picture of
// at most 256 colours is written with a palette (one byte per pixel), others as 8-bit RGB.
std::string EncodePng(const Surface& surface);

// Writes it through a temporary file and a rename.
Result WritePngFile(const Surface& surface, const std::filesystem::path& path);

}  // namespace tarnwick
