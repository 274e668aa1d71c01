#pragma once

#include <cstdint>

#include "core/render/view_state.h"
#include "core/tools/map_tool.h"
#include "core/tools/tool_state.h"

namespace tarnwick {

// The paint area's mouse handlers: turn pixel positions into cells, find the tool of ToolMode
// and DrawMode in the tool table, run its press or drag step inside one edit of the document,
// and keep the status line and the cursor preview up to date. Every press, and every drag step
// of a tool that paints as it moves, is a history step of its own, and the steps of one press
// and its drag are the blocks of one stroke; the drag steps of a brush (Eraser, Attribute) join
// the step of its press instead.
class MouseDispatch {
 public:
  MouseDispatch(ToolServices services, ViewState& view);

  void MapPaintMouseDown(MouseButton button, const ShiftState& shift, int x, int y);
  void MapPaintMouseMove(const ShiftState& shift, int x, int y);

  // The map position of the segment window's top-left cell, shown while editing segments.
  void SetWindowOrigin(std::int32_t x, std::int32_t y);

  // Whether the current tool's cursor preview is the chosen set's footprint.
  bool CursorShowsFootprint() const;

  // The cell a paint-area position addresses, as the tools find it; false for a position left
  // of or above the paint area (or an unusable zoom).
  bool CellAt(int x, int y, ToolCell& cell) const;

 private:
  MapTool& CurrentTool() const;
  void ErasePreview();
  void DrawPreview(const ToolCell& cell);
  void ShowStatusFor(const ToolCell& cell);
  // Runs `work` inside an edit named after the tool; a brush's drag steps join its stroke.
  template <typename Work>
  void RunEdit(MapTool& tool, Work work);

  ToolServices services_;
  ViewState& view_;
  ToolTable table_;
  std::int32_t originX_ = 0;
  std::int32_t originY_ = 0;
  // The step of the brush stroke going on, and its brush.
  MapDocument::StepId stroke_ = MapDocument::NoStep;
  const MapTool* strokeTool_ = nullptr;
  // The stroke the steps of the press and drag going on are blocks of; none before its first.
  MapDocument::StepId dragStroke_ = MapDocument::NoStep;
};

}  // namespace tarnwick
