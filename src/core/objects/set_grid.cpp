/*
 * Draws a set as a quarter-size preview in one grid cell and turns grid keys into list operations.
 * Drawing only reads the set; key handling may change the list, and its result tells the caller
 * what to repaint or open.
 */
#include "core/objects/set_grid.h"

#include <cstdint>
#include <string>

#include "core/imagelib/library_ids.h"
#include "core/objects/screen_range.h"
#include "core/render/canvas.h"
#include "core/util/map_units.h"

namespace tarnwick {

namespace {

constexpr double QuarterZoom = 0.25;
// A cell at a quarter of its size.
constexpr std::int64_t QuarterCellWidth = CellWidth / 4;
constexpr std::int64_t QuarterCellHeight = CellHeight / 4;
// The anchor cell's top-left corner inside the grid cell: (W / 2 - 12, H / 2).
constexpr std::int64_t AnchorX = SetGridColWidth / 2 - QuarterCellWidth;
constexpr std::int64_t AnchorY = SetGridRowHeight / 2;

}  // namespace

void DrawObjectSetCell(const ObjectSet* set, int left, int top, Canvas& canvas) {
  if (set == nullptr) return;
  const auto cornerOf = [&](const ObjectSetEntry& e, std::int64_t& x, std::int64_t& y) {
    // The quarter sizes are 64-bit, so a product with any 32-bit offset cannot overflow. With a
    // quarter width of 12, Dx 2 lands 24 pixels right of the anchor.
    x = left + AnchorX + QuarterCellWidth * e.Dx;
    y = top + AnchorY + QuarterCellHeight * e.Dy;
    return OnAnyScreen(x) && OnAnyScreen(y + QuarterCellHeight);
  };
  std::int64_t x = 0, y = 0;
  // Tiles get a pass of their own, so objects cover them whatever the entry order.
  for (const ObjectSetEntry& e : set->Entries) {
    if (e.TileIndex < 0 || !cornerOf(e, x, y)) continue;
    canvas.DrawScaled(LibraryTiles, static_cast<int>(x), static_cast<int>(y), e.TileIndex, QuarterZoom);
  }
  bool animated = false;
  for (const ObjectSetEntry& e : set->Entries) {
    if (e.ObjectRef < 0) continue;
    // Noted before the range check, so an animated object too far out to draw still brings up the
    // label.
    animated |= e.Frames > 0;
    if (!cornerOf(e, x, y)) continue;
    canvas.DrawScaledTransparent(ObjectLibraryId(ObjectLibraryOf(e.ObjectRef)), static_cast<int>(x),
                                 static_cast<int>(y + QuarterCellHeight), ObjectImageOf(e.ObjectRef), QuarterZoom,
                                 false);
  }
  // An animated entry implies a non-empty set, so back() is valid. The number is the last entry's
  // Ticks, whichever entry is animated.
  if (animated) canvas.DrawText(left, top, "animation " + std::to_string(set->Entries.back().Ticks));
}

SetGridKeyResult SetGridKeyDown(ObjectSetList& list, int row, SetGridKey key, const ShiftState& held) {
  // Insert needs the modifier alone: Ctrl+Shift+Insert matches neither test and inserts an empty
  // slot.
  const bool onlyCtrl = held.Ctrl && !held.Shift && !held.Alt;
  const bool onlyShift = held.Shift && !held.Ctrl && !held.Alt;
  switch (key) {
    case SetGridKey::Enter:
      return SetGridKeyResult::OpenEditor;
    case SetGridKey::Insert:
      if (onlyCtrl) {
        list.CopyObjectSet(row);
        return SetGridKeyResult::Handled;
      }
      if (onlyShift)
        list.PasteObjectSet(row);
      else
        list.InsertEmptySlot(row);
      return SetGridKeyResult::RepaintGrid;
    case SetGridKey::Delete:
      list.DeleteSlot(row, held.Ctrl);
      return SetGridKeyResult::RepaintGrid;
    case SetGridKey::F5:
      return SetGridKeyResult::RepaintMap;
    case SetGridKey::Undo:
      // With nothing to undo the key still counts as handled, just without a repaint.
      return list.Undo() ? SetGridKeyResult::RepaintGrid : SetGridKeyResult::Handled;
    case SetGridKey::Redo:
      return list.Redo() ? SetGridKeyResult::RepaintGrid : SetGridKeyResult::Handled;
    case SetGridKey::Other:
      break;
  }
  return SetGridKeyResult::NotHandled;
}

}  // namespace tarnwick
