/*
 * Checks a merge's conflict list against the map to be resolved, then tracks which conflicts are
 * still open as that map is edited. Entries stay sorted by column, row and layer, and the lookups,
 * marking passes and listings all rest on that order. Take records the value it wrote, and
 * openness is worked out afresh by comparing that record with the map, so an undo needs no notice
 * here. CompareAll sizes the marks, and CompareRect later refreshes part of them.
 */
#include "core/compare/conflict_resolution.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "core/compare/change_outlines.h"
#include "core/compare/layer_words.h"
#include "core/document/map_document.h"

namespace tarnwick {

namespace {

// ListedAt fills its values in this same order, so the two have to change together.
constexpr std::array<ComparedSide, 4> ConflictSides = {ComparedSide::ThisMap, ComparedSide::Ours, ComparedSide::Theirs,
                                                    ComparedSide::Base};
constexpr std::array<ComparedSide, 2> ConflictTakenSides = {ComparedSide::Ours, ComparedSide::Theirs};

// Column first, then row: EntriesAt searches by these two alone, and the layer only orders the
// entries within a cell.
auto ConflictPlace(const MergeConflict& conflict) { return std::tuple(conflict.X, conflict.Y, conflict.Layer); }

std::string ConflictCellText(const MergeConflict& conflict) {
  std::string text = "(";
  AppendNumber(text, conflict.X);
  text += ", ";
  AppendNumber(text, conflict.Y);
  return text + ")";
}

}  // namespace

Result CheckConflictsFor(const ConflictList& list, const CellColumns& map) {
  if (list.Out.Width != map.Width || list.Out.Height != map.Height) {
    std::string text = "it lists the conflicts of a merged map of ";
    AppendNumber(text, list.Out.Width);
    text += " x ";
    AppendNumber(text, list.Out.Height);
    text += " cells, and this map is ";
    AppendNumber(text, map.Width);
    text += " x ";
    AppendNumber(text, map.Height);
    return Result::Failure(text);
  }
  // A value with bits its layer does not keep could never be taken.
  for (const MergeConflict& conflict : list.Conflicts) {
    // Each side is written into an empty cell and read back; a value that comes back different
    // lost bits on the way.
    for (const std::uint32_t value : {conflict.Base, conflict.Ours, conflict.Theirs}) {
      MapCell cell{};
      SetLayerValue(cell, conflict.Layer, value);
      if (LayerValue(cell, conflict.Layer) != value)
        return Result::Failure("it gives the " + std::string(CellLayerName(conflict.Layer)) + " of cell " +
                               ConflictCellText(conflict) + " a value that layer cannot hold");
    }
  }
  // Sorting a copy brings repeats next to each other and leaves the caller's list in its own
  // order.
  std::vector<MergeConflict> sorted = list.Conflicts;
  std::sort(sorted.begin(), sorted.end(),
            [](const MergeConflict& a, const MergeConflict& b) { return ConflictPlace(a) < ConflictPlace(b); });
  const auto repeat = std::adjacent_find(sorted.begin(), sorted.end(), [](const MergeConflict& a, const MergeConflict& b) {
    return ConflictPlace(a) == ConflictPlace(b);
  });
  if (repeat != sorted.end())
    return Result::Failure("it lists the " + std::string(CellLayerName(repeat->Layer)) + " of cell " +
                           ConflictCellText(*repeat) + " more than once");
  return Result::Success();
}

ConflictResolution::ConflictResolution(std::vector<MergeConflict> conflicts) {
  entries_.reserve(conflicts.size());
  for (const MergeConflict& conflict : conflicts) entries_.push_back({conflict});
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return ConflictPlace(a.Conflict) < ConflictPlace(b.Conflict); });
}

std::span<const std::uint32_t> ConflictResolution::Colours() const { return MergeOutlineColours; }
std::span<const ComparedSide> ConflictResolution::Sides() const { return ConflictSides; }
std::span<const ComparedSide> ConflictResolution::TakenSides() const { return ConflictTakenSides; }

// Binary search over the sorted entries. For x = 4, y = 7 the end is the first entry not before
// (4, 8), or not before (5, 0) with `wholeRest`. A cell without conflicts gives an empty range,
// first equal to end.
std::pair<std::size_t, std::size_t> ConflictResolution::EntriesAt(std::int32_t x, std::int32_t y, bool wholeRest) const {
  const auto before = [](const Entry& entry, const std::pair<std::int32_t, std::int32_t>& place) {
    return std::pair(entry.Conflict.X, entry.Conflict.Y) < place;
  };
  const auto first = std::lower_bound(entries_.begin(), entries_.end(), std::pair(x, y), before);
  const auto end = std::lower_bound(first, entries_.end(), wholeRest ? std::pair(x + 1, 0) : std::pair(x, y + 1), before);
  return {static_cast<std::size_t>(first - entries_.begin()), static_cast<std::size_t>(end - entries_.begin())};
}

