/*
 * Keeps a selection as a list of rectangles that do not overlap, and derives its bounds, cell
 * count, size text and outline from them. Add and Remove snap their rectangle to blocks of 2 x 2
 * cells and pass it to CutOut; Add appends it only afterwards, so areas can be summed without
 * counting a cell twice. ClippedTo returns a separate copy trimmed to the map, which SizeText
 * measures. Outline paints the rectangles into a BlockMask and has JoinEdges gather the borders
 * into runs.
 */
#include "core/regions/cell_selection.h"

#include <algorithm>
#include <cstddef>

namespace tarnwick {

namespace {

// The outline is worked out on blocks of 2 x 2 cells, the unit every rectangle is made of.
constexpr std::int32_t Block = 2;

// Rectangles that do not meet would give crossed sides, such as Left 6 and Right 4 for columns
// 0..4 and 6..8, so every empty result is replaced by a default CellRect.
CellRect Intersection(const CellRect& a, const CellRect& b) {
  const CellRect cut{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                     std::min(a.Bottom, b.Bottom)};
  return cut.Empty() ? CellRect{} : cut;
}

std::int64_t Area(const CellRect& rect) {
  return rect.Empty() ? 0 : std::int64_t{rect.Right - rect.Left} * (rect.Bottom - rect.Top);
}

// Which blocks of `bounds` the rectangles cover, row by row.
class BlockMask {
 public:
  // Expects each rectangle to lie inside `bounds` and on its block grid, since Index does not
  // check. With bounds starting at column 4, a rectangle over columns 8..12 marks blocks 2 and 3.
  BlockMask(const CellRect& bounds, const std::vector<CellRect>& rects)
      : bounds_(bounds),
        columns_((bounds.Right - bounds.Left) / Block),
        rows_((bounds.Bottom - bounds.Top) / Block),
        covered_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {
    for (const CellRect& rect : rects)
      for (std::int32_t r = (rect.Top - bounds.Top) / Block; r < (rect.Bottom - bounds.Top) / Block; ++r)
        for (std::int32_t c = (rect.Left - bounds.Left) / Block; c < (rect.Right - bounds.Left) / Block; ++c)
          covered_[Index(c, r)] = 1;
  }

  std::int32_t Columns() const { return columns_; }
  std::int32_t Rows() const { return rows_; }
  // Outside the bounds nothing is covered.
  bool Covered(std::int32_t c, std::int32_t r) const {
    // Outline asks for blocks one step outside on each side; the false they get is what gives the
    // selection its outer border.
    return c >= 0 && r >= 0 && c < columns_ && r < rows_ && covered_[Index(c, r)] != 0;
  }
  std::int32_t CellX(std::int32_t c) const { return bounds_.Left + c * Block; }
  std::int32_t CellY(std::int32_t r) const { return bounds_.Top + r * Block; }

 private:
  std::size_t Index(std::int32_t c, std::int32_t r) const {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
  }

  CellRect bounds_;
  std::int32_t columns_;
  std::int32_t rows_;
  std::vector<std::uint8_t> covered_;
};

// The edges along one line of blocks (`line` 0..lines), joined into runs: `differs(line, i)`
// says whether block i on either side of the line is covered on one side only.
template <typename Differs, typename Emit>
void JoinEdges(std::int32_t lines, std::int32_t length, Differs differs, Emit emit) {
  // There is one more border than there are lines of blocks, hence `<=`.
  for (std::int32_t line = 0; line <= lines; ++line) {
    std::int32_t start = -1;
    // Runs one step past the end, where `edge` is false without calling `differs`, so a run
    // reaching the last block is still emitted. With length 3 and edges at 1 and 2, start is 1 and
    // the run goes out as 1 to 3.
    for (std::int32_t i = 0; i <= length; ++i) {
      const bool edge = i < length && differs(line, i);
      if (edge && start < 0) start = i;
      if (!edge && start >= 0) {
        emit(line, start, i);
        start = -1;
      }
    }
  }
}

}  // namespace

CellRect CellSelection::Snapped(const CellRect& rect) {
  const CellRect even{EvenFloor(rect.Left), EvenFloor(rect.Top), EvenCeil(rect.Right), EvenCeil(rect.Bottom)};
  return Intersection(even, CellRect{0, 0, SelectionArea, SelectionArea});
}

// The corners may come in any order and both belong to the drag, so 1 is added for the excluded
// right and bottom sides. Dragging from (5, 3) to (2, 3) gives columns 2..6 and rows 3..4, which
// snap to rows 2..4.
CellRect CellSelection::OfDrag(std::int32_t col0, std::int32_t row0, std::int32_t col1, std::int32_t row1) {
  return Snapped(CellRect{std::min(col0, col1), std::min(row0, row1), std::max(col0, col1) + 1,
                          std::max(row0, row1) + 1});
}

// The old selection goes even when the new rectangle snaps to nothing, which leaves the selection
// empty.
void CellSelection::Replace(const CellRect& rect) {
  rects_.clear();
  Add(rect);
}

void CellSelection::Add(const CellRect& rect) {
  const CellRect snapped = Snapped(rect);
  if (snapped.Empty()) return;
  CutOut(snapped);
  rects_.push_back(snapped);
}

void CellSelection::Remove(const CellRect& rect) {
  const CellRect snapped = Snapped(rect);
  if (!snapped.Empty()) CutOut(snapped);
}

void CellSelection::SelectAll(std::int32_t mapWidth, std::int32_t mapHeight) {
  Replace(CellRect{0, 0, mapWidth, mapHeight});
}

// The shift is made even so that rectangles stay on whole blocks: 3 moves them by 2. What leaves
// the area is cut off for good, so shifting back does not restore it.
void CellSelection::Offset(std::int32_t dx, std::int32_t dy) {
  const std::int32_t evenDx = EvenFloor(dx);
  const std::int32_t evenDy = EvenFloor(dy);
  std::vector<CellRect> moved;
  for (const CellRect& rect : rects_) {
    // In 64 bits: a shift of any size must not overflow before it is clipped.
    const auto shifted = [](std::int32_t side, std::int32_t by) {
      return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{side} + by, 0, SelectionArea));
    };
    const CellRect clipped{shifted(rect.Left, evenDx), shifted(rect.Top, evenDy), shifted(rect.Right, evenDx),
                           shifted(rect.Bottom, evenDy)};
    // A rectangle pushed wholly outside has both sides clamped to the same border and is dropped
    // here.
    if (!clipped.Empty()) moved.push_back(clipped);
  }
  rects_ = std::move(moved);
}

