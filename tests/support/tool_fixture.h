#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/document/map_document.h"
#include "core/render/view_state.h"
#include "core/tools/mouse_dispatch.h"
#include "core/tools/tool_state.h"
#include "core/util/program_random.h"
#include "support/recording_host.h"
#include "support/recording_observer.h"

namespace tarnwick::testing {

// A document, the tool and view state, the generator, a recording host and a recording
// observer, wired together.
struct ToolFixture {
  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
  ToolState tools;
  ProgramRandom random;
  RecordingHost host;
  RecordingObserver observed;
  ViewState view;
  MouseDispatch dispatch{ToolServices{*doc, tools, random, host}, view};

  ToolFixture() {
    view.ZoomFactor = 1.0;
    doc->SetObserver(&observed);
  }
  ~ToolFixture() {
    Commit();
    doc->SetObserver(nullptr);
  }
  ToolFixture(const ToolFixture&) = delete;
  ToolFixture& operator=(const ToolFixture&) = delete;

  // For calling tool routines (and writing cells) directly: one edit that stays open until
  // Commit, a press or a move.
  MapEdit& Edit() {
    if (!edit_) edit_.emplace(doc->BeginEdit("Test"));
    return *edit_;
  }
  ToolContext& Ctx() {
    if (!ctx_) ctx_.emplace(ToolContext{*doc, Edit(), tools, random, host});
    return *ctx_;
  }
  MapCell& Cell(int col, int row) { return *Edit().CellAt(col, row); }
  void Commit() {
    ctx_.reset();
    if (edit_) edit_->Commit();
    edit_.reset();
  }

  // Presses and moves address the top-left pixel of a cell at zoom 1.
  void Press(int col, int row, MouseButton button = MouseButton::Left, ShiftState shift = {}) {
    Commit();
    dispatch.MapPaintMouseDown(button, shift, col * 48 + 1, row * 32 + 1);
  }
  void Move(int col, int row, ShiftState shift = {}) {
    Commit();
    dispatch.MapPaintMouseMove(shift, col * 48 + 1, row * 32 + 1);
  }

 private:
  std::optional<MapEdit> edit_;
  std::optional<ToolContext> ctx_;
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
