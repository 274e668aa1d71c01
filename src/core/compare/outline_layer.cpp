/*
 * Keeps a picture of the outlines for one view and redraws as little of it as it can. Show moves
 * the kept pixels on a scroll and redraws the uncovered strips, or draws everything when nothing
 * can be kept; CellsChanged redraws around changed marks. All drawing is placed by shown_, so that
 * must hold the new view before Redraw runs. Show compares views only, so changed marks have to
 * come through CellsChanged or Forget.
 */
#include "core/compare/outline_layer.h"

#include <algorithm>
#include <cstring>

namespace tarnwick {

namespace {

constexpr std::uint32_t Clear = 0;

// Rectangles that do not meet give a right edge at or before the left, or a bottom at or above the
// top; callers test for that with Empty().
PixelRect Intersected(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

}  // namespace

void OutlineLayer::Release() {
  pixels_ = Surface();
  valid_ = false;
}

void OutlineLayer::Redraw(const OutlinedCells& cells, std::span<const std::uint32_t> colours, const PixelRect& area) {
  const PixelRect clip = Intersected(area, {0, 0, pixels_.Width(), pixels_.Height()});
  if (clip.Empty()) return;
  for (std::int64_t y = clip.Top; y < clip.Bottom; ++y) {
    // Lines of marks since taken away would stay if the area were not cleared first.
    std::uint32_t* row = pixels_.Row(static_cast<int>(y));
    std::fill(row + clip.Left, row + clip.Right, Clear);
  }
  DrawOutlines(pixels_, cells, colours, Placement(), clip);
}

void OutlineLayer::Shift(std::int64_t dx, std::int64_t dy) {
  const int width = pixels_.Width();
  const int height = pixels_.Height();
  // The columns [from, to) of the new picture are kept, read dx further on.
  const auto from = static_cast<int>(std::max<std::int64_t>(0, -dx));
  const auto to = static_cast<int>(std::min<std::int64_t>(width, width - dx));
  const auto copy = [&](int y) {
    const std::int64_t source = y + dy;
    if (source < 0 || source >= height || from >= to) return;
    std::memmove(pixels_.Row(y) + from, pixels_.Row(static_cast<int>(source)) + from + dx,
                 static_cast<std::size_t>(to - from) * sizeof(std::uint32_t));
  };
  // Rows are read before they are written over.
  if (dy >= 0) {
    for (int y = 0; y < height; ++y) copy(y);
  } else {
    // With dy = -2 row y reads row y - 2, which a pass from the top would already have
    // overwritten.
    for (int y = height - 1; y >= 0; --y) copy(y);
  }
}

void OutlineLayer::Show(const OutlinedCells& cells, std::span<const std::uint32_t> colours, const View& view) {
  if (Shows(view)) return;
  const std::int64_t dx = view.Left - shown_.Left;
  const std::int64_t dy = view.Top - shown_.Top;
  // Old pixels are of use only at the same zoom and size, and only if the two views overlap: a
  // move by the full width or height leaves nothing to keep.
  const bool scrolled = valid_ && view.Zoom == shown_.Zoom && view.Width == shown_.Width &&
                        view.Height == shown_.Height && dx > -view.Width && dx < view.Width &&
                        dy > -view.Height && dy < view.Height;
  if (!scrolled) {
    pixels_.Resize(std::max(view.Width, 0), std::max(view.Height, 0), Clear);
    shown_ = view;
    valid_ = true;
    DrawOutlines(pixels_, cells, colours, Placement(), {0, 0, pixels_.Width(), pixels_.Height()});
    return;
  }
  Shift(dx, dy);
  shown_ = view;
  // The strips the scroll uncovered: columns at one side, rows at the top or bottom.
  const std::int64_t width = view.Width;
  const std::int64_t height = view.Height;
  // With dx = 30 and a width of 100 this redraws columns 70 to 99. When both dx and dy moved, the
  // corner is drawn twice, which does no harm as each pass clears it first.
  if (dx > 0) Redraw(cells, colours, {width - dx, 0, width, height});
  if (dx < 0) Redraw(cells, colours, {0, 0, -dx, height});
  if (dy > 0) Redraw(cells, colours, {0, height - dy, width, height});
  if (dy < 0) Redraw(cells, colours, {0, 0, width, -dy});
}

// `cells` must already hold the new marks, as the lines are drawn from it here.
PixelRect OutlineLayer::CellsChanged(const OutlinedCells& cells, std::span<const std::uint32_t> colours,
                                     const CellRect& rect) {
  if (!valid_ || rect.Empty()) return {};
  // A neighbour's line along the changed cells lies in their pixels and the one beyond them.
  const PixelRect reach = Intersected(OutlinePixels(Placement(), rect.Left, rect.Top, rect.Right, rect.Bottom),
                                      {0, 0, pixels_.Width(), pixels_.Height()});
  if (reach.Empty()) return {};
  Redraw(cells, colours, reach);
  return reach;
}

}  // namespace tarnwick
