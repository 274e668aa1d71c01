#pragma once

// Libraries and a map on which every layer of the view shows: big tiles where no small tile
// covers them and through the black of the small tiles, small tiles around sparse objects, marks
// as rings over everything, lights, doors and animated cells. So each View switch, flipped
// alone, changes many pixels at every zoom, and a drawing path that ignores one is seen.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/document/map_cell.h"
#include "support/library_fixture.h"
#include "support/map_fixture.h"

namespace tarnwick::testing {

// Pattern pixels shifted by `seed`, with every `blackEvery`th pixel black (0: none).
inline LibraryImage SeededImage(int width, int height, int seed, int blackEvery) {
  LibraryImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool black = blackEvery > 0 && (x * 7 + y * 3 + seed) % blackEvery == 0;
      image.Pixels.push_back(black ? FixBlack : static_cast<std::uint8_t>((x + y * width + seed * 37) % 200 + 8));
    }
  }
  return image;
}

// A cell-sized ring of one colour around black, as the marks are drawn.
inline LibraryImage RingImage(std::uint8_t colour) {
  LibraryImage image = SolidImage(48, 32, colour);
  for (int y = 6; y < 26; ++y)
    for (int x = 6; x < 42; ++x) image.Pixels[static_cast<std::size_t>(y * 48 + x)] = FixBlack;
  return image;
}

// Sizes of whole cells and of others, so that both rules for a picture's sides are drawn.
inline void WriteVisibleLayerLibraries(const std::filesystem::path& dir) {
  WriteFixtureLibrary(dir / "Tiles.qbl", {SeededImage(96, 64, 0, 0), SeededImage(96, 64, 1, 0),
                                          SeededImage(90, 60, 2, 0), SeededImage(100, 70, 3, 0)});
  std::vector<LibraryImage> smallTiles;
  for (int i = 0; i < MarkLight; ++i)
    smallTiles.push_back(i % 3 == 2 ? SeededImage(44, 30, i, 4) : SeededImage(48, 32, i, 4));
  smallTiles.push_back(RingImage(FixYellow));  // 57: a light
  smallTiles.push_back(RingImage(FixGreen));   // 58: ExtraImage
  smallTiles.push_back(RingImage(FixBlue));    // 59: FrontMark
  WriteFixtureLibrary(dir / "SmTiles.Qbl", smallTiles, LibraryHeaderForm::Short56);
  WriteFixtureLibrary(dir / "Objects.qbl", {SeededImage(48, 96, 5, 5), SeededImage(30, 40, 6, 0),
                                            SeededImage(150, 40, 7, 5), SeededImage(7, 9, 8, 0),
                                            SeededImage(96, 32, 9, 5)});
}

// Fills the map's width x height cells and two columns and rows past them (which the view also
// draws where their pictures reach into the map).
inline void FillVisibleLayers(MapSetup& map, int width, int height) {
  map.Size(width, height);
  for (int x = 0; x < width + 2; ++x) {
    for (int y = 0; y < height + 2; ++y) {
      MapCell& cell = map(x, y);
      cell = MapCell{};
      // Odd cells hold big tiles too, which are never drawn.
      cell.BackImage = static_cast<std::uint16_t>(1 + (x / 2 + y / 2 + x % 2) % 4);
      if ((x + 3 * y) % 17 == 0) cell.BackImage = static_cast<std::uint16_t>(cell.BackImage | BackMark);
      if ((x + y) % 3 != 0) cell.MiddleImage = static_cast<std::uint16_t>(1 + (x * 5 + y * 3) % MarkLight);
      if ((x * 3 + y) % 5 == 0) cell.FrontImage = static_cast<std::uint16_t>(1 + (x + y) % 5);
      cell.ExtraImage = static_cast<std::uint16_t>((x + 2 * y) % 7 == 0);
      if ((x + y) % 6 == 0) cell.FrontImage = static_cast<std::uint16_t>(cell.FrontImage | FrontMark);
      if ((x * 5 + y) % 11 == 0) cell.AniFrame = 3;
      cell.Light = static_cast<std::uint8_t>((x + y * 3) % 8 == 0);
      if ((x * 2 + y) % 9 == 0) {
        cell.DoorIndex = static_cast<std::uint8_t>(1 + (x + y) % 5 + (x % 2 != 0 ? DoorCore : 0));
        cell.DoorOffset = static_cast<std::uint8_t>(y % 4);
      }
    }
  }
}

}  // namespace tarnwick::testing
