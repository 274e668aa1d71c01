#pragma once

#include <cstdint>
#include <string_view>

#include "core/render/view_state.h"
#include "core/tools/tool_state.h"

namespace tarnwick {

// The paint area's mouse handlers: turn pixel positions into cells, run the tool chosen by
// ToolMode and DrawMode inside one edit of the document, and keep the status line and the
// cursor preview up to date. Each press, and each drag step of Auto, Normal and small tiles,
// is one history step; the Eraser's and the Attribute brush's moves join their press's step
// while a button is held.
class MouseDispatch {
 public:
  MouseDispatch(ToolServices services, ViewState& view);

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
  // Runs `work` inside an edit named `name`; a stroke's edits join its first step.
  template <typename Work>
  void RunEdit(const char* name, bool joinsStroke, Work work);

  ToolServices services_;
  ViewState& view_;
  // The step of the brush stroke going on, if any.
  MapDocument::StepId stroke_ = MapDocument::NoStep;
  std::string_view strokeName_;
  std::int32_t originX_ = 0;
  std::int32_t originY_ = 0;
};

}  // namespace tarnwick
