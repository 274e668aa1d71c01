#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/document/map_cell.h"

namespace tarnwick {

// One cell an edit changed: its grid slot (x * 1011 + y) and its bytes before and after.
// Whole bytes rather than a difference, so that undoing and redoing always put back exactly
// what was there, whatever happened to the cell in between.
struct CellChange {
  std::uint32_t Slot = 0;
  MapCell Before{};
  MapCell After{};
};

// One step of the history: a name ("Auto", "Fill", ...) and the cells it changed. The newest
// step stays open, so that a brush stroke can join it; once a newer step comes it is packed:
// slots as differences, then every byte position of the cells as one constant or a plane of
// bytes, deflated. A fill of the whole map keeps a few hundred kilobytes instead of the 15 MB
// of the grid.
class EditStep {
 public:
  // `sorted`: the changes are known to be in slot order already.
  EditStep(std::string name, std::vector<CellChange> changes, bool sorted = false);

  const std::string& Name() const { return name_; }
  std::size_t CellCount() const { return cellCount_; }
  // What the step keeps in memory.
  std::size_t Bytes() const;
  bool Packed() const { return changes_.empty() && cellCount_ != 0; }

  // The changed cells, sorted by slot.
  std::vector<CellChange> Changes() const;
  // Calls `visit` with the slot and the bytes before (after == false) or after the step of every
  // changed cell, in slot order; a packed step is read in place, one side only.
  void ForEachCell(bool after, const std::function<void(std::uint32_t slot, const MapCell& cell)>& visit) const;

  // Later changes of the same cells keep the first Before and take the later After. Only an
  // open step joins.
  void Join(const std::vector<CellChange>& later);

  void Pack();
  // Pack in two halves, so that the work can run on another thread while this one goes on: the
  // packed form of the open step (which only reads it), then the step taking it.
  // The step gives back the memory of its open changes, for another edit to reuse.
  std::string PackedForm() const;
  std::vector<CellChange> TakePacked(std::string packed);

 private:
  std::string name_;
  std::size_t cellCount_;
  std::vector<CellChange> changes_;  // while open
  std::string packed_;               // once packed
};

}  // namespace tarnwick
