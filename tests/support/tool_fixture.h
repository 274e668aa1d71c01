#pragma once

#include <memory>
#include <vector>

#include "core/document/map_document.h"
#include "core/render/view_state.h"
#include "core/tools/mouse_dispatch.h"
#include "core/tools/tool_state.h"
#include "core/util/program_random.h"
#include "support/recording_host.h"

namespace tarnwick::testing {

// A document, the tool and view state, the generator and a recording host, wired together.
struct ToolFixture {
  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
  ToolState tools;
  ProgramRandom random;
  RecordingHost host;
  ViewState view;
  ToolContext ctx{*doc, tools, random, host};
  MouseDispatch dispatch{ctx, view};

  ToolFixture() { view.ZoomFactor = 1.0; }

  // Presses and moves address the top-left pixel of a cell at zoom 1.
  void Press(int col, int row, MouseButton button = MouseButton::Left, ShiftState shift = {}) {
    dispatch.MapPaintMouseDown(button, shift, col * 48 + 1, row * 32 + 1);
  }
  void Move(int col, int row, ShiftState shift = {}) { dispatch.MapPaintMouseMove(shift, col * 48 + 1, row * 32 + 1); }
};

// Map contents as tables of numbers, read over a window of cells (rows of columns).
using Table = std::vector<std::vector<int>>;

// Big-tile pieces of `set` on the positions col0, col0 + 2, ... by row0, row0 + 2, ...
// Full pieces read as BigFull, empty positions as BigEmpty and pieces of other sets as BigOther.
inline constexpr int BigFull = 100;
inline constexpr int BigEmpty = -1;
inline constexpr int BigOther = -2;

inline Table BigPieces(const MapDocument& doc, int set, int col0, int row0, int cols, int rows) {
  Table table;
  for (int j = 0; j < rows; ++j) {
    std::vector<int> line;
    for (int i = 0; i < cols; ++i) {
      const int v = doc.GetBackImage(col0 + 2 * i, row0 + 2 * j);
      if (v < 0)
        line.push_back(BigEmpty);
      else if (v / 50 != set)
        line.push_back(BigOther);
      else
        line.push_back(v % 50 <= 4 ? BigFull : v % 50);
    }
    table.push_back(line);
  }
  return table;
}

}  // namespace tarnwick::testing
