#pragma once

#include <string>
#include <vector>

#include "core/document/editor_host.h"

namespace tarnwick::testing {

// An EditorHost that remembers every call, so tests can check what a tool asked of the windows.
class RecordingHost : public NullEditorHost {
 public:
  void ShowStatus(const std::string& text) override { statusLines.push_back(text); }
  void PreviewChanged() override { ++previewChanges; }
  void Beep() override { ++beeps; }
  void DragNeedsCtrl() override { ++ctrlHints; }

  const std::string& LastStatus() const {
    static const std::string none;
    return statusLines.empty() ? none : statusLines.back();
  }

  void ClearRecords() {
    statusLines.clear();
    previewChanges = beeps = ctrlHints = 0;
  }

  std::vector<std::string> statusLines;
  int previewChanges = 0;
  int beeps = 0;
  int ctrlHints = 0;
};

}  // namespace tarnwick::testing
