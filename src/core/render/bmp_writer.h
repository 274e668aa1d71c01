#pragma once

#include <filesystem>
#include <string>

#include "core/pixels/surface.h"
#include "core/util/file_access.h"
#include "core/util/result.h"

namespace tarnwick {

// A standard Windows BMP of 24 bits per pixel (bottom-up rows padded to 4 bytes).
std::string EncodeBmp24(const Surface& surface);
// The same bytes, handed to `sink` a band of rows at a time.
Result StreamBmp24(const Surface& surface, const ByteSink& sink);

// Writes it through a temporary file and a rename: a failure leaves an older file intact. A FIFO
// or a device as the target is refused, or written straight through, as `special` says.
Result WriteBmpFile(const Surface& surface, const std::filesystem::path& path,
                    SpecialTarget special = SpecialTarget::Refuse);

}  // namespace tarnwick
