#include "core/tools/fill_erase.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/document/cell_grid.h"
#include "core/tools/big_autotile.h"
#include "core/tools/depth_first.h"

namespace tarnwick {

namespace {

// The map's area, cut to the grid so that a document with a bad size cannot reach past it.
struct MapArea {
  int width;
  int height;

  explicit MapArea(const MapDocument& doc)
      : width(std::clamp(doc.MapWidth(), 0, CellGrid::Size)), height(std::clamp(doc.MapHeight(), 0, CellGrid::Size)) {}

  bool Contains(int c, int r) const { return c >= 0 && r >= 0 && c < width && r < height; }
  std::size_t Index(int c, int r) const { return static_cast<std::size_t>(c) * height + r; }
  std::size_t Count() const { return static_cast<std::size_t>(width) * height; }
};

// The Fill's view of a position: an empty one belongs to no set (-1).
int FillSetOf(const MapDocument& doc, int c, int r) {
  const int v = doc.GetBackImage(c, r);
  return v < 0 ? -1 : v / BigTileSetSize;
}

bool IsEmptyOrFullPiece(int piece) { return piece >= -1 && piece <= 4; }

// Big-tile fills and the attribute fill step this far between neighbours.
constexpr int BigTileStep = 2;
constexpr int CellStep = 1;

constexpr int EraseRadiusCtrl = 1;
constexpr int EraseRadiusShift = 10;
constexpr int BrushRadiusShift = 2;

// 0..999: the cells the Eraser may touch (the wide write range).
bool InEraseRange(int c, int r) { return c >= 0 && r >= 0 && c <= 999 && r <= 999; }
// 0..998: the cells the Attribute brush may touch.
bool InBrushRange(int c, int r) { return c >= 0 && r >= 0 && c <= 998 && r <= 998; }

std::uint16_t WithMark(std::uint16_t value, std::uint16_t mark, bool set) {
  return static_cast<std::uint16_t>(set ? value | mark : value & ~mark);
}

}  // namespace

void FillBigTiles(ToolContext& ctx, int col, int row, const ShiftState&) {
  const MapArea area(ctx.doc);
  const int selected = ctx.tools.SelectedTileSet;
  const int source = ctx.tools.FillSourceSet;
  // A filled position normally stops later visits by its new set; the record also stops them
  // when a set number too large for the cell wraps into the source set.
  std::vector<bool> filled(area.Count());

  VisitDepthFirst(col, row, BigTileStep, [&](int c, int r, std::int32_t) {
    if (!area.Contains(c, r)) return false;
    const int set = FillSetOf(ctx.doc, c, r);
    const int piece = ctx.doc.GetBackImage(c, r) % BigTileSetSize;
    if (set != source || !IsEmptyOrFullPiece(piece) || set == selected) return false;
    if (filled[area.Index(c, r)]) return false;
    filled[area.Index(c, r)] = true;
    PutPiece(ctx, c, r, ctx.random.Below(5), selected);
    return true;
  });
}

void FillAttribute(ToolContext& ctx, int col, int row, const ShiftState& shift) {
  FillAttribute(ctx, col, row, shift, FillAttributeDepthLimit);
}

void FillAttribute(ToolContext& ctx, int col, int row, const ShiftState& shift, std::int32_t depthLimit) {
  const MapArea area(ctx.doc);
  std::vector<bool> visited(area.Count());

  VisitDepthFirst(col, row, CellStep, [&](int c, int r, std::int32_t depth) {
    if (depth >= depthLimit) return false;
    if (!area.Contains(c, r) || visited[area.Index(c, r)]) return false;
    if (!shift.Left && !shift.Right) return false;
    if (ctx.doc.MapGrid().At(c, r).ExtraImage != 0) return false;
    visited[area.Index(c, r)] = true;
    ctx.tools.FillDepth = depth;
    MapCell& cell = *ctx.edit.CellAt(c, r);
    if (shift.Left) cell.BackImage |= BackMark;
    if (shift.Right) cell.FrontImage |= FrontMark;
    return true;
  });
}

void EraseCells(ToolContext& ctx, int col, int row, const ShiftState& shift) {
  const int radius = shift.Shift ? EraseRadiusShift : shift.Ctrl ? EraseRadiusCtrl : 0;
  for (int c = col - radius; c <= col + radius; ++c) {
    for (int r = row - radius; r <= row + radius; ++r) {
      if (!InEraseRange(c, r)) continue;
      MapCell& cell = *ctx.edit.CellAt(c, r);
      if (shift.Alt)
        cell.MiddleImage = 0;
      else
        cell.FrontImage = 0;
      cell.AniFrame = 0;
      cell.AniTick = 0;
      cell.DoorIndex = 0;
      cell.DoorOffset = 0;
    }
  }
}

void BrushAttribute(ToolContext& ctx, int col, int row, const ShiftState& shift, MouseButton button) {
  if (button != MouseButton::Left && button != MouseButton::Right) return;
  const int radius = shift.Shift ? BrushRadiusShift : 0;
  for (int c = col - radius; c <= col + radius; ++c) {
    for (int r = row - radius; r <= row + radius; ++r) {
      if (!InBrushRange(c, r)) continue;
      // Cell fields are packed: read and write them by value, never through a reference.
      MapCell& cell = *ctx.edit.CellAt(c, r);
      if (button == MouseButton::Left)
        cell.BackImage = WithMark(cell.BackImage, BackMark, !shift.Ctrl);
      else
        cell.FrontImage = WithMark(cell.FrontImage, FrontMark, !shift.Ctrl);
    }
  }
}

}  // namespace tarnwick
