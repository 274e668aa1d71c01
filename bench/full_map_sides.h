#pragma once

// The two sides of a merge of the full map (full_map.h), each changing cells strewn over every
// column, so that no column of a diff or a merge is passed over whole: ours a small tile in
// every 16th cell and a light in every 97th, theirs an object in every 16th cell between ours'
// and, in every 160th cell, the small tile ours changed to another value (a conflict).

#include <cstdint>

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

}  // namespace tarnwick::bench
