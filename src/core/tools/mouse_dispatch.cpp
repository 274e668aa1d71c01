/*
 * Turns mouse presses and moves over the paint area into edits of the map document. Both handlers
 * give up while an edit is open, drop the cursor preview, map the pixel to a cell and let the
 * current tool work through RunEdit, which commits one edit per event. The step ids kept between
 * events decide which history step or stroke a commit belongs to. Presses leave the preview
 * erased; the next move draws it again.
 */
#include "core/tools/mouse_dispatch.h"

#include <cmath>

#include "core/render/status_line.h"
#include "core/util/map_units.h"

namespace tarnwick {

namespace {

// Far beyond the grid, yet small enough that the tools' offsets around a cell cannot overflow.
constexpr double FarthestCell = 1.0e9;

}  // namespace

MouseDispatch::MouseDispatch(ToolServices services, ViewState& view) : services_(services), view_(view) {}

void MouseDispatch::SetWindowOrigin(std::int32_t x, std::int32_t y) {
  originX_ = x;
  originY_ = y;
}

bool MouseDispatch::CursorShowsFootprint() const {
  return CurrentTool().Cursor(ToolCell{}, services_.tools).Footprint;
}

bool MouseDispatch::CellAt(int x, int y, ToolCell& cell) const {
  const double zoom = view_.ZoomFactor;
  if (x < 0 || y < 0 || !(zoom > 0.0) || !std::isfinite(zoom)) return false;
  // The clamp comes before the cast, since converting a double beyond the range of int is
  // undefined; a tiny zoom can give such a quotient.
  cell.col = static_cast<int>(std::fmin(std::trunc(static_cast<double>(x) / CellWidth / zoom), FarthestCell));
  cell.row = static_cast<int>(std::fmin(std::trunc(static_cast<double>(y) / CellHeight / zoom), FarthestCell));
  return true;
}

MapTool& MouseDispatch::CurrentTool() const { return table_.Find(services_.tools.Tool, services_.tools.Draw); }

void MouseDispatch::ErasePreview() {
  if (!view_.PreviewShown) return;
  view_.PreviewShown = false;
  services_.host.PreviewChanged();
}

void MouseDispatch::DrawPreview(const ToolCell& cell) {
  // A shown preview is not moved, so ErasePreview has to run first or the old cell would stay.
  if (view_.PreviewShown) return;
  view_.PreviewCol = cell.col;
  view_.PreviewRow = cell.row;
  view_.PreviewShown = true;
  services_.host.PreviewChanged();
}

void MouseDispatch::ShowStatusFor(const ToolCell& cell) {
  services_.host.ShowStatus(StatusLineText(services_.doc, cell.col, cell.row, originX_, originY_));
}

template <typename Work>
void MouseDispatch::RunEdit(MapTool& tool, Work work) {
  MapEdit edit = services_.doc.BeginEdit(tool.StepName());
  ToolContext ctx{services_.doc, edit, services_.tools, services_.random, services_.host};
  work(ctx);
  // A press has reset stroke_ to NoStep, so its own commit starts a new step even when strokeTool_
  // still names the same brush; a tool changed in mid-drag fails the pointer test and starts one
  // too.
  const bool joins = tool.Strokes() && strokeTool_ == &tool;
  const MapDocument::StepId step = edit.Commit(joins ? stroke_ : MapDocument::NoStep, dragStroke_);
  if (dragStroke_ == MapDocument::NoStep) dragStroke_ = step;
  if (tool.Strokes()) {
    stroke_ = step;
    strokeTool_ = &tool;
  }
}

void MouseDispatch::MapPaintMouseDown(MouseButton button, const ShiftState& held, int x, int y) {
  // A dialog of a press still running (light, door) lets no second edit in.
  if (services_.doc.EditOpen()) return;
  ErasePreview();
  ToolCell cell;
  if (!CellAt(x, y, cell)) return;

  // The pressed button is held while its press is handled.
  ShiftState shift = held;
  shift.Left |= button == MouseButton::Left;
  shift.Right |= button == MouseButton::Right;
  shift.Middle |= button == MouseButton::Middle;

  // A press begins a stroke.
  stroke_ = MapDocument::NoStep;
  dragStroke_ = MapDocument::NoStep;
  MapTool& tool = CurrentTool();
  RunEdit(tool, [&](ToolContext& ctx) { tool.Press(ctx, cell, button, shift); });
}

void MouseDispatch::MapPaintMouseMove(const ShiftState& shift, int x, int y) {
  // A move with no button held ends the drag: a later one is not of its stroke.
  if (!shift.Left && !shift.Right && !shift.Middle) dragStroke_ = MapDocument::NoStep;
  // Tested after the reset above, so that a move without buttons ends the drag even while an edit
  // is open.
  if (services_.doc.EditOpen()) return;
  ErasePreview();
  ToolCell cell;
  if (!CellAt(x, y, cell)) return;

  MapTool& tool = CurrentTool();
  RunEdit(tool, [&](ToolContext& ctx) { tool.Drag(ctx, cell, shift); });
  if (tool.DragNeedsCtrl(shift, services_.tools)) services_.host.DragNeedsCtrl();

  const CursorPreview cursor = tool.Cursor(cell, services_.tools);
  if (!cursor.Shown) return;
  // Status and preview use the tool's snapped cell, not the pointer's: with AutoBigTileTool, cell
  // (7, 5) shows as (4, 4).
  ShowStatusFor(cursor.At);
  DrawPreview(cursor.At);
}

}  // namespace tarnwick
