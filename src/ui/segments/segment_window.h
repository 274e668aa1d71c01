#pragma once

#include <QWidget>

#include "ui/segments/segment_commands.h"

class QLineEdit;
class QTableWidget;

namespace tarnwick {

class EditorSession;
class Prompter;

// "Map方案设置": makes, saves and opens segment plans, shows the plan's segment names, and
// starts editing the 3 x 3 segments whose top-left is the grid's visible top-left cell. The
// main window's arrows move from that cell too, and its grid follows the window being edited.
class SegmentWindow : public QWidget, public SegmentGridView {
  Q_OBJECT

 public:
  SegmentWindow(EditorSession& session, SegmentCommands& commands, Prompter& prompter, QWidget* parent);
  ~SegmentWindow() override;

  // The grid's visible top-left cell: the top-left segment "进行编辑" takes.
  std::int32_t LeftColumn() const override;
  std::int32_t TopRow() const override;
  void CloseWindow() override { close(); }

  // "打开" with the file already chosen (a dropped plan, the plan named at start).
  void OpenPlanFile(const QString& file);
  // The plan file last opened or saved here; empty for a plan made with "新建" or none.

 private:
  void NewPlan();
  void OpenPlan();
  void SavePlan();
  void EditSegments();
  void SaveSegments();
  void CancelEditing();
  void ShowPlan();
  void ScrollToWindow();

  EditorSession& session_;
  SegmentCommands& commands_;
  Prompter& prompter_;
  QLineEdit* identEdit_;
  QLineEdit* columnsEdit_;
  QLineEdit* rowsEdit_;
  QTableWidget* segmentGrid_;
};

}  // namespace tarnwick
