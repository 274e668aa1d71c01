#pragma once

#include <QWidget>

class QLineEdit;
class QTableWidget;

namespace tarnwick {

class EditorSession;
class Prompter;
class SegmentCommands;

// "Map方案设置": makes, saves and opens segment plans, shows the plan's segment names, and
// starts editing the 3 x 3 segments whose top-left is the grid's visible top-left cell. It
// follows the session's plan: the arrows scroll its grid with the window being edited.
class SegmentWindow : public QWidget {
  Q_OBJECT

 public:
  SegmentWindow(EditorSession& session, SegmentCommands& commands, Prompter& prompter, QWidget* parent);

  // The grid's visible top-left cell: the top-left segment "进行编辑" takes.
  int LeftColumn() const;
  int TopRow() const;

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