bool CellSelection::Contains(std::int32_t col, std::int32_t row) const {
  return std::any_of(rects_.begin(), rects_.end(), [&](const CellRect& rect) { return rect.Contains(col, row); });
}

CellRect CellSelection::Bounds() const {
  CellRect bounds;
  for (const CellRect& rect : rects_) bounds = bounds.United(rect);
  return bounds;
}

std::int64_t CellSelection::CellCount() const {
  std::int64_t count = 0;
  for (const CellRect& rect : rects_) count += Area(rect);
  return count;
}

CellSelection CellSelection::ClippedTo(std::int32_t mapWidth, std::int32_t mapHeight) const {
  const CellRect map{0, 0, std::max(mapWidth, 0), std::max(mapHeight, 0)};
  CellSelection clipped;
  // Parts are stored directly and not through Add, whose snapping would widen them again: on a map
  // 5 columns wide a part ending at column 5 would grow to 6. Parts of separate rectangles cannot
  // overlap, so no cutting is needed.
  for (const CellRect& rect : rects_)
    if (const CellRect part = Intersection(rect, map); !part.Empty()) clipped.rects_.push_back(part);
  return clipped;
}

// Replaces each rectangle that meets `rect` with up to four pieces around the cut. Taking columns
// and rows 2..4 out of an 8 x 8 rectangle at the origin leaves 8 x 2 above, 8 x 4 below, 2 x 2 to
// the left and 4 x 2 to the right: 60 of 64 cells.
void CellSelection::CutOut(const CellRect& rect) {
  std::vector<CellRect> kept;
  kept.reserve(rects_.size() + 4);
  for (const CellRect& old : rects_) {
    const CellRect cut = Intersection(old, rect);
    if (cut.Empty()) {
      kept.push_back(old);
      continue;
    }
    // What is left of `old`: a band above and below the cut, and beside it between them.
    const CellRect pieces[] = {
        {old.Left, old.Top, old.Right, cut.Top},
        {old.Left, cut.Bottom, old.Right, old.Bottom},
        {old.Left, cut.Top, cut.Left, cut.Bottom},
        {cut.Right, cut.Top, old.Right, cut.Bottom},
    };
    // Where the cut reaches a side of `old`, the piece on that side is empty and is left out; a
    // fully covered rectangle leaves none.
    for (const CellRect& piece : pieces)
      if (!piece.Empty()) kept.push_back(piece);
  }
  rects_ = std::move(kept);
}

std::vector<OutlineEdge> CellSelection::Outline() const {
  std::vector<OutlineEdge> edges;
  if (rects_.empty()) return edges;
  const BlockMask mask(Bounds(), rects_);
  // The first pass finds horizontal edges by comparing each block with the one above, the second
  // vertical ones by comparing it with its left neighbour. A single block yields four edges, and
  // borders between touching rectangles yield none.
  JoinEdges(
      mask.Rows(), mask.Columns(), [&](std::int32_t r, std::int32_t c) { return mask.Covered(c, r - 1) != mask.Covered(c, r); },
      [&](std::int32_t r, std::int32_t from, std::int32_t to) {
        edges.push_back(OutlineEdge{true, mask.CellY(r), mask.CellX(from), mask.CellX(to)});
      });
  JoinEdges(
      mask.Columns(), mask.Rows(), [&](std::int32_t c, std::int32_t r) { return mask.Covered(c - 1, r) != mask.Covered(c, r); },
      [&](std::int32_t c, std::int32_t from, std::int32_t to) {
        edges.push_back(OutlineEdge{false, mask.CellX(c), mask.CellY(from), mask.CellY(to)});
      });
  return edges;
}

std::string CellSelection::SizeText(std::int32_t mapWidth, std::int32_t mapHeight) const {
  const CellSelection onMap = ClippedTo(mapWidth, mapHeight);
  if (onMap.Empty()) return {};
  const CellRect bounds = onMap.Bounds();
  std::string text = std::to_string(bounds.Right - bounds.Left) + " x " + std::to_string(bounds.Bottom - bounds.Top);
  // The count is added only when the selection does not fill its bounds. Two 2 x 2 rectangles with
  // a gap of two columns between them give "6 x 2, 8 cells", since the bounds hold 12.
  if (const std::int64_t cells = onMap.CellCount(); cells != Area(bounds)) text += ", " + std::to_string(cells) + " cells";
  return text;
}

}  // namespace tarnwick
