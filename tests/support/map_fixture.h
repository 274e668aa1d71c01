#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "core/document/map_document.h"
#include "core/document/map_file.h"

namespace tarnwick::testing {

// A map file of the given size with one marked cell, (1, 1), written with the core writer.
inline void WriteMarkedMap(const std::filesystem::path& path, int width, int height, std::uint16_t backImage = 7) {
  auto doc = std::make_unique<MapDocument>();
  doc->MapWidth = width;
  doc->MapHeight = height;
  doc->MapGrid.At(1, 1).BackImage = backImage;
  const Result written = WriteMapFile(*doc, path);
  ASSERT_TRUE(written) << written.Reason();
}

}  // namespace tarnwick::testing
