#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/compare/cell_columns.h"
#include "core/document/cell_layers.h"

namespace tarnwick {

// One layer in which two cells differ: its packed value (LayerValue) on either side.
struct LayerChange {
  CellLayer Layer = CellLayer::BigTile;
  std::uint32_t Old = 0;
  std::uint32_t New = 0;
  friend bool operator==(const LayerChange&, const LayerChange&) = default;
};

using CellChanges = std::array<LayerChange, CellLayerCount>;

// The layers a cell's changes are in.
inline CellLayerSet LayersOf(std::span<const LayerChange> changes) {
  CellLayerSet layers;
  for (const LayerChange& change : changes) layers = layers.With(change.Layer);
  return layers;
}

// The layers in which two cells differ, in the order of AllCellLayers, written to the front of
// `changes`; answers how many. Cells that differ only in the trailer differ in no layer.
int ChangedLayers(const MapCell& before, const MapCell& after, CellChanges& changes);

// Hears the cells in which two maps differ.
class CellDiffListener {
 public:
  virtual ~CellDiffListener() = default;
  // Column by column, each column's rows in order; `changes` in layer order, never empty, and
  // valid during the call only.
  virtual void CellDiffers(std::int32_t x, std::int32_t y, std::span<const LayerChange> changes) = 0;
};

// Compares two maps cell by cell over the larger width and the larger height; a cell outside a
// map is empty. Columns whose bytes agree are passed over whole, so the cost is that of comparing
// the bytes plus the cells that differ. Answers how many cells differ.
std::int64_t CompareCells(const CellColumns& before, const CellColumns& after, CellDiffListener& listener);

// What a file's header says that diff shows: the size and the title.
struct HeaderFacts {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  std::string Title;
  friend bool operator==(const HeaderFacts&, const HeaderFacts&) = default;
};

struct HeaderDifference {
  bool Size = false;
  bool Title = false;
  bool Any() const { return Size || Title; }
};
HeaderDifference CompareHeaders(const HeaderFacts& before, const HeaderFacts& after);

// The cells in which two maps differ, kept in order of position (column by column, each
// column's rows in order), for walking them one by one as a compare view does.
class MapDiff {
 public:
  struct Cell {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::uint32_t FirstChange = 0;  // in Changes()
    std::uint8_t ChangeCount = 0;
  };

  static MapDiff Between(const CellColumns& before, const CellColumns& after);

  std::size_t Count() const { return cells_.size(); }
  bool Empty() const { return cells_.empty(); }
  const Cell& CellAt(std::size_t index) const { return cells_[index]; }
  std::span<const LayerChange> ChangesAt(std::size_t index) const;
  // The layers in which the cell at `index` differs.
  CellLayerSet LayersAt(std::size_t index) const;

  // The index of the first differing cell at (x, y) or after it in that order; Count() when
  // there is none.
  std::size_t FirstFrom(std::int32_t x, std::int32_t y) const;
  // The index of the cell at (x, y), if it differs.
  std::optional<std::size_t> Find(std::int32_t x, std::int32_t y) const;

 private:
  class Collector;
  std::vector<Cell> cells_;
  std::vector<LayerChange> changes_;
};

}  // namespace tarnwick
