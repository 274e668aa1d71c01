#pragma once

#include <string>
#include <vector>

#include "core/document/editor_host.h"

namespace tarnwick::testing {

// An EditorHost that remembers every call, so tests can check what a tool asked the view to do.
class RecordingHost : public NullEditorHost {
 public:
  struct CellRedraw {
    int col = 0;
    int row = 0;
    int colSpan = 0;
    int rowSpan = 0;
    bool operator==(const CellRedraw&) const = default;
  };
  struct CellRef {
    int col = 0;
    int row = 0;
    bool operator==(const CellRef&) const = default;
  };

  void RedrawCells(int col, int row, int colSpan, int rowSpan) override {
    redraws.push_back({col, row, colSpan, rowSpan});
  }
  void DrawCellObject(int col, int row) override { objectDraws.push_back({col, row}); }
  void RepaintMap() override { ++repaints; }
  void ShowStatus(const std::string& text) override { statusLines.push_back(text); }
  void PreviewChanged() override { ++previewChanges; }
  void Beep() override { ++beeps; }

  const std::string& LastStatus() const {
    static const std::string none;
    return statusLines.empty() ? none : statusLines.back();
  }

  void ClearRecords() {
    redraws.clear();
    objectDraws.clear();
    statusLines.clear();
    repaints = previewChanges = beeps = 0;
  }

  std::vector<CellRedraw> redraws;
  std::vector<CellRef> objectDraws;
  std::vector<std::string> statusLines;
  int repaints = 0;
  int previewChanges = 0;
  int beeps = 0;
};

}  // namespace tarnwick::testing
