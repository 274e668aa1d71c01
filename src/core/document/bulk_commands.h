#pragma once

#include <cstdint>
#include <string_view>

namespace tarnwick {

class MapDocument;

// A map size as the size dialog reads it: not a number gives 1, negative gives 1, 0 stays,
// above 999 gives 999 (larger maps do not fit the grid).
std::int32_t ClampMapSize(std::int32_t size);
std::int32_t MapSizeFromText(std::string_view text);

// Sets the map size (clamped as above) without touching any cell, so growing back restores
// what shrinking hid. No history step; the map stays modified until saved. Returns whether the
// size changed.
bool ResizeMap(MapDocument& doc, std::int32_t width, std::int32_t height);

// Shifts whole cells of the area 0..999 by dx columns and dy rows (positive: right / down), as
// the step "Map Scroll". Content leaving the area is lost; column and row 999 are never a
// source. Returns whether any cell changed (and so a step was made).
bool MapScroll(MapDocument& doc, std::int32_t dx, std::int32_t dy);

// Moves every object of image index n (in any object library) d rows down, 0 <= d <= 9, in
// columns and rows 0..990, as the step "Cell Move"; the object's library goes with it and
// FrontMark stays in place. Nothing happens for n < 0 or d outside 0..9.
bool CellMoveMove(MapDocument& doc, std::int32_t n, std::int32_t d);

// Removes every object of image index n in the area 0..999, keeping FrontMark ("Cell Move").
// Both answer whether a cell changed.
bool CellMoveRemove(MapDocument& doc, std::int32_t n);

}  // namespace tarnwick
