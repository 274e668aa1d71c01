// Segment files (".sem"): a segment that reads, written back and read again, has the same
// cells; putting it anywhere on the map, even across its far edges, and cutting it out again
// gives back the cells that lie on the map. The reader diff and merge use takes what the
// editor's reader takes, with the same cells, the header's size and a body no longer than it.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "core/compare/compared_file.h"
#include "core/document/map_value.h"
#include "core/segments/segment_file.h"

namespace {

using tarnwick::SegmentBlock;

bool SameCell(const tarnwick::MapCell& a, const tarnwick::MapCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto map = std::make_unique<tarnwick::MapValue>();
  static const auto block = std::make_unique<SegmentBlock>();
  static const auto again = std::make_unique<SegmentBlock>();
  static const auto compared = std::make_unique<SegmentBlock>();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  tarnwick::HeaderFacts header;
  tarnwick::MapBodyExtent extent;
  const bool comparable = tarnwick::ParseSegmentToCompare(bytes, *compared, header, extent).Ok();
  const bool readable = tarnwick::ParseSegmentBytes(bytes, *block).Ok();
  if (comparable != readable) std::abort();
  if (!readable) return 0;
  if (extent.ReadBytes > extent.ExpectedBytes) std::abort();
  if (header.Width != (data[0] | data[1] << 8) || header.Height != (data[2] | data[3] << 8)) std::abort();
  if (std::memcmp(block->Cells.data(), compared->Cells.data(), sizeof block->Cells) != 0) std::abort();

  const std::string written = tarnwick::SegmentBytes(*block);
  if (written.size() != tarnwick::SegmentFileSize) std::abort();
  if (!tarnwick::ParseSegmentBytes(written, *again).Ok()) std::abort();
  if (std::memcmp(block->Cells.data(), again->Cells.data(), sizeof block->Cells) != 0) std::abort();

  // A place from the input's first bytes: anywhere from a little before the grid to past it.
  const int span = tarnwick::CellGrid::Size + 2 * tarnwick::SegmentCells;
  const int x = size > 1 ? (data[0] | data[1] << 8) % span - tarnwick::SegmentCells : 0;
  const int y = size > 3 ? (data[2] | data[3] << 8) % span - tarnwick::SegmentCells : 0;
  map->Grid().Clear();
  tarnwick::PutSegment(map->Grid(), x, y, *block);
  tarnwick::CutSegment(*map, x, y, *again);
  for (int col = 0; col < tarnwick::SegmentCells; ++col)
    for (int row = 0; row < tarnwick::SegmentCells; ++row) {
      const bool onMap = x + col >= 0 && x + col < tarnwick::CellGrid::Size && y + row >= 0 &&
                         y + row < tarnwick::CellGrid::Size;
      if (!SameCell(again->At(col, row), onMap ? block->At(col, row) : tarnwick::MapCell{})) std::abort();
    }
  return 0;
}
