/*
 * Stores copied cells and their flags in two parallel arrays, column after column, so that PutRows
 * can fill a run of rows as one block.
 */
#include "core/regions/cell_clip.h"

#include <algorithm>
#include <cstring>

namespace tarnwick {

CellClip::CellClip(std::int32_t width, std::int32_t height)
    : width_(width),
      height_(height),
      cells_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), MapCell{}),
      holds_(cells_.size(), 0) {}

void CellClip::Put(std::int32_t col, std::int32_t row, const MapCell& cell) { PutRows(col, row, row + 1, &cell); }

void CellClip::PutRows(std::int32_t col, std::int32_t first, std::int32_t end, const MapCell* cells) {
  if (first >= end) return;
  MapCell* to = &cells_[Index(col, first)];
  const auto count = static_cast<std::size_t>(end - first);
  std::memcpy(to, cells, count * sizeof(MapCell));
  // The trailer came along with the memcpy and must be cleared, because operator== compares raw
  // bytes.
  for (std::size_t i = 0; i < count; ++i) to[i].Trailer = 0;
  std::fill_n(&holds_[Index(col, first)], count, std::uint8_t{1});
}

// Equal width and height come first: they give both arrays the same length, which memcmp relies
// on.
bool CellClip::operator==(const CellClip& other) const {
  return width_ == other.width_ && height_ == other.height_ && holds_ == other.holds_ &&
         (cells_.empty() || std::memcmp(cells_.data(), other.cells_.data(), cells_.size() * sizeof(MapCell)) == 0);
}

}  // namespace tarnwick
