/*
 * Merges two changed maps over their common base, one column at a time. MergeCells copies ours in
 * bulk where theirs left the column's shared rows alone, and sends the other rows through
 * CellMerger, which decides layer by layer, writes the cell and tells the listener. Both work on
 * one MergeCounts, which MergeCells returns at the end.
 */
#include "core/compare/map_merge.h"

#include <algorithm>
#include <cstring>

namespace tarnwick {

namespace {

class CellMerger {
 public:
  CellMerger(MergeListener& listener, MergeCounts& counts) : listener_(listener), counts_(counts) {}

  // Rows [first, end) of one column, the sides' cells read through `cell`.
  template <typename CellOf>
  void MergeRows(std::int32_t x, std::int32_t first, std::int32_t end, const CellOf& cell, MapCell* out) {
    for (std::int32_t y = first; y < end; ++y) {
      const auto [base, ours, theirs] = cell(y);
      MergeCell(x, y, base, ours, theirs, out[y]);
    }
  }

 private:
  void MergeCell(std::int32_t x, std::int32_t y, const MapCell& base, const MapCell& ours, const MapCell& theirs,
                 MapCell& out) {
    if (IdenticalCell(base, theirs) || IdenticalCell(ours, theirs)) {
      // In a merge in place the cell already is ours and needs no copy.
      if (&out != &ours) out = ours;
      return;
    }
    // Starting from a copy of ours keeps its trailer and every layer not taken below, and leaves
    // ours unchanged while its layers are read.
    MapCell merged = ours;
    bool tookTheirs = false;
    // Only a layer theirs changed can come from theirs or conflict.
    const CellLayerSet changedByTheirs = LayersInDifferingBytes(base, theirs);
    for (const CellLayer layer : AllCellLayers) {
      if (!changedByTheirs.Has(layer)) continue;
      const std::uint32_t was = LayerValue(base, layer);
      const std::uint32_t mine = LayerValue(ours, layer);
      const std::uint32_t other = LayerValue(theirs, layer);
      // From a base of 5, ours 5 and theirs 8 gives 8; ours 8 and theirs 8 stays 8 without a
      // conflict; ours 7 and theirs 8 is a conflict that keeps 7.
      if (other == was || other == mine) continue;
      if (mine == was) {
        SetLayerValue(merged, layer, other);
        tookTheirs = true;
        continue;
      }
      ++counts_.Conflicts;
      listener_.Conflict({x, y, layer, was, mine, other});
    }
    // Written even when nothing was taken, since `out` may be a separate buffer. Conflicts count
    // per layer, cells from theirs once per cell.
    out = merged;
    if (!tookTheirs) return;
    ++counts_.CellsFromTheirs;
    listener_.TookTheirs(x, y);
  }

  MergeListener& listener_;
  MergeCounts& counts_;
};

// Holds references, so that MergeCell can tell by address whether it is writing over ours.
struct SideCells {
  const MapCell& Base;
  const MapCell& Ours;
  const MapCell& Theirs;
};

}  // namespace

MergedSize MergedSizeOf(const CellColumns& ours, const CellColumns& theirs) {
  return {std::max(ours.Width, theirs.Width), std::max(ours.Height, theirs.Height)};
}

MergeCounts MergeCells(const CellColumns& base, const CellColumns& ours, const CellColumns& theirs,
                       const CellColumnsOut& out, MergeListener& listener) {
  // Where only the base is larger, its extra columns and rows are not visited: a base 120 wide
  // under two maps 100 wide is read up to column 99.
  const MergedSize size = MergedSizeOf(ours, theirs);
  MergeCounts counts;
  CellMerger merger(listener, counts);
  for (std::int32_t x = 0; x < size.Width; ++x) {
    const CellColumns::Rows b = base.RowsOf(x, size.Height);
    const CellColumns::Rows o = ours.RowsOf(x, size.Height);
    const CellColumns::Rows t = theirs.RowsOf(x, size.Height);
    MapCell* column = out.Column(x);
    // Rows all three hold are compared in bulk first; the rest some side lacks, if any.
    const std::int32_t common = std::min({b.Held, o.Held, t.Held});
    // Theirs changed nothing in these rows, so there is nothing to count or report.
    if (SameCells(b.Cells, t.Cells, common)) {
      if (column != o.Cells && common > 0) std::memmove(column, o.Cells, static_cast<std::size_t>(common) * sizeof(MapCell));
    } else {
      merger.MergeRows(x, 0, common, [&](std::int32_t y) { return SideCells{b.Cells[y], o.Cells[y], t.Cells[y]}; }, column);
    }
    merger.MergeRows(x, common, size.Height, [&](std::int32_t y) { return SideCells{b.At(y), o.At(y), t.At(y)}; },
                     column);
  }
  return counts;
}

}  // namespace tarnwick
