#pragma once

#include <filesystem>
#include <string>

#include "core/render/surface.h"

namespace tarnwick {

// A standard Windows BMP of 24 bits per pixel (bottom-up rows padded to 4 bytes).
std::string EncodeBmp24(const Surface& surface);

// Writes it through a temporary file and a rename: a failure leaves an older file intact.
bool WriteBmpFile(const Surface& surface, const std::filesystem::path& path, std::string* reason = nullptr);

}  // namespace tarnwick
