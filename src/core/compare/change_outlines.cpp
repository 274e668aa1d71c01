#include "core/compare/change_outlines.h"

#include <algorithm>

#include "core/render/overview_export.h"

namespace tarnwick {

namespace {

// Fills the pixels [left, right) x [top, bottom), cut to the picture.
void FillBox(Surface& picture, int left, int top, int right, int bottom, std::uint32_t colour) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, picture.Width());
  bottom = std::min(bottom, picture.Height());
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) std::fill(picture.Row(y) + left, picture.Row(y) + right, colour);
}

}  // namespace

OutlinedCells::OutlinedCells(std::int32_t width, std::int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      kinds_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

void OutlinedCells::Mark(std::int32_t x, std::int32_t y, std::uint8_t kind) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  kinds_[static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y)] = kind;
}

std::uint8_t OutlinedCells::KindAt(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return kinds_[static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y)];
}

void DrawOutlines(Surface& picture, const OutlinedCells& cells, std::span<const std::uint32_t> colours) {
  constexpr int W = OverviewCellWidth;
  constexpr int H = OverviewCellHeight;
  for (std::int32_t x = 0; x < cells.Width(); ++x) {
    for (std::int32_t y = 0; y < cells.Height(); ++y) {
      const std::uint8_t kind = cells.KindAt(x, y);
      if (kind == 0 || kind > colours.size()) continue;
      const std::uint32_t colour = colours[kind - 1u];
      // The block's pixels, one more on every side.
      const int left = x * W - 1, top = y * H - 1, right = (x + 1) * W + 1, bottom = (y + 1) * H + 1;
      if (cells.KindAt(x, y - 1) != kind) FillBox(picture, left, top, right, top + 2, colour);
      if (cells.KindAt(x, y + 1) != kind) FillBox(picture, left, bottom - 2, right, bottom, colour);
      if (cells.KindAt(x - 1, y) != kind) FillBox(picture, left, top, left + 2, bottom, colour);
      if (cells.KindAt(x + 1, y) != kind) FillBox(picture, right - 2, top, right, bottom, colour);
    }
  }
}

std::uint8_t DiffOutlineKind(CellLayerSet changed) {
  std::uint8_t kind = 0;
  for (const CellLayer layer : AllCellLayers) {
    if (!changed.Has(layer)) continue;
    if (kind != 0) return SeveralLayersKind;
    kind = static_cast<std::uint8_t>(static_cast<int>(layer) + 1);
  }
  return kind;
}

}  // namespace tarnwick
