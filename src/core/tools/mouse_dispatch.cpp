#include "core/tools/mouse_dispatch.h"

#include <cmath>
#include <string_view>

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

MouseDispatch::MouseDispatch(ToolServices services, ViewState& view) : services_(services), view_(view) {}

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
  services_.host.PreviewChanged();
}

void MouseDispatch::DrawPreview(const Cell& cell) {
  if (view_.PreviewShown) return;
  view_.PreviewCol = cell.col;
  view_.PreviewRow = cell.row;
  view_.PreviewShown = true;
  services_.host.PreviewChanged();
}

void MouseDispatch::ShowStatusFor(const Cell& cell) {
  services_.host.ShowStatus(StatusLineText(services_.doc, cell.col, cell.row, originX_, originY_));
}

template <typename Work>
void MouseDispatch::RunEdit(const char* name, bool joinsStroke, Work work) {
  MapEdit edit = services_.doc.BeginEdit(name);
  ToolContext ctx{services_.doc, edit, services_.tools, services_.random, services_.host};
  work(ctx);
  // Only the brush that began a stroke goes on with it.
  const bool joins = joinsStroke && strokeName_ == std::string_view(name);
  const MapDocument::StepId step = edit.Commit(joins ? stroke_ : MapDocument::NoStep);
  if (joinsStroke) {
    stroke_ = step;
    strokeName_ = name;
  }
}

void MouseDispatch::MapPaintMouseDown(MouseButton button, const ShiftState& held, int x, int y) {
  // A dialog of a press still running (light, door) lets no second edit in.
  if (services_.doc.EditOpen()) return;
  ErasePreview();
  Cell cell;
  if (!CellAt(x, y, cell)) return;

  // The pressed button is held while its press is handled.
  ShiftState shift = held;
  shift.Left |= button == MouseButton::Left;
  shift.Right |= button == MouseButton::Right;
  shift.Middle |= button == MouseButton::Middle;

  ToolState& tools = services_.tools;
  stroke_ = MapDocument::NoStep;

  // The Eraser and the Attribute brush make one step of a stroke: the press and the moves
  // that follow while a button is held.
  if (tools.Tool == ToolMode::Eraser) {
    RunEdit("Eraser", true, [&](ToolContext& ctx) { EraseCells(ctx, cell.col, cell.row, shift); });
    return;
  }
  if (tools.Tool == ToolMode::Attribute) {
    RunEdit("Attribute", true,
            [&](ToolContext& ctx) { BrushAttribute(ctx, cell.col, cell.row, shift, BrushButtonOf(button)); });
    return;
  }
  if (tools.Draw == DrawMode::BigTile && tools.Tool == ToolMode::FillAttribute) {
    tools.FillDepth = 0;
    RunEdit("Fill Attribute", false, [&](ToolContext& ctx) { FillAttribute(ctx, cell.col, cell.row, shift); });
  }
  if (button != MouseButton::Left) return;
  DispatchDrawMode(cell, shift);
}

void MouseDispatch::DispatchDrawMode(const Cell& cell, const ShiftState& shift) {
  ToolState& tools = services_.tools;
  int col = cell.col;
  int row = cell.row;

  switch (tools.Draw) {
    case DrawMode::BigTile:
      switch (tools.Tool) {
        case ToolMode::Auto:
          col = SnapDown(col, 4);
          row = SnapDown(row, 4);
          RunEdit("Auto", false, [&](ToolContext& ctx) { AutoPaintBigTiles(ctx, col, row, shift); });
          break;
        case ToolMode::Normal:
          RunEdit("Normal", false, [&](ToolContext& ctx) { PaintBigTile(ctx, col, row, shift); });
          break;
        case ToolMode::Fill: {
          col = SnapDown(col, 2);
          row = SnapDown(row, 2);
          tools.FillDepth = 0;
          const int start = services_.doc.GetBackImage(col, row);
          tools.FillSourceSet = start < 0 ? -1 : start / BigTileSetSize;
          RunEdit("Fill", false, [&](ToolContext& ctx) { FillBigTiles(ctx, col, row, shift); });
          break;
        }
        default:
          return;  // Fill Attribute has done its work before the button test
      }
      break;
    case DrawMode::SmallTile:
      if (tools.Tool != ToolMode::Auto) return;
      RunEdit("Small Tile", false, [&](ToolContext& ctx) { AutoPaintSmallTile(ctx, col, row, shift); });
      break;
    case DrawMode::Object:
      RunEdit("Place Object", false, [&](ToolContext& ctx) { PlaceObject(ctx, col, row, shift); });
      break;
    case DrawMode::ObjectSet:
      RunEdit("Place Set", false, [&](ToolContext& ctx) { PlaceObjectSet(ctx, col, row, shift); });
      break;
    case DrawMode::Light:
      RunEdit("Light", false, [&](ToolContext& ctx) {
        if (shift.Alt)
          EditLightAt(ctx, col, row);
        else
          SetLightAt(ctx, col, row);
      });
      break;
    case DrawMode::Door:
      RunEdit("Door", false, [&](ToolContext& ctx) { EditDoorAt(ctx, col, row); });
      break;
    default:
      return;
  }
}

void MouseDispatch::MapPaintMouseMove(const ShiftState& shift, int x, int y) {
  if (services_.doc.EditOpen()) return;
  ErasePreview();
  Cell cell;
  if (!CellAt(x, y, cell)) return;

  const ToolState& tools = services_.tools;

  if (tools.Tool == ToolMode::Attribute) {
    const MouseButton held = shift.Right ? MouseButton::Right : shift.Left ? MouseButton::Left : MouseButton::None;
    if (held != MouseButton::None)
      RunEdit("Attribute", true, [&](ToolContext& ctx) { BrushAttribute(ctx, cell.col, cell.row, shift, held); });
    return;
  }

  if (tools.Tool == ToolMode::Eraser) {
    if (shift.Left) RunEdit("Eraser", true, [&](ToolContext& ctx) { EraseCells(ctx, cell.col, cell.row, shift); });
  } else if (tools.Draw == DrawMode::BigTile && tools.Tool == ToolMode::Auto) {
    cell.col = SnapDown(cell.col, 4);
    cell.row = SnapDown(cell.row, 4);
    if (shift.Left && shift.Ctrl) MapPaintMouseDown(MouseButton::Left, shift, x, y);
  } else if (tools.Draw == DrawMode::BigTile && tools.Tool == ToolMode::Normal) {
    if (shift.Left && (shift.Ctrl || shift.Alt)) MapPaintMouseDown(MouseButton::Left, shift, x, y);
  } else if (tools.Draw == DrawMode::SmallTile && tools.Tool == ToolMode::Auto) {
    if (shift.Left && shift.Ctrl)
      RunEdit("Small Tile", false, [&](ToolContext& ctx) { AutoPaintSmallTile(ctx, cell.col, cell.row, shift); });
  }

  ShowStatusFor(cell);
  DrawPreview(cell);
}

}  // namespace tarnwick
