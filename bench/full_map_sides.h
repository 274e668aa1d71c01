#pragma once

// The two sides of a merge of the full map (full_map.h), each changing cells strewn over every
// column, so that no column of a diff or a merge is passed over whole: ours a small tile in
// every 16th cell and a light in every 97th, theirs an object in every 16th cell between ours'
// and, in every 160th cell, the small tile ours changed to another value (a conflict).

#include <cstddef>
#include <cstdint>

#include "core/document/cell_layers.h"
#include "core/document/map_value.h"

namespace tarnwick::bench {

enum class FullMapSide { Ours, Theirs };

inline void EditFullMap(MapValue& map, FullMapSide side) {
  std::int64_t slot = 0;
  for (int x = 0; x < map.MapWidth(); ++x) {
    for (int y = 0; y < map.MapHeight(); ++y, ++slot) {
      MapCell& cell = map.Grid().At(x, y);
      if (side == FullMapSide::Ours) {
        if (slot % 16 == 0) cell.MiddleImage = static_cast<std::uint16_t>(cell.MiddleImage % 300 + 1);
        if (slot % 97 == 0) cell.Light = 2;
      } else {
        if (slot % 16 == 8) cell.FrontImage = static_cast<std::uint16_t>((cell.FrontImage & ImageMask) % 20 + 1);
        if (slot % 160 == 0) cell.MiddleImage = static_cast<std::uint16_t>(cell.MiddleImage % 300 + 2);
      }
    }
  }
}

// The map with one layer of every cell changed, for comparisons that find a difference in each:
// the layer the same over patches of 3 x 2 cells and another in the next patch.
inline MapValue DifferentInEveryCell(const MapValue& map) {
  MapValue other = map;
  for (int x = 0; x < other.MapWidth(); ++x) {
    for (int y = 0; y < other.MapHeight(); ++y) {
      MapCell& cell = other.Grid().At(x, y);
      const CellLayer layer = AllCellLayers[static_cast<std::size_t>((x / 3 + y / 2) % CellLayerCount)];
      SetLayerValue(cell, layer, LayerValue(cell, layer) ^ 1u);
    }
  }
  return other;
}

}  // namespace tarnwick::bench
