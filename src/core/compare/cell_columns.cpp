#include "core/compare/cell_columns.h"

#include <algorithm>
#include <cstring>

#include "core/document/map_document.h"
#include "core/segments/segment_file.h"

namespace tarnwick {

namespace {

// As long as the grid's columns, for the columns beyond a map.
const std::array<MapCell, CellGrid::Size> EmptyColumn{};

}  // namespace

CellColumns CellColumns::Of(const MapDocument& doc) {
  return {doc.MapGrid().Data(), CellGrid::Size, std::clamp(doc.MapWidth(), 0, MapDocument::MaxMapSize),
          std::clamp(doc.MapHeight(), 0, MapDocument::MaxMapSize)};
}

CellColumns CellColumns::Of(const SegmentBlock& block) {
  return {block.Cells.data(), SegmentCells, SegmentCells, SegmentCells};
}

const MapCell& CellColumns::Empty() { return EmptyColumn[0]; }

const MapCell& CellColumns::CellAt(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return Empty();
  return Column(x)[y];
}

CellColumns::Rows CellColumns::RowsOf(std::int32_t x, std::int32_t rows) const {
  if (x >= Width) return {EmptyColumn.data(), rows};
  return {Column(x), std::min(Height, rows)};
}

bool SameCells(const MapCell* a, const MapCell* b, std::int32_t count) {
  return count <= 0 || std::memcmp(a, b, static_cast<std::size_t>(count) * sizeof(MapCell)) == 0;
}

}  // namespace tarnwick
