/*
 * Works out which image a palette cell shows or selects from the row, column and library size
 * alone, with no state. Sets lie back to back in the library, so an image number is the row times
 * the set size plus an offset within the set.
 */
#include "core/tools/tile_palette_rules.h"

#include <array>
#include <limits>

namespace tarnwick {

namespace {

constexpr std::int64_t PerSet(TileSetKind kind) {
  return kind == TileSetKind::Big ? BigTileSetSize : SmallTileSetSize;
}

// Offsets inside a set of the images the three palette columns show.
constexpr std::array<std::int64_t, SetPaletteColumns> BigColumnImages = {22, 0, 21};
// By the grouping in SmallTileGroup these are a west edge, a full tile and an east edge: (33 - 8)
// / 4 + 1 = 7 and (17 - 8) / 4 + 1 = 3.
constexpr std::array<std::int64_t, SetPaletteColumns> SmallColumnImages = {33, 0, 17};

std::int32_t ImageOrNone(std::int64_t image) {
  return image >= 0 && image <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(image) : -1;
}

}  // namespace

std::int32_t SetCountFor(TileSetKind kind, std::int32_t imageCount) {
  if (imageCount <= 0) return 0;
  const std::int64_t perSet = PerSet(kind);
  // Rounds up: 101 big tiles give (101 + 49) / 50 = 3 sets.
  return static_cast<std::int32_t>((std::int64_t{imageCount} + perSet - 1) / perSet);
}

std::int32_t SetPaletteImage(TileSetKind kind, std::int32_t row, std::int32_t column) {
  if (row < 0 || column < 0 || column >= SetPaletteColumns) return -1;
  const auto& offsets = kind == TileSetKind::Big ? BigColumnImages : SmallColumnImages;
  return ImageOrNone(PerSet(kind) * row + offsets[static_cast<std::size_t>(column)]);
}

std::int32_t SetPaletteCellImage(TileSetKind kind, std::int32_t row, std::int32_t column,
                                 std::int32_t setCount, std::int32_t imageCount) {
  const std::int32_t rowLimit = kind == TileSetKind::Big ? setCount : imageCount;
  if (row < 0 || row >= rowLimit) return -1;
  return SetPaletteImage(kind, row, column);
}

std::int32_t TileGridRowCount(std::int32_t imageCount) {
  const std::int32_t rows = imageCount / TilesPerRow;
  return rows < 1 ? 1 : rows;
}

std::int32_t SelectedTile(std::int32_t row, std::int32_t column, std::int32_t imageCount) {
  if (row < 0 || column < 0 || column >= TilesPerRow) return -1;
  const std::int64_t tile = std::int64_t{row} * TilesPerRow + column;
  // With 12 images, row 2 column 1 is tile 11, but column 2 would be 12 and gives -1.
  return tile < imageCount ? static_cast<std::int32_t>(tile) : -1;
}

}  // namespace tarnwick
