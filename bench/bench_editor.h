#pragma once

// An editor without windows for the benchmarks: a document, the tool choices and the mouse
// dispatch that turns presses at zoom 1 into edits.

#include <memory>

#include "core/document/editor_host.h"
#include "core/document/map_document.h"
#include "core/render/view_state.h"
#include "core/tools/mouse_dispatch.h"
#include "core/tools/tool_state.h"
#include "core/util/program_random.h"

namespace tarnwick::bench {

struct BenchEditor {
  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
  ToolState tools;
  ProgramRandom random;
  NullEditorHost host;
  ViewState view;
  MouseDispatch dispatch{ToolServices{*doc, tools, random, host}, view};

  BenchEditor(ToolMode tool, DrawMode draw) {
    view.ZoomFactor = 1.0;
    tools.Tool = tool;
    tools.Draw = draw;
  }
  // A left press in the middle of the cell.
  void PressCell(int col, int row, const ShiftState& shift = {}) {
    dispatch.MapPaintMouseDown(MouseButton::Left, shift, col * 48 + 1, row * 32 + 1);
  }
};

}  // namespace tarnwick::bench
