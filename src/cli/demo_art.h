#pragma once

#include <cstdint>
#include <vector>

#include "core/imagelib/library_writer.h"

namespace tarnwick::cli {

// The pictures of the demo workspace, drawn in code: one 256-colour palette shared by every
// library (index 0 is black, the transparent colour), procedural textures that repeat with the
// size of a tile so that any two pieces join without a seam.

LibraryPalette DemoPalette();

// Big-tile sets, 50 pieces of 96 x 64 each, in the order of "Tiles.qbl".
enum class TerrainKind : std::uint8_t { Grass, Sand, Water, Stone, Dirt, Snow };
inline constexpr int DemoBigTileSetCount = 6;
std::vector<LibraryImage> DemoBigTiles();

// Small-tile sets, 60 pieces of 48 x 32 each; 57, 58 and 59 are the marker images.
inline constexpr int DemoSmallTileSetCount = 4;
std::vector<LibraryImage> DemoSmallTiles();

// The object libraries: nature, rocks and walls, buildings.
std::vector<LibraryImage> DemoNatureObjects();
std::vector<LibraryImage> DemoStoneObjects();
std::vector<LibraryImage> DemoBuildingObjects();

// Image numbers within the object libraries, for the map and the object sets.
namespace nature {
inline constexpr int BigTree = 0, MidTree = 1, Pine = 2, TallPine = 3, Bush = 4, FlowerBush = 5, SnowPine = 6,
                     Flowers = 7, Reeds = 8, Stump = 9;
}
namespace stone {
inline constexpr int SmallRock = 0, Rock = 1, Boulder = 2, Wall = 3, Pillar = 4, Fence = 5, FencePost = 6, Well = 7,
                     Barrels = 8, Lamp = 9;
}
namespace building {
inline constexpr int Cottage = 0, Hall = 1, Tower = 2, DoorClosed = 3, DoorOpen = 4, Stall = 5, Gate = 6;
}

}  // namespace tarnwick::cli
