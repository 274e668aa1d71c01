#include "core/document/cell_grid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace tarnwick {

namespace {

// Zeroed by the system, page by page as they are first touched: a grid costs memory only for
// the columns that are used (an export never touches the undo grid at all). MapCell is a
// trivial type of bytes, so zeroed storage holds valid empty cells.
MapCell* AllocateZeroedSlots() {
  void* slots = std::calloc(CellGrid::SlotCount, sizeof(MapCell));
  if (slots == nullptr) throw std::bad_alloc();
  return static_cast<MapCell*>(slots);
}

// Whole columns copied at once by CopyFrom: half a megabyte.
constexpr int ColumnsPerCopy = 32;

}  // namespace

void CellGrid::FreeSlots::operator()(MapCell* slots) const { std::free(slots); }

CellGrid::CellGrid() : slots_(AllocateZeroedSlots()) {}

CellGrid::CellGrid(CellGrid&& other) noexcept : slots_(std::move(other.slots_)), used_(other.used_) { other.used_ = {}; }

MapCell* CellGrid::Data() {
  for (Span& span : used_) span = Span{0, Size};
  return slots_.get();
}

void CellGrid::Clear() {
  for (int x = 0; x < Size; ++x) {
    Span& span = used_[static_cast<std::size_t>(x)];
    if (span.First < span.End)
      std::memset(&slots_[Slot(x, span.First)], 0, static_cast<std::size_t>(span.End - span.First) * sizeof(MapCell));
    span = Span{};
  }
}

void CellGrid::CopyFrom(const CellGrid& other) {
  if (!slots_) slots_.reset(AllocateZeroedSlots());
  // Rows either grid may hold come from the other one, which is empty outside its own. Runs of
  // whole columns go as one copy, of half a megabyte at most: a copy of many megabytes at once
  // bypasses the cache and takes longer than the same bytes in pieces.
  int runStart = -1;
  const auto flushRun = [&](int end) {
    if (runStart < 0) return;
    std::memcpy(&slots_[Slot(runStart, 0)], &other.slots_[Slot(runStart, 0)],
                static_cast<std::size_t>(end - runStart) * Size * sizeof(MapCell));
    runStart = -1;
  };
  for (int x = 0; x < Size; ++x) {
    const auto at = static_cast<std::size_t>(x);
    const int first = std::min(used_[at].First, other.used_[at].First);
    const int end = std::max(used_[at].End, other.used_[at].End);
    used_[at] = other.used_[at];
    if (first == 0 && end == Size) {
      if (runStart >= 0 && x - runStart == ColumnsPerCopy) flushRun(x);
      if (runStart < 0) runStart = x;
      continue;
    }
    flushRun(x);
    if (first < end)
      std::memcpy(&slots_[Slot(x, first)], &other.slots_[Slot(x, first)],
                  static_cast<std::size_t>(end - first) * sizeof(MapCell));
  }
  flushRun(Size);
}

}  // namespace tarnwick
