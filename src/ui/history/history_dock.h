#pragma once

#include <QDockWidget>

class QAbstractItemView;

namespace tarnwick {

class EditorSession;
class HistoryListModel;
class HistoryListView;

// "History": the map as loaded ("<empty>") and then every step of the edit history, the blocks
// of a stroke under one row that opens to them, the current one selected; a click goes to that
// step, undoing or redoing everything between, and a click on a stroke's row back to before the
// whole stroke.
class HistoryDock : public QDockWidget {
  Q_OBJECT

 public:
  HistoryDock(EditorSession& session, QWidget* parent);

  QAbstractItemView& List();

 private:
  // The list follows the history: its rows, then the current row.
  void ShowHistory();

  EditorSession& session_;
  HistoryListModel* model_;
  HistoryListView* list_;
};

}  // namespace tarnwick
