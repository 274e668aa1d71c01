/*
 * Lets a map's grid and a segment block be read through one view of cells, and tells two cells
 * apart. Reads outside the view's extent land in one shared column of empty cells, so nothing is
 * copied or allocated. Comparison works on raw bytes: equal bytes settle a cell at once, and
 * differing bytes are turned into candidate layers through a table built on first use.
 */
#include "core/compare/cell_columns.h"

#include <algorithm>
#include <cstring>

#include "core/document/map_value.h"
#include "core/segments/segment_file.h"

namespace tarnwick {

namespace {

// As long as the grid's columns, for the columns beyond a map.
const std::array<MapCell, CellGrid::Size> EmptyColumn{};

// The bytes (bit i for byte i) each layer is made of, found by asking LayerValue which layer a
// change of each bit reaches, so that they follow the layers' own definition.
std::array<std::uint16_t, CellLayerCount> LayerBytes() {
  std::array<std::uint16_t, CellLayerCount> bytes{};
  const MapCell empty{};
  // Each byte gets one bit of a 16-bit mask, so MapCell must not grow beyond 16 bytes.
  for (std::size_t byte = 0; byte < sizeof(MapCell); ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      MapCell probe{};
      reinterpret_cast<unsigned char*>(&probe)[byte] = static_cast<unsigned char>(1u << bit);
      for (const CellLayer layer : AllCellLayers)
        if (LayerValue(probe, layer) != LayerValue(empty, layer))
          bytes[static_cast<std::size_t>(layer)] |= static_cast<std::uint16_t>(1u << byte);
    }
  }
  return bytes;
}

}  // namespace

// The answer can name too many layers: a byte shared by two layers reports both, even if only one
// changed.
CellLayerSet LayersInDifferingBytes(const MapCell& a, const MapCell& b) {
  static const std::array<std::uint16_t, CellLayerCount> layerBytes = LayerBytes();
  const auto* bytesA = reinterpret_cast<const unsigned char*>(&a);
  const auto* bytesB = reinterpret_cast<const unsigned char*>(&b);
  unsigned differing = 0;
  for (std::size_t byte = 0; byte < sizeof(MapCell); ++byte)
    if (bytesA[byte] != bytesB[byte]) differing |= 1u << byte;
  CellLayerSet layers;
  for (const CellLayer layer : AllCellLayers)
    if ((layerBytes[static_cast<std::size_t>(layer)] & differing) != 0) layers = layers.With(layer);
  return layers;
}

// The view borrows the map's storage and must not outlive it.
CellColumns CellColumns::Of(const MapValue& map) {
  return {map.MapGrid().Data(), CellGrid::Size, std::clamp(map.MapWidth(), 0, MapValue::MaxMapSize),
          std::clamp(map.MapHeight(), 0, MapValue::MaxMapSize)};
}

CellColumns CellColumns::Of(const SegmentBlock& block) {
  return {block.Cells.data(), SegmentCells, SegmentCells, SegmentCells};
}

const MapCell& CellColumns::Empty() { return EmptyColumn[0]; }

const MapCell& CellColumns::CellAt(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= Width || y >= Height) return Empty();
  return Column(x)[y];
}

// Needs x >= 0, and rows no larger than CellGrid::Size, the length of the empty column. With
// Height 30 and 50 rows asked for, Held is 30 and At(30) is empty.
CellColumns::Rows CellColumns::RowsOf(std::int32_t x, std::int32_t rows) const {
  if (x >= Width) return {EmptyColumn.data(), rows};
  return {Column(x), std::min(Height, rows)};
}

bool SameCells(const MapCell* a, const MapCell* b, std::int32_t count) {
  return count <= 0 || std::memcmp(a, b, static_cast<std::size_t>(count) * sizeof(MapCell)) == 0;
}

}  // namespace tarnwick
