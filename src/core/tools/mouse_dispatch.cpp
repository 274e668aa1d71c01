#include "core/tools/mouse_dispatch.h"

#include <cmath>
#include <optional>

#include "core/render/status_line.h"
#include "core/tools/big_autotile.h"
#include "core/tools/fill_erase.h"
#include "core/tools/placement.h"
#include "core/tools/small_autotile.h"
#include "core/util/map_units.h"

namespace tarnwick {

namespace {

// Far beyond the grid, yet small enough that the tools' offsets around a cell cannot overflow.
constexpr double FarthestCell = 1.0e9;

int SnapDown(int value, int multiple) { return (value / multiple) * multiple; }

MouseButton BrushButtonOf(MouseButton button) {
  return button == MouseButton::Left || button == MouseButton::Right ? button : MouseButton::None;
}

}  // namespace

MouseDispatch::MouseDispatch(ToolContext context, ViewState& view)
    : ctx_(context), view_(view) {}

void MouseDispatch::SetWindowOrigin(std::int32_t x, std::int32_t y) {
  originX_ = x;
  originY_ = y;
}

bool MouseDispatch::CellAt(int x, int y, Cell& cell) const {
  const double zoom = view_.ZoomFactor;
  if (x < 0 || y < 0 || !(zoom > 0.0) || !std::isfinite(zoom)) return false;
  cell.col = static_cast<int>(std::fmin(std::trunc(static_cast<double>(x) / CellWidth / zoom), FarthestCell));
  cell.row = static_cast<int>(std::fmin(std::trunc(static_cast<double>(y) / CellHeight / zoom), FarthestCell));
  return true;
}

void MouseDispatch::ErasePreview() {
  if (!view_.PreviewShown) return;
  view_.PreviewShown = false;
  ctx_.host.PreviewChanged();
}

void MouseDispatch::DrawPreview(const Cell& cell) {
  if (view_.PreviewShown) return;
  view_.PreviewCol = cell.col;
  view_.PreviewRow = cell.row;
  view_.PreviewShown = true;
  ctx_.host.PreviewChanged();
}

void MouseDispatch::ShowStatusFor(const Cell& cell) {
  ctx_.host.ShowStatus(StatusLineText(ctx_.doc, cell.col, cell.row, originX_, originY_));
}

void MouseDispatch::MapPaintMouseDown(MouseButton button, const ShiftState& held, int x, int y) {
  ErasePreview();
  Cell cell;
  if (!CellAt(x, y, cell)) return;

  // The pressed button is held while its press is handled.
  ShiftState shift = held;
  shift.Left |= button == MouseButton::Left;
  shift.Right |= button == MouseButton::Right;
  shift.Middle |= button == MouseButton::Middle;

  MapDocument& doc = ctx_.doc;
  ToolState& tools = ctx_.tools;

  // The Eraser and the Attribute brush snapshot once per stroke, at its press; moves go on
  // without one.
  if (tools.Tool == ToolMode::Eraser) {
    doc.TakeUndoSnapshot();
    EraseCells(ctx_, cell.col, cell.row, shift);
    doc.SetModified(true);
    return;
  }
  if (tools.Tool == ToolMode::Attribute) {
    doc.TakeUndoSnapshot();
    BrushAttribute(ctx_, cell.col, cell.row, shift, BrushButtonOf(button));
    doc.SetModified(true);
    return;
  }
  if (tools.Draw == DrawMode::BigTile && tools.Tool == ToolMode::FillAttribute) {
    tools.FillDepth = 0;
    doc.TakeUndoSnapshot();
    FillAttribute(ctx_, cell.col, cell.row, shift);
    doc.SetModified(true);
  }
  if (button != MouseButton::Left) return;
  DispatchDrawMode(cell, shift);
}

void MouseDispatch::DispatchDrawMode(const Cell& cell, const ShiftState& shift) {
  MapDocument& doc = ctx_.doc;
  ToolState& tools = ctx_.tools;
  int col = cell.col;
  int row = cell.row;

  switch (tools.Draw) {
    case DrawMode::BigTile:
      switch (tools.Tool) {
        case ToolMode::Auto:
          col = SnapDown(col, 4);
          row = SnapDown(row, 4);
          doc.TakeUndoSnapshot();
          AutoPaintBigTiles(ctx_, col, row, shift);
          break;
        case ToolMode::Normal:
          doc.TakeUndoSnapshot();
          PaintBigTile(ctx_, col, row, shift);
          break;
        case ToolMode::Fill: {
          col = SnapDown(col, 2);
          row = SnapDown(row, 2);
          tools.FillDepth = 0;
          const int start = doc.GetBackImage(col, row);
          tools.FillSourceSet = start < 0 ? -1 : start / BigTileSetSize;
          doc.TakeUndoSnapshot();
          FillBigTiles(ctx_, col, row, shift);
          break;
        }
        default:
          return;  // Fill Attribute has done its work before the button test
      }
      break;
    case DrawMode::SmallTile:
      if (tools.Tool != ToolMode::Auto) return;
      doc.TakeUndoSnapshot();
      AutoPaintSmallTile(ctx_, col, row, shift);
      break;
    case DrawMode::Object:
      doc.TakeUndoSnapshot();
      PlaceObject(ctx_, col, row, shift);
      break;
    case DrawMode::ObjectSet:
      doc.TakeUndoSnapshot();
      PlaceObjectSet(ctx_, col, row, shift);
      break;
    case DrawMode::Light: {
      // The dialogs are asked before the edit starts, so that a cancelled one changes nothing.
      const std::optional<std::uint8_t> light = AskLightAt(ctx_, col, row, shift.Alt);
      doc.TakeUndoSnapshot();
      if (light) StoreLightAt(ctx_, col, row, *light);
      break;
    }
    case DrawMode::Door: {
      const DoorAnswer door = AskDoorAt(ctx_, col, row);
      if (door.What == DoorAnswer::Kind::Cancelled) return;
      doc.TakeUndoSnapshot();
      StoreDoorAt(ctx_, col, row, door);
      break;
    }
    default:
      return;
  }
  doc.SetModified(true);
}

void MouseDispatch::MapPaintMouseMove(const ShiftState& shift, int x, int y) {
  ErasePreview();
  Cell cell;
  if (!CellAt(x, y, cell)) return;

  MapDocument& doc = ctx_.doc;
  const ToolState& tools = ctx_.tools;

  if (tools.Tool == ToolMode::Attribute) {
    const MouseButton held = shift.Right ? MouseButton::Right : shift.Left ? MouseButton::Left : MouseButton::None;
    BrushAttribute(ctx_, cell.col, cell.row, shift, held);
    if (held != MouseButton::None) doc.SetModified(true);
    return;
  }

  if (tools.Tool == ToolMode::Eraser) {
    if (shift.Left) {
      EraseCells(ctx_, cell.col, cell.row, shift);
      doc.SetModified(true);
    }
  } else if (tools.Draw == DrawMode::BigTile && tools.Tool == ToolMode::Auto) {
    cell.col = SnapDown(cell.col, 4);
    cell.row = SnapDown(cell.row, 4);
    if (shift.Left && shift.Ctrl) MapPaintMouseDown(MouseButton::Left, shift, x, y);
  } else if (tools.Draw == DrawMode::BigTile && tools.Tool == ToolMode::Normal) {
    if (shift.Left && (shift.Ctrl || shift.Alt)) MapPaintMouseDown(MouseButton::Left, shift, x, y);
  } else if (tools.Draw == DrawMode::SmallTile && tools.Tool == ToolMode::Auto) {
    if (shift.Left && shift.Ctrl) {
      doc.TakeUndoSnapshot();
      AutoPaintSmallTile(ctx_, cell.col, cell.row, shift);
      doc.SetModified(true);
    }
  }

  ShowStatusFor(cell);
  DrawPreview(cell);
}

}  // namespace tarnwick
