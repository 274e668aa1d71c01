#pragma once

#include <cstdint>

#include "core/util/map_units.h"

namespace tarnwick {

// Which images the tile palettes show and what a cell of them chooses. Every answer of -1 means
// "nothing"; arithmetic is done in 64 bits so that no library size can overflow it.

inline constexpr int TilesPerRow = 5;
inline constexpr int SetPaletteColumns = 3;

enum class TileSetKind { Big, Small };

// Sets a library holds, the last one possibly partial: (ImageCount + 49) div 50 or
// (ImageCount + 59) div 60; 0 for an empty library.
std::int32_t SetCountFor(TileSetKind kind, std::int32_t imageCount);

// The image a set palette draws in `column` of `row`: big 50r + 22, 50r, 50r + 21; small
// 60r + 33, 60r, 60r + 17. -1 for a negative row, a column outside 0..2 or a number past 32 bits.
std::int32_t SetPaletteImage(TileSetKind kind, std::int32_t row, std::int32_t column);

// The image a set palette cell draws, after the palette's own row test: the big-tile palette
// draws rows below `setCount`; the small-tile palette tests the row against `imageCount`.
std::int32_t SetPaletteCellImage(TileSetKind kind, std::int32_t row, std::int32_t column,
                                 std::int32_t setCount, std::int32_t imageCount);

// "Tiles": ImageCount div 5 rows, at least 1; a last partial row is not shown.
std::int32_t TileGridRowCount(std::int32_t imageCount);

// "Tiles": row * 5 + column when that image exists, else -1.
std::int32_t SelectedTile(std::int32_t row, std::int32_t column, std::int32_t imageCount);

}  // namespace tarnwick
