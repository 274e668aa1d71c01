#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/document/cell_grid.h"
#include "core/document/cell_layers.h"
#include "core/document/map_cell.h"

namespace tarnwick {

class MapValue;
struct SegmentBlock;

// The cells of a map as diff and merge read them: Width columns of Height cells, each column
// contiguous and the next one Stride cells further on. Cells outside Width x Height are empty,
// whatever the storage holds there: a map's grid keeps cells beyond its size.
struct CellColumns {
  const MapCell* First = nullptr;
  std::size_t Stride = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;

  // The map's size, cut to 0..999.
  static CellColumns Of(const MapValue& map);
  // 40 x 40 cells.
  static CellColumns Of(const SegmentBlock& block);

  // Unchecked: 0 <= x < Width.
  const MapCell* Column(std::int32_t x) const { return First + static_cast<std::size_t>(x) * Stride; }
  // Any cell; empty outside the map.
  const MapCell& CellAt(std::int32_t x, std::int32_t y) const;

  // Column x read over `rows` rows (at most the grid's): its cells, of which the first `Held`
  // are the map's and the rest are empty. A column beyond the map is empty throughout.
  struct Rows {
    const MapCell* Cells;
    std::int32_t Held;
    const MapCell& At(std::int32_t y) const { return y < Held ? Cells[y] : Empty(); }
  };
  Rows RowsOf(std::int32_t x, std::int32_t rows) const;

  static const MapCell& Empty();
};

// Where diff and merge write: columns of cells, Stride apart, with room for every cell of the
// extent they are given.
struct CellColumnsOut {
  MapCell* First = nullptr;
  std::size_t Stride = 0;

  MapCell* Column(std::int32_t x) const { return First + static_cast<std::size_t>(x) * Stride; }
};

// Whether the first `count` cells of two columns hold the same bytes.
bool SameCells(const MapCell* a, const MapCell* b, std::int32_t count);
inline bool IdenticalCell(const MapCell& a, const MapCell& b) { return std::memcmp(&a, &b, sizeof(MapCell)) == 0; }

// The layers that can differ between two cells: those holding a byte in which they differ. A
// cell that differs is asked about these alone.
CellLayerSet LayersInDifferingBytes(const MapCell& a, const MapCell& b);

}  // namespace tarnwick
