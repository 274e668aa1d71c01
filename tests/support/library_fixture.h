#pragma once

// Small image libraries made in code for the tests: a palette, a few 8-bit images, both
// header forms, written with the project's own library writer.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/imagelib/library_writer.h"
#include "support/temp_dir.h"

namespace tarnwick::testing {

// Colours of the fixture palette, as 0x00RRGGBB. Index 0 and index 7 are both pure black, so a
// test can tell the colour key from the palette index.
inline constexpr std::uint8_t FixBlack = 0;
inline constexpr std::uint8_t FixRed = 1;
inline constexpr std::uint8_t FixGreen = 2;
inline constexpr std::uint8_t FixBlue = 3;
inline constexpr std::uint8_t FixYellow = 4;
inline constexpr std::uint8_t FixGrey = 5;
inline constexpr std::uint8_t FixNearBlack = 6;  // (0, 0, 1): not transparent
inline constexpr std::uint8_t FixOtherBlack = 7;

inline LibraryPalette FixturePalette() {
  LibraryPalette palette{};
  palette[FixRed] = 0xFF0000;
  palette[FixGreen] = 0x00FF00;
  palette[FixBlue] = 0x0000FF;
  palette[FixYellow] = 0xFFFF00;
  palette[FixGrey] = 0x808080;
  palette[FixNearBlack] = 0x000001;
  palette[FixOtherBlack] = 0x000000;
  for (int k = 8; k < 256; ++k) palette[static_cast<std::size_t>(k)] = static_cast<std::uint32_t>(k * 0x010101);
  return palette;
}

// The pixel a fixture palette index decodes to.
inline std::uint32_t FixtureColour(std::uint8_t index) { return 0xFF000000u | FixturePalette()[index]; }

// An image of one colour.
inline LibraryImage SolidImage(int width, int height, std::uint8_t index) {
  return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, index)};
}

// An image whose pixel (x, y) is index (x + y * width) % 200 + 8: every position is told apart.
inline LibraryImage PatternImage(int width, int height) {
  LibraryImage image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.Pixels.push_back(static_cast<std::uint8_t>((x + y * width) % 200 + 8));
  return image;
}

inline void WriteFixtureLibrary(const std::filesystem::path& qbl, const std::vector<LibraryImage>& images,
                                LibraryHeaderForm form = LibraryHeaderForm::Long60) {
  const Result written = WriteLibrary(qbl, FixturePalette(), images, form);
  ASSERT_TRUE(written) << written.Reason();
}

inline void PutInt32At(std::string& bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A library file of `size` bytes that claims `count` images, the first `width` x `height`. It is
// mostly a hole: the header, the palette and one image header are written, the rest reads as
// zeros without taking disk space.
inline void WriteSparseLibrary(const std::filesystem::path& qbl, std::int64_t size, std::uint32_t count,
                               std::uint16_t width, std::uint16_t height) {
  LibraryFiles files = BuildLibraryFiles(FixturePalette(), {SolidImage(1, 1, FixRed)}, LibraryHeaderForm::Long60);
  PutInt32At(files.Library, 44, count);
  PutInt32At(files.Library, 1084, width | static_cast<std::uint32_t>(height) << 16);
  WriteBytes(qbl, files.Library);
  std::filesystem::resize_file(qbl, static_cast<std::uintmax_t>(size));
  WriteBytes(qbl.parent_path() / (qbl.stem().string() + ".QBX"), files.Index);
}

// Libraries for comparing ways of drawing the map: big tiles of uneven sizes; keyed small tiles
// with black in them (57..59 are the marks); objects far taller and wider than a cell, the last
// one `lastObjectWidth` wide, so that cells well away from a place still reach into it.
inline void WriteRepaintLibraries(const std::filesystem::path& dir, int lastObjectWidth) {
  std::vector<LibraryImage> tiles;
  for (int i = 0; i < 12; ++i) tiles.push_back(PatternImage(91 + i % 7, 61 + i % 5));
  WriteFixtureLibrary(dir / "Tiles.qbl", tiles);
  std::vector<LibraryImage> smallTiles;
  for (int i = 0; i < 60; ++i) {
    LibraryImage image = PatternImage(47 + i % 3, 31 + i % 4);
    for (std::size_t p = static_cast<std::size_t>(i) % 5; p < image.Pixels.size(); p += 5) image.Pixels[p] = FixBlack;
    smallTiles.push_back(image);
  }
  WriteFixtureLibrary(dir / "SmTiles.Qbl", smallTiles, LibraryHeaderForm::Short56);
  WriteFixtureLibrary(dir / "Objects.qbl", {PatternImage(48, 96), PatternImage(150, 40), PatternImage(30, 700),
                                            SolidImage(48, 32, FixBlack), PatternImage(lastObjectWidth, 260)});
}

}  // namespace tarnwick::testing
