#pragma once

#include <cstdint>

#include "core/tools/tool_state.h"

namespace tarnwick {

// The deepest nesting of the attribute fill; cells further along a path are not reached.
inline constexpr int FillAttributeDepthLimit = 65535;

// Fills the connected full or empty positions of FillSourceSet with random full pieces of the
// selected set; (col, row) are even.
void FillBigTiles(ToolContext& ctx, int col, int row, const ShiftState& shift);

// Sets BackMark (left button) and/or FrontMark (right button) on the area around the cell
// bounded by cells with an ExtraImage and by the map's edges.
void FillAttribute(ToolContext& ctx, int col, int row, const ShiftState& shift);
// The same with another nesting limit (cells at that depth or deeper are not reached).
void FillAttribute(ToolContext& ctx, int col, int row, const ShiftState& shift, std::int32_t depthLimit);

// Clears objects (small tiles with Alt), animation and door values of the cell, of 3 x 3
// cells with Ctrl or of 21 x 21 cells with Shift.
void EraseCells(ToolContext& ctx, int col, int row, const ShiftState& shift);

// Sets (clears with Ctrl) BackMark for the left button or FrontMark for the right button on
// the cell, or on 5 x 5 cells with Shift.
void BrushAttribute(ToolContext& ctx, int col, int row, const ShiftState& shift, MouseButton button);

}  // namespace tarnwick
