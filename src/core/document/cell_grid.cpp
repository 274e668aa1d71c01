#include "core/document/cell_grid.h"

#include <cstring>

namespace tarnwick {

CellGrid::CellGrid() : slots_(new MapCell[SlotCount]()) {}

void CellGrid::Clear() { std::memset(slots_.get(), 0, SlotCount * sizeof(MapCell)); }

void CellGrid::CopyFrom(const CellGrid& other) {
  std::memcpy(slots_.get(), other.slots_.get(), SlotCount * sizeof(MapCell));
}

}  // namespace tarnwick
