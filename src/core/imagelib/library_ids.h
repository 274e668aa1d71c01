#pragma once

namespace tarnwick {

// The twenty image libraries of the editor, by number: big tiles, small tiles (with the marker
// images 57, 58, 59), then the eighteen object libraries.
inline constexpr int LibraryTiles = 0;
inline constexpr int LibrarySmTiles = 1;
inline constexpr int LibraryCount = 20;
constexpr int ObjectLibraryId(int objectLibrary) { return 2 + objectLibrary; }

}  // namespace tarnwick
