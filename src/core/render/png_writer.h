#pragma once

#include <filesystem>
#include <string>

#include "core/pixels/surface.h"
#include "core/util/file_access.h"
#include "core/util/result.h"

namespace tarnwick {

// A PNG deflated by zlib. A picture of at most 256 colours is written with a palette (one byte
// per pixel, rows unfiltered), others as 8-bit RGB with each row's filter chosen by the usual
// smallest-sum guess. Rows are deflated as they are made: no second copy of the picture.
std::string EncodePng(const Surface& surface);
// The same bytes, handed to `sink` a chunk at a time.
Result StreamPng(const Surface& surface, const ByteSink& sink);

// Writes it through a temporary file and a rename.
Result WritePngFile(const Surface& surface, const std::filesystem::path& path);

}  // namespace tarnwick
