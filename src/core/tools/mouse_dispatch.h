#pragma once

#include <cstdint>

#include "core/render/view_state.h"
#include "core/tools/tool_state.h"

namespace tarnwick {

// The paint area's mouse handlers: turn pixel positions into cells, run the tool chosen by
// ToolMode and DrawMode, take the undo snapshot, mark the map modified, and keep the status
// line and the cursor preview up to date. The object, set, light and door tools ask the host
// for the palettes' choices and for the light and door dialogs.
class MouseDispatch {
 public:
  MouseDispatch(ToolContext context, ViewState& view);

  void MapPaintMouseDown(MouseButton button, const ShiftState& shift, int x, int y);
  void MapPaintMouseMove(const ShiftState& shift, int x, int y);

  // The map position of the segment window's top-left cell, shown while editing segments.
  void SetWindowOrigin(std::int32_t x, std::int32_t y);

 private:
  struct Cell {
    int col = 0;
    int row = 0;
  };

  // False for a position left of or above the paint area (or an unusable zoom).
  bool CellAt(int x, int y, Cell& cell) const;
  void ErasePreview();
  void DrawPreview(const Cell& cell);
  void ShowStatusFor(const Cell& cell);
  void DispatchDrawMode(const Cell& cell, const ShiftState& shift);

  ToolContext ctx_;
  ViewState& view_;
  std::int32_t originX_ = 0;
  std::int32_t originY_ = 0;
};

}  // namespace tarnwick
