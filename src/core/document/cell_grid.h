#pragma once

#include <cstddef>
#include <memory>

#include "core/document/map_cell.h"

namespace tarnwick {

// A fixed 1011 x 1011 grid of cells, column by column (cell (x, y) is slot x * 1011 + y), so a
// map column is contiguous. Allocated once; no cell access allocates.
class CellGrid {
 public:
  static constexpr int Size = 1011;
  static constexpr std::size_t SlotCount = static_cast<std::size_t>(Size) * Size;

  CellGrid();
  CellGrid(const CellGrid&) = delete;
  CellGrid& operator=(const CellGrid&) = delete;

  // Unchecked: 0 <= x, y < Size.
  MapCell& At(int x, int y) { return slots_[Slot(x, y)]; }
  const MapCell& At(int x, int y) const { return slots_[Slot(x, y)]; }
  MapCell* Column(int x) { return &slots_[Slot(x, 0)]; }
  const MapCell* Column(int x) const { return &slots_[Slot(x, 0)]; }

  void Clear();
  void CopyFrom(const CellGrid& other);

  MapCell* Data() { return slots_.get(); }
  const MapCell* Data() const { return slots_.get(); }

 private:
  static std::size_t Slot(int x, int y) {
    return static_cast<std::size_t>(x) * Size + static_cast<std::size_t>(y);
  }
  std::unique_ptr<MapCell[]> slots_;
};

}  // namespace tarnwick
