#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/compare/cell_columns.h"
#include "core/compare/marked_cells.h"
#include "core/document/cell_layers.h"
#include "core/document/cell_rect.h"

namespace tarnwick {

class MapEdit;

// A side whose value of a layer a compare view shows.
enum class ComparedSide : std::uint8_t { ThisMap, Other, Ours, Theirs, Base };

// One layer a compare view lists at a cell, with its packed value (LayerValue) on each side it
// shows, in the order of Sides().
struct ListedLayer {
  CellLayer Layer = CellLayer::BigTile;
  std::array<std::uint32_t, 4> Values{};
  friend bool operator==(const ListedLayer&, const ListedLayer&) = default;
};

// What the map being edited is held against in a compare view: it marks the cells to outline
// and list, follows the map as cells change (only the cells that changed are looked at again),
// and writes a side's values back into a cell. The map is handed in on every call, as its
// columns: the comparison keeps no reference to it.
class LiveComparison {
 public:
  virtual ~LiveComparison() = default;

  const MarkedCells& Marks() const { return marks_; }
  // The outlines' colours, by kind.
  virtual std::span<const std::uint32_t> Colours() const = 0;
  // The sides ListedAt gives values of, and those Take can write.
  virtual std::span<const ComparedSide> Sides() const = 0;
  virtual std::span<const ComparedSide> TakenSides() const = 0;

  // Every cell afresh: the map has another size or other contents.
  virtual void CompareAll(const CellColumns& map) = 0;
  // The cells of `rect` changed.
  virtual void CompareRect(const CellColumns& map, const CellRect& rect) = 0;
  // The layers listed at a cell, in layer order; none where the cell is not marked.
  virtual std::vector<ListedLayer> ListedAt(const CellColumns& map, std::int32_t x, std::int32_t y) const = 0;
  // Writes `side`'s value of every layer listed at the cell through `edit`. False, writing
  // nothing, for a cell outside the map or a side that cannot be taken. The caller commits the
  // edit and then compares the cell again.
  virtual bool Take(MapEdit& edit, const CellColumns& map, std::int32_t x, std::int32_t y, ComparedSide side) = 0;

 protected:
  MarkedCells marks_;
};

// A rectangle cut to the cells of `marks`.
CellRect WithinMarks(const MarkedCells& marks, const CellRect& rect);

}  // namespace tarnwick
