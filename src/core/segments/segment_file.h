#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/document/map_value.h"
#include "core/segments/segment_names.h"
#include "core/util/result.h"

namespace tarnwick {

// Segment files (".sem"): a 52-byte header (width and height in cells as unsigned 16-bit
// numbers, written 40 and 40; a title length and the title "Quorvantelish"; zeros), then 40
// columns of 600 bytes, each 40 cells from top to bottom, every cell its 15-byte record stored
// as the grid holds it, unscrambled.
inline constexpr std::size_t SegmentHeaderSize = 52;
inline constexpr std::size_t SegmentColumnBytes = SegmentCells * sizeof(MapCell);
inline constexpr std::size_t SegmentFileSize = SegmentHeaderSize + SegmentCells * SegmentColumnBytes;

// The 40 x 40 cells of one segment.
struct SegmentBlock {
  std::array<MapCell, SegmentCells * SegmentCells> Cells{};  // column by column

  MapCell& At(int col, int row) { return Cells[static_cast<std::size_t>(col) * SegmentCells + row]; }
  const MapCell& At(int col, int row) const { return Cells[static_cast<std::size_t>(col) * SegmentCells + row]; }
};

// Reads segment bytes into `block`: a header width or height of 0 reads no cells, a width above
// 40 reads 40 columns, and cells the bytes do not reach stay empty. Fails, with `block` empty,
// only when the header is short.
Result ParseSegmentBytes(std::string_view bytes, SegmentBlock& block);

// The bytes of a segment file holding `block`.
std::string SegmentBytes(const SegmentBlock& block);

// The 40 x 40 cells of MapGrid from (x, y); cells outside the grid are empty.
void CutSegment(const MapValue& map, std::int32_t x, std::int32_t y, SegmentBlock& block);
// Writes `block` over the 40 x 40 cells of a grid being filled (a value's, or a document's under
// MapLoad) from (x, y); cells outside the grid are left out.
void PutSegment(CellGrid& grid, std::int32_t x, std::int32_t y, const SegmentBlock& block);

// Reads one segment file (its name matched whatever its letter case) over the 40 x 40 cells of
// a grid being loaded (MapLoad) from (x, y). A file that is missing, refused as SegmentFolder
// refuses it, cannot be read or has a short header fails and leaves the grid as it was.
Result LoadSegmentFile(CellGrid& grid, std::int32_t x, std::int32_t y, const std::filesystem::path& path);

// Writes the 40 x 40 cells of MapGrid from (x, y) into one segment file, through a temporary
// file that replaces the old one only once it is complete (an existing file whose name differs
// only in letter case is the one replaced). Refuses what SegmentFolder refuses; a failure leaves
// the old file intact.
Result SaveSegmentFile(const MapValue& map, std::int32_t x, std::int32_t y, const std::filesystem::path& path);

}  // namespace tarnwick
