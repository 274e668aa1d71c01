/*
 * Keeps, for each band of 32 map rows, the cells that carry marks, read on first use. CellsChanged
 * and Clear only drop flags. Band does the reading, and KindsIn calls it before using a band's
 * or-ed kinds.
 */
#include "core/render/mark_index.h"

#include <algorithm>

#include "core/render/cell_pictures.h"

namespace tarnwick {

void MarkIndex::CellsChanged(const CellRect& cells) {
  if (cells.Empty() || cells.Bottom <= 0 || cells.Top >= Rows) return;
  const int first = std::max(cells.Top, 0) / BandRows;
  // Bottom is exclusive: Top 30 and Bottom 33 touch rows 30 to 32 and so drop bands 0 and 1.
  const int last = std::min(cells.Bottom - 1, Rows - 1) / BandRows;
  for (int band = first; band <= last; ++band) current_[static_cast<std::size_t>(band)] = false;
}

void MarkIndex::Clear() { current_.fill(false); }

const std::vector<MarkIndex::MarkedCell>& MarkIndex::Band(const MapDocument& doc, int band) {
  const auto at = static_cast<std::size_t>(band);
  std::vector<MarkedCell>& cells = bands_[at];
  if (current_[at]) return cells;
  cells.clear();
  const int top = band * BandRows;
  const int rows = std::min(BandRows, Rows - top);
  // Column by column, along the grid's layout; then into the order the marks are drawn in.
  for (int col = 0; col < Rows; ++col) {
    const MapCell* column = doc.MapGrid().Column(col) + top;
    for (int r = 0; r < rows; ++r)
      if (const std::int32_t marks = MarksOf(column[r]); marks != 0) cells.push_back({col, top + r, marks});
  }
  // ForEach stops at the first row past its range, so rows must ascend; being stable, the sort
  // keeps columns ascending within a row.
  std::stable_sort(cells.begin(), cells.end(),
                   [](const MarkedCell& a, const MarkedCell& b) { return a.Row < b.Row; });
  std::int32_t kinds = 0;
  for (const MarkedCell& cell : cells) kinds |= cell.Marks;
  kinds_[at] = kinds;
  current_[at] = true;
  return cells;
}

std::int32_t MarkIndex::KindsIn(const MapDocument& doc, const CellRange& range) {
  std::int32_t kinds = 0;
  if (range.Empty()) return kinds;
  for (std::int64_t band = range.FirstRow / BandRows; band <= range.LastRow / BandRows && band < BandCount; ++band) {
    Band(doc, static_cast<int>(band));
    // Kinds are kept per band, so those of its rows outside the range are included too.
    kinds |= kinds_[static_cast<std::size_t>(band)];
  }
  return kinds;
}

}  // namespace tarnwick
