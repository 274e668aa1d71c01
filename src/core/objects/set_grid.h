#pragma once

#include "core/objects/object_set.h"
#include "core/util/shift_state.h"

namespace tarnwick {

class Canvas;

// The "Object Sets" window's grid: one column of cells 120 x 100, one set a row.
inline constexpr int SetGridColWidth = 120;
inline constexpr int SetGridRowHeight = 100;

// Draws a row's set in its grid cell whose top-left corner is (left, top), at a quarter of the
// map's size around the cell's middle: tiles first, then objects growing upwards from the
// bottom of their quarter cell, then "animation " and the last entry's Ticks when an entry
// with an object has frames. Not clipped to the cell; entries too far away to be on any screen
// are not drawn. Nothing for a null set.
void DrawObjectSetCell(const ObjectSet* set, int left, int top, Canvas& canvas);

// Keys on the set grid that the window handles itself; others keep the grid's own behaviour.
// Undo and Redo are Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z): the set list's own history.
enum class SetGridKey { Enter, Insert, Delete, F5, Undo, Redo, Other };

// What the window does after a key.
enum class SetGridKeyResult {
  NotHandled,    // the grid's own behaviour (arrows, ...)
  Handled,       // the list may have changed; nothing to repaint (Ctrl+Insert copies)
  RepaintGrid,   // the list may have changed: repaint the grid (its row count is RowCount())
  OpenEditor,    // Enter: as a double click on the row
  RepaintMap,    // F5: repaint the main window's map view
};

// Insert: exactly Ctrl copies the row's set, exactly Shift pastes at the row, anything else
// inserts an empty slot. Delete: with Ctrl (whatever else is held) removes the row's slot,
// without it only an empty slot. "Exactly" counts Shift, Ctrl and Alt. Undo and Redo walk the
// list's history.
SetGridKeyResult SetGridKeyDown(ObjectSetList& list, int row, SetGridKey key, const ShiftState& held);

}  // namespace tarnwick
