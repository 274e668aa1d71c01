#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/document/cell_layers.h"
#include "core/pixels/surface.h"
#include "core/render/overview_export.h"
#include "core/render/picture_extent.h"

namespace tarnwick {

// The cells to outline on a picture of a map, each with its kind of change (1..255; 0 is
// none). One byte a cell, allocated once.
class OutlinedCells {
 public:
  OutlinedCells(std::int32_t width, std::int32_t height);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  // Outside the cells: nothing is marked, and the kind is 0.
  void Mark(std::int32_t x, std::int32_t y, std::uint8_t kind);
  std::uint8_t KindAt(std::int32_t x, std::int32_t y) const;
  // The kinds of column x (0 <= x < Width()), Height() of them.
  const std::uint8_t* Column(std::int32_t x) const {
    return kinds_.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(height_);
  }

 private:
  std::int32_t width_;
  std::int32_t height_;
  std::vector<std::uint8_t> kinds_;
};

// Draws on an overview picture (cell (x, y) at 6x, 4y, 6 x 4 pixels) a line two pixels wide
// around every group of neighbouring cells of one kind, on the group's edge pixels and the
// pixels just outside them, in the kind's colour (colours[kind - 1]; a kind without a colour is
// not drawn). So a single cell is a box of 8 x 6 pixels that leaves its middle to be seen, and a
// patch of cells is one outline. Lines are cut to the picture; a later cell's line covers an
// earlier one's where they meet.
void DrawOutlines(Surface& picture, const OutlinedCells& cells, std::span<const std::uint32_t> colours);

// Where a picture of outlines lies over the map: cell (x, y) starts at the paint-area pixel
// (Trunc(x * 48 * Zoom), Trunc(y * 32 * Zoom)), as the view places cells, and the picture's pixel
// (0, 0) is the paint-area pixel (Left, Top). The overview is zoom 1/8 from (0, 0).
struct OutlinePlacement {
  double Zoom = OverviewZoom;
  std::int64_t Left = 0;
  std::int64_t Top = 0;
  friend bool operator==(const OutlinePlacement&, const OutlinePlacement&) = default;
};

// The same lines for cells placed at any zoom, drawn only inside `clip` (picture pixels), where
// they end exactly as a drawing of the whole picture leaves them: a part of a picture can be
// cleared and drawn again alone. Only the cells whose lines reach the clip are visited.
void DrawOutlines(Surface& picture, const OutlinedCells& cells, std::span<const std::uint32_t> colours,
                  const OutlinePlacement& placement, const PixelRect& clip);

// The picture pixels in which the lines of the cells of [left, right) x [top, bottom) can lie.
PixelRect OutlinePixels(const OutlinePlacement& placement, std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom);

// The kinds of a diff's picture: a cell changed in one layer has that layer's kind, one changed
// in several layers the last kind.
inline constexpr std::uint8_t SeveralLayersKind = CellLayerCount + 1;
std::uint8_t DiffOutlineKind(CellLayerSet changed);
// By layer, in the order of AllCellLayers, then several layers.
inline constexpr std::array<std::uint32_t, CellLayerCount + 1> DiffOutlineColours = {
    0xFFFF8000u,  // tiles: orange
    0xFFFFE000u,  // small tiles: yellow
    0xFFFF0000u,  // objects: red
    0xFFFF00FFu,  // marks: magenta
    0xFF0060FFu,  // animation: blue
    0xFF00FFFFu,  // lights: cyan
    0xFF00C000u,  // doors: green
    0xFF000000u,  // several layers: black
};

// The kinds of a merge's picture.
inline constexpr std::uint8_t ConflictKind = 1;
inline constexpr std::uint8_t FromTheirsKind = 2;
inline constexpr std::array<std::uint32_t, 2> MergeOutlineColours = {
    0xFFFF0000u,  // a conflict: red
    0xFF0060FFu,  // took changes from theirs: blue
};

}  // namespace tarnwick
