/*
 * Holds the edited map against a second map that it owns, marking the cells that differ and
 * copying layers across on request. CompareAll builds marks for the area both maps span together,
 * and CompareRect then refreshes only changed cells within it. Differences are not stored:
 * ListedAt and Take work them out again from the map passed in.
 */
#include "core/compare/map_comparison.h"

#include <algorithm>

#include "core/compare/change_outlines.h"
#include "core/compare/compared_file.h"
#include "core/compare/map_diff.h"

namespace tarnwick {

namespace {

// ListedAt puts the edited map's value first and the other's second, to match this order.
constexpr std::array<ComparedSide, 2> MapSides = {ComparedSide::ThisMap, ComparedSide::Other};
constexpr std::array<ComparedSide, 1> MapTakenSides = {ComparedSide::Other};

// Marks every differing cell a full comparison hears of.
class DiffMarkingListener : public CellDiffListener {
 public:
  explicit DiffMarkingListener(MarkedCells& marks) : marks_(marks) {}
  void CellDiffers(std::int32_t x, std::int32_t y, std::span<const LayerChange> changes) override {
    (void)marks_.Mark(x, y, DiffOutlineKind(LayersOf(changes)));
  }

 private:
  MarkedCells& marks_;
};

}  // namespace

// `otherCells_` is built from the member, not from the emptied parameter, so `other_` has to be
// declared before it: members are initialised in order of declaration.
MapComparison::MapComparison(MapValue other) : other_(std::move(other)), otherCells_(CellColumns::Of(other_)) {}

std::span<const std::uint32_t> MapComparison::Colours() const { return DiffOutlineColours; }
std::span<const ComparedSide> MapComparison::Sides() const { return MapSides; }
std::span<const ComparedSide> MapComparison::TakenSides() const { return MapTakenSides; }

void MapComparison::CompareAll(const CellColumns& map) {
  // The larger of each dimension, so cells that only one map has can be marked too: 100 x 80
  // against 90 x 120 gives 100 x 120.
  marks_ = MarkedCells(std::max(map.Width, otherCells_.Width), std::max(map.Height, otherCells_.Height));
  DiffMarkingListener listener(marks_);
  (void)CompareCells(map, otherCells_, listener);
}

void MapComparison::CompareRect(const CellColumns& map, const CellRect& rect) {
  const CellRect cells = WithinMarks(marks_, rect);
  CellChanges changes;
  for (std::int32_t x = cells.Left; x < cells.Right; ++x) {
    for (std::int32_t y = cells.Top; y < cells.Bottom; ++y) {
      const MapCell& mine = map.CellAt(x, y);
      const MapCell& theirs = otherCells_.CellAt(x, y);
      // Identical cells skip the layer-by-layer look. Their count of 0 is still passed on to Mark,
      // so a cell edited back to equality does not keep its old outline.
      const int count = IdenticalCell(mine, theirs) ? 0 : ChangedLayers(mine, theirs, changes);
      (void)marks_.Mark(x, y, DiffOutlineKind(LayersOf(std::span<const LayerChange>(changes.data(), static_cast<std::size_t>(count)))));
    }
  }
}

std::vector<ListedLayer> MapComparison::ListedAt(const CellColumns& map, std::int32_t x, std::int32_t y) const {
  CellChanges changes;
  const int count = ChangedLayers(map.CellAt(x, y), otherCells_.CellAt(x, y), changes);
  std::vector<ListedLayer> listed;
  for (int i = 0; i < count; ++i) {
    const LayerChange& change = changes[static_cast<std::size_t>(i)];
    listed.push_back({change.Layer, {change.Old, change.New}});
  }
  return listed;
}

bool MapComparison::Take(MapEdit& edit, const CellColumns& map, std::int32_t x, std::int32_t y, ComparedSide side) {
  // The bounds are the edited map's, not those of the marks: a cell that only the other map has
  // can be outlined but not taken.
  if (side != ComparedSide::Other || x < 0 || y < 0 || x >= map.Width || y >= map.Height) return false;
  const MapCell& theirs = otherCells_.CellAt(x, y);
  CellChanges changes;
  const int count = ChangedLayers(map.CellAt(x, y), theirs, changes);
  // Nothing differs, so the cell is never requested from the edit.
  if (count == 0) return true;
  MapCell* cell = edit.CellAt(x, y);
  if (cell == nullptr) return false;
  // Only the differing layers are copied.
  for (int i = 0; i < count; ++i) CopyLayer(*cell, theirs, changes[static_cast<std::size_t>(i)].Layer);
  return true;
}

Result ReadMapToCompareWith(const std::filesystem::path& path, MapValue& map) {
  if (KindOfFile(path) == ComparedKind::Segment)
    return Result::Failure("it is a segment file; a map is compared with a map");
  // Read into a local and moved out at the end, so `map` keeps its contents on any failure.
  MapValue read;
  HeaderFacts header;
  MapBodyExtent extent;
  if (Result result = ReadMapToCompare(path, read, header, extent); !result) return result;
  if (Result whole = RequireWholeBody(extent); !whole) return whole;
  map = std::move(read);
  return Result::Success();
}

}  // namespace tarnwick
