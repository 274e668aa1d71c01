#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "core/compare/conflict_list.h"
#include "core/compare/live_comparison.h"
#include "core/util/result.h"

namespace tarnwick {

// Whether the conflicts of `list` can be resolved in `map`, the merge's OUT: the map has the
// merged size the list names, every value is one its layer can hold, and no layer of a cell is
// listed twice. Names what is wrong.
Result CheckConflictsFor(const ConflictList& list, const CellColumns& map);

// The conflicts a merge left in its OUT map, resolved in the map being edited one by one. A
// conflict is open until one side's value is taken, and open again while its layer no longer
// holds the value taken (the take was undone, or the layer was edited since). A cell with an
// open conflict is outlined in the merge picture's conflict colour and lists its open
// conflicts with this map's value, ours, theirs and the base's.
class ConflictResolution final : public LiveComparison {
 public:
  // Conflicts that CheckConflictsFor accepted, in any order.
  explicit ConflictResolution(std::vector<MergeConflict> conflicts);

  std::span<const std::uint32_t> Colours() const override;
  std::span<const ComparedSide> Sides() const override;
  std::span<const ComparedSide> TakenSides() const override;
  void CompareAll(const CellColumns& map) override;
  void CompareRect(const CellColumns& map, const CellRect& rect) override;
  std::vector<ListedLayer> ListedAt(const CellColumns& map, std::int32_t x, std::int32_t y) const override;
  bool Take(MapEdit& edit, const CellColumns& map, std::int32_t x, std::int32_t y, ComparedSide side) override;

 private:
  struct Entry {
    MergeConflict Conflict;
    bool Taken = false;
    std::uint32_t TakenValue = 0;
  };

  // The entries of cell (x, y), or of the column's cells from row `y` on (`wholeRest`), as
  // [first, end) of entries_.
  std::pair<std::size_t, std::size_t> EntriesAt(std::int32_t x, std::int32_t y, bool wholeRest = false) const;
  bool Open(const Entry& entry, const CellColumns& map) const;
  // Marks the cells of entries [first, end), which lie in one column.
  void MarkCells(const CellColumns& map, std::size_t first, std::size_t end);

  // By position (column by column), then by layer.
  std::vector<Entry> entries_;
};

}  // namespace tarnwick
