#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/util/result.h"

namespace tarnwick {

// 256 colours 0x00RRGGBB; entry k is the colour of pixel value k.
using LibraryPalette = std::array<std::uint32_t, 256>;

// One 8-bit image to store. Pixels are palette indices, rows top-down, exactly Width per row
// (the writer stores them bottom-up, as the library format wants).
struct LibraryImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
  std::int16_t OffsetX = 0;
  std::int16_t OffsetY = 0;
};

// The 56-byte header is recognised by a zero where the 60-byte form keeps a non-zero value, so
// it needs palette entry 0 to be black with a zero reserved byte.
enum class LibraryHeaderForm : std::uint8_t { Short56, Long60 };

struct LibraryFiles {
  std::string Library;  // the QBL bytes
  std::string Index;    // the QBX bytes
};

// Builds both files. Throws std::invalid_argument for a short form whose palette entry 0 is not
// 0, or for an image whose pixel count does not match its size.
LibraryFiles BuildLibraryFiles(const LibraryPalette& palette, const std::vector<LibraryImage>& images,
                               LibraryHeaderForm form);

// Writes `qblPath` and its index beside it (the title + ".QBX"), each through a temporary file.
Result WriteLibrary(const std::filesystem::path& qblPath, const LibraryPalette& palette,
                    const std::vector<LibraryImage>& images, LibraryHeaderForm form);

}  // namespace tarnwick
