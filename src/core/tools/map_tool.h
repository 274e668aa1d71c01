#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/tools/tool_state.h"

namespace tarnwick {

// A cell of the grid under the pointer (possibly beyond the map).
struct ToolCell {
  int col = 0;
  int row = 0;
};

// How the cursor preview shows for a pointer over a cell: not at all, or at a cell (snapped as
// the tool snaps its presses), as that one cell or as the chosen set's footprint.
struct CursorPreview {
  bool Shown = true;
  ToolCell At;
  bool Footprint = false;
};

// One tool of the map. The mouse dispatch opens an edit for every press and drag step and
// hands it to the tool in the context; the tool reads the document and writes through the edit.
class MapTool {
 public:
  virtual ~MapTool() = default;

  // The name of the history step that its changes make.
  virtual const char* StepName() const = 0;
  // A press of `button` on the cell; `shift` includes the pressed button.
  virtual void Press(ToolContext& ctx, ToolCell cell, MouseButton button, const ShiftState& shift) = 0;
  // A mouse move over the cell with `shift` held. Most tools act on presses only.
  virtual void Drag(ToolContext& /*ctx*/, ToolCell /*cell*/, const ShiftState& /*shift*/) {}
  // Whether the drag steps of a brush join the step of its press, so that a stroke is undone
  // whole, instead of making a step each.
  virtual bool Strokes() const { return false; }
  // Whether a drag with `shift` held paints nothing only for want of Ctrl.
  virtual bool DragNeedsCtrl(const ShiftState& /*shift*/, const ToolState& /*tools*/) const { return false; }
  // The preview for a pointer over the cell: at the cell, as the footprint in object-set mode.
  virtual CursorPreview Cursor(ToolCell cell, const ToolState& tools) const {
    return CursorPreview{true, cell, tools.Draw == DrawMode::ObjectSet};
  }
};

// Every tool, registered by the (ToolMode, DrawMode) pairs it answers for; a pair that no tool
// answers for gets a tool that does nothing.
class ToolTable {
 public:
  ToolTable();
  ~ToolTable();
  ToolTable(const ToolTable&) = delete;
  ToolTable& operator=(const ToolTable&) = delete;

  MapTool& Find(ToolMode tool, DrawMode draw) const;

 private:
  // A row answers for its tool mode (any when empty) and drawing mode (any when empty); the
  // first row that answers wins.
  struct Entry {
    std::optional<ToolMode> Tool;
    std::optional<DrawMode> Draw;
    std::unique_ptr<MapTool> Answer;
  };

  std::vector<Entry> entries_;
  std::unique_ptr<MapTool> none_;
};

}  // namespace tarnwick
