#pragma once

#include <cstdint>

#include "core/compare/cell_columns.h"
#include "core/document/cell_layers.h"

namespace tarnwick {

// A layer of a cell that both sides changed from the base, each to another value: packed
// values as LayerValue gives them.
struct MergeConflict {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  CellLayer Layer = CellLayer::BigTile;
  std::uint32_t Base = 0;
  std::uint32_t Ours = 0;
  std::uint32_t Theirs = 0;
  friend bool operator==(const MergeConflict&, const MergeConflict&) = default;
};

// Hears what a merge did, column by column, each column's rows in order.
class MergeListener {
 public:
  virtual ~MergeListener() = default;
  // The merged cell took at least one layer from theirs.
  virtual void TookTheirs(std::int32_t x, std::int32_t y) = 0;
  // The merged cell kept ours in this layer, though theirs changed it too.
  virtual void Conflict(const MergeConflict& conflict) = 0;
};

// The size of a merge of maps whose sizes may differ: the larger width and the larger height of
// ours and theirs (the base's does not count).
struct MergedSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};
MergedSize MergedSizeOf(const CellColumns& ours, const CellColumns& theirs);

struct MergeCounts {
  std::int64_t CellsFromTheirs = 0;
  std::int64_t Conflicts = 0;
};

// The three-way merge, layer by layer of every cell of the merged size; a cell outside a map
// is empty. A layer that only one side changed from the base takes that side's value; one that
// both changed to the same value takes it; one that both changed to different values is a
// conflict and keeps ours. The trailer is ours'. Columns in which the base and theirs hold the
// same bytes are taken from ours whole, so the cost is that of comparing the bytes plus the
// cells that differ.
//
// The merged cells go to `out`, which has room for the merged size and may be ours' own cells
// (a merge in place); every cell of the merged size is written there.
MergeCounts MergeCells(const CellColumns& base, const CellColumns& ours, const CellColumns& theirs,
                       const CellColumnsOut& out, MergeListener& listener);

}  // namespace tarnwick
