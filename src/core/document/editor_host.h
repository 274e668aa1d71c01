#pragma once

#include <string>

namespace tarnwick {

// What the core asks of the window that shows the map. The main window implements it; tests
// and the command-line tool pass fakes that record or ignore the calls.
class EditorHost {
 public:
  virtual ~EditorHost() = default;

  // Map view (partial redraws leave their pixels until the next full repaint).
  virtual void RedrawCells(int col, int row, int colSpan, int rowSpan) = 0;
  virtual void DrawCellObject(int col, int row) = 0;
  virtual void RepaintMap() = 0;

  // The status line under the map and the cursor preview (drawn from the view state).
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void PreviewChanged() = 0;

  virtual void Beep() = 0;

  // The image chosen in the "Tiles" palette, -1 for none.
  virtual int SelectedTile() const = 0;
};

// A host that shows nothing: for headless runs.
class NullEditorHost : public EditorHost {
 public:
  void RedrawCells(int, int, int, int) override {}
  void DrawCellObject(int, int) override {}
  void RepaintMap() override {}
  void ShowStatus(const std::string&) override {}
  void PreviewChanged() override {}
  void Beep() override {}
  int SelectedTile() const override { return selectedTile; }

  int selectedTile = -1;
};

}  // namespace tarnwick
