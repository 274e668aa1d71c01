#pragma once

#include <cstdint>

namespace tarnwick {

// A map's size in cells.
struct MapSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  friend bool operator==(const MapSize&, const MapSize&) = default;
};

}  // namespace tarnwick
