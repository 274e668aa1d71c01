/*
 * Walks two maps column by column and reports the layers in which their cells differ. CompareCells
 * finds the cells and hands each to a listener; MapDiff::Between passes it one that stores what it
 * hears in two flat vectors, the cells and their changes. The look-ups by position rest on the
 * order of that walk.
 */
#include "core/compare/map_diff.h"

#include <algorithm>

namespace tarnwick {

int ChangedLayers(const MapCell& before, const MapCell& after, CellChanges& changes) {
  int count = 0;
  const CellLayerSet candidates = LayersInDifferingBytes(before, after);
  for (const CellLayer layer : AllCellLayers) {
    if (!candidates.Has(layer)) continue;
    const std::uint32_t old = LayerValue(before, layer);
    const std::uint32_t now = LayerValue(after, layer);
    // A candidate's bytes differ but its value may not, so the values decide. Entries past the
    // returned count keep what an earlier call left there.
    if (old != now) changes[static_cast<std::size_t>(count++)] = {layer, old, now};
  }
  return count;
}

std::int64_t CompareCells(const CellColumns& before, const CellColumns& after, CellDiffListener& listener) {
  const std::int32_t width = std::max(before.Width, after.Width);
  const std::int32_t height = std::max(before.Height, after.Height);
  std::int64_t differing = 0;
  CellChanges changes;
  const auto compare = [&](std::int32_t x, std::int32_t y, const MapCell& a, const MapCell& b) {
    if (IdenticalCell(a, b)) return;
    const int count = ChangedLayers(a, b, changes);
    // Such a cell is not counted either, so the answer equals the number of calls to the listener.
    if (count == 0) return;
    ++differing;
    listener.CellDiffers(x, y, std::span<const LayerChange>(changes.data(), static_cast<std::size_t>(count)));
  };
  for (std::int32_t x = 0; x < width; ++x) {
    const CellColumns::Rows a = before.RowsOf(x, height);
    const CellColumns::Rows b = after.RowsOf(x, height);
    // Rows both maps hold are compared in bulk first; the rest only one map holds, if any.
    const std::int32_t common = std::min(a.Held, b.Held);
    if (!SameCells(a.Cells, b.Cells, common))
      for (std::int32_t y = 0; y < common; ++y) compare(x, y, a.Cells[y], b.Cells[y]);
    // If one map holds 100 rows here and the other 120, rows 100 to 119 are compared with empty
    // cells.
    for (std::int32_t y = common; y < height; ++y) compare(x, y, a.At(y), b.At(y));
  }
  return differing;
}

HeaderDifference CompareHeaders(const HeaderFacts& before, const HeaderFacts& after) {
  return {before.Width != after.Width || before.Height != after.Height, before.Title != after.Title};
}

class MapDiff::Collector : public CellDiffListener {
 public:
  explicit Collector(MapDiff& diff) : diff_(diff) {}
  void CellDiffers(std::int32_t x, std::int32_t y, std::span<const LayerChange> changes) override {
    // The size is read before the changes are appended: cells with 2 and 3 changes get FirstChange
    // 0 and 2.
    diff_.cells_.push_back({x, y, static_cast<std::uint32_t>(diff_.changes_.size()), static_cast<std::uint8_t>(changes.size())});
    diff_.changes_.insert(diff_.changes_.end(), changes.begin(), changes.end());
  }

 private:
  MapDiff& diff_;
};

MapDiff MapDiff::Between(const CellColumns& before, const CellColumns& after) {
  MapDiff diff;
  Collector collector(diff);
  CompareCells(before, after, collector);
  return diff;
}

// The index is not checked and must be below Count(). The span points into changes_, so it must
// not outlive this MapDiff.
std::span<const LayerChange> MapDiff::ChangesAt(std::size_t index) const {
  const Cell& cell = cells_[index];
  return {changes_.data() + cell.FirstChange, cell.ChangeCount};
}

CellLayerSet MapDiff::LayersAt(std::size_t index) const { return LayersOf(ChangesAt(index)); }

std::size_t MapDiff::FirstFrom(std::int32_t x, std::int32_t y) const {
  // Pairs compare X first, then Y, as the cells were collected. With cells (1, 5) and (2, 0),
  // asking from (1, 6) gives 1, and from (2, 1) gives 2, which is Count().
  const auto at = std::lower_bound(cells_.begin(), cells_.end(), std::pair{x, y}, [](const Cell& cell, const auto& place) {
    return std::pair{cell.X, cell.Y} < place;
  });
  return static_cast<std::size_t>(at - cells_.begin());
}

std::optional<std::size_t> MapDiff::Find(std::int32_t x, std::int32_t y) const {
  const std::size_t index = FirstFrom(x, y);
  if (index < cells_.size() && cells_[index].X == x && cells_[index].Y == y) return index;
  return std::nullopt;
}

}  // namespace tarnwick
