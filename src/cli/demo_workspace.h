#pragma once

#include <filesystem>
#include <string>

#include "core/util/result.h"

namespace tarnwick {
class MapDocument;
}

namespace tarnwick::cli {

// The demo map's size in cells.
inline constexpr int DemoMapWidth = 120;
inline constexpr int DemoMapHeight = 90;

// Writes the demo workspace into `dir` (created when missing): "Tiles.qbl", "SmTiles.Qbl",
// "Objects.qbl", "Objects2.qbl", "Objects3.qbl" with their ".QBX" indexes, "quorv.set",
// "Tile.Atr" and "demo.map".
Result WriteDemoWorkspace(const std::filesystem::path& dir);

// Paints the demo map into `doc` (sized DemoMapWidth x DemoMapHeight, grids cleared first).
void PaintDemoMap(MapDocument& doc);

// The text of "quorv.set": a few object sets in the current numbering, CR LF line ends.
std::string DemoObjectSetText();

}  // namespace tarnwick::cli