// Compares with the value taken, not with either side's: a layer that happens to hold ours already
// is still open until a side is chosen.
bool ConflictResolution::Open(const Entry& entry, const CellColumns& map) const {
  const MergeConflict& conflict = entry.Conflict;
  return !entry.Taken || LayerValue(map.CellAt(conflict.X, conflict.Y), conflict.Layer) != entry.TakenValue;
}

// Walks runs of equal rows, so entries at rows 2, 2 and 5 mark two cells, and one open layer is
// enough to outline a cell. A cell with none open is marked 0 instead of being skipped, since an
// earlier pass may have outlined it.
void ConflictResolution::MarkCells(const CellColumns& map, std::size_t first, std::size_t end) {
  while (first < end) {
    const MergeConflict& cell = entries_[first].Conflict;
    bool open = false;
    for (; first < end && entries_[first].Conflict.Y == cell.Y; ++first) open = open || Open(entries_[first], map);
    (void)marks_.Mark(cell.X, cell.Y, open ? ConflictKind : 0);
  }
}

void ConflictResolution::CompareAll(const CellColumns& map) {
  marks_ = MarkedCells(map.Width, map.Height);
  for (std::size_t first = 0; first < entries_.size();) {
    // Each step covers one whole column, and its end is the first entry of the next column that
    // has any.
    const auto [start, end] = EntriesAt(entries_[first].Conflict.X, 0, true);
    MarkCells(map, start, end);
    first = end;
  }
}

void ConflictResolution::CompareRect(const CellColumns& map, const CellRect& rect) {
  const CellRect cells = WithinMarks(marks_, rect);
  if (cells.Empty()) return;
  for (std::int32_t x = cells.Left; x < cells.Right; ++x) {
    const auto [first, rest] = EntriesAt(x, cells.Top, true);
    // The range runs to the foot of the column, so it is cut at the rectangle's bottom: with
    // entries at rows 2, 6 and 9 and rows 3 to 7 (7 excluded), only row 6 is marked.
    std::size_t end = first;
    while (end < rest && entries_[end].Conflict.Y < cells.Bottom) ++end;
    MarkCells(map, first, end);
  }
}

std::vector<ListedLayer> ConflictResolution::ListedAt(const CellColumns& map, std::int32_t x, std::int32_t y) const {
  std::vector<ListedLayer> listed;
  const auto [first, end] = EntriesAt(x, y);
  for (std::size_t i = first; i < end; ++i) {
    const Entry& entry = entries_[i];
    if (!Open(entry, map)) continue;
    const MergeConflict& conflict = entry.Conflict;
    listed.push_back({conflict.Layer,
                      {LayerValue(map.CellAt(x, y), conflict.Layer), conflict.Ours, conflict.Theirs, conflict.Base}});
  }
  return listed;
}

// Settles the cell's open conflicts for one side; those already settled keep the value taken
// before, even if it was the other side's. A cell with nothing open still answers true.
bool ConflictResolution::Take(MapEdit& edit, const CellColumns& map, std::int32_t x, std::int32_t y, ComparedSide side) {
  if ((side != ComparedSide::Ours && side != ComparedSide::Theirs) || x < 0 || y < 0 || x >= map.Width ||
      y >= map.Height)
    return false;
  MapCell* cell = edit.CellAt(x, y);
  if (cell == nullptr) return false;
  const auto [first, end] = EntriesAt(x, y);
  for (std::size_t i = first; i < end; ++i) {
    Entry& entry = entries_[i];
    if (!Open(entry, map)) continue;
    const std::uint32_t value = side == ComparedSide::Ours ? entry.Conflict.Ours : entry.Conflict.Theirs;
    // The write is skipped when the layer already holds the value, but the choice is recorded all
    // the same: with 7 in the map and ours 7, taking ours changes no cell and closes the conflict.
    if (LayerValue(*cell, entry.Conflict.Layer) != value) SetLayerValue(*cell, entry.Conflict.Layer, value);
    entry.Taken = true;
    entry.TakenValue = value;
  }
  return true;
}

}  // namespace tarnwick
