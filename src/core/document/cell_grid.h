#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/document/map_cell.h"

namespace tarnwick {

// A fixed 1011 x 1011 grid of cells, column by column (cell (x, y) is slot x * 1011 + y), so a
// map column is contiguous. Allocated once; no cell access allocates.
//
// The grid remembers, per column, the rows that writable access has reached; every cell outside
// them is empty. Clearing and copying touch only those rows, so a small map read after a large
// one, or an undo snapshot of a small map, costs what the maps hold, not the whole grid.
// Writable access (At, Column, Data) marks what it can reach; read-only access marks nothing.
class CellGrid {
 public:
  static constexpr int Size = 1011;
  static constexpr std::size_t SlotCount = static_cast<std::size_t>(Size) * Size;

  CellGrid();
  CellGrid(const CellGrid&) = delete;
  CellGrid& operator=(const CellGrid&) = delete;
  // Takes the other grid's cells without copying them. The grid moved from holds no cells until
  // CopyFrom gives it some: it may only be copied into, swapped with or destroyed.
  CellGrid(CellGrid&& other) noexcept;
  CellGrid& operator=(CellGrid&&) = delete;

  // Unchecked: 0 <= x, y < Size.
  MapCell& At(int x, int y) {
    Mark(x, y, y + 1);
    return slots_[Slot(x, y)];
  }
  const MapCell& At(int x, int y) const { return slots_[Slot(x, y)]; }
  // The whole column is marked: the caller may write any row of it.
  MapCell* Column(int x) {
    Mark(x, 0, Size);
    return &slots_[Slot(x, 0)];
  }
  const MapCell* Column(int x) const { return &slots_[Slot(x, 0)]; }

  void Clear();
  // The other grid's cells, whatever this one held (or whether it was moved from).
  void CopyFrom(const CellGrid& other);
  // Exchanges the contents of two grids without copying cells.
  void Swap(CellGrid& other) noexcept {
    slots_.swap(other.slots_);
    used_.swap(other.used_);
  }

  // Everything is marked.
  MapCell* Data();
  const MapCell* Data() const { return slots_.get(); }

  // For a reader that fills columns in bulk: the column without marking it. The reader marks
  // the rows it wrote with MarkRows before anyone else uses the grid.
  MapCell* UnmarkedColumn(int x) { return &slots_[Slot(x, 0)]; }
  // Rows first..end-1 of column x may hold content. Unchecked: 0 <= x < Size, 0 <= first <= end <= Size.
  void MarkRows(int x, int first, int end) { Mark(x, first, end); }

  // Rows [first, end) of column x that may hold content; first >= end when it is all empty.
  int UsedFirst(int x) const { return used_[static_cast<std::size_t>(x)].First; }
  int UsedEnd(int x) const { return used_[static_cast<std::size_t>(x)].End; }

 private:
  struct Span {
    std::int16_t First = Size;
    std::int16_t End = 0;
  };

  static std::size_t Slot(int x, int y) {
    return static_cast<std::size_t>(x) * Size + static_cast<std::size_t>(y);
  }
  void Mark(int x, int first, int end) {
    Span& span = used_[static_cast<std::size_t>(x)];
    if (first < span.First) span.First = static_cast<std::int16_t>(first);
    if (end > span.End) span.End = static_cast<std::int16_t>(end);
  }

  struct FreeSlots {
    void operator()(MapCell* slots) const;
  };
  std::unique_ptr<MapCell[], FreeSlots> slots_;
  std::array<Span, Size> used_{};
};

}  // namespace tarnwick
