#pragma once

#include <QDockWidget>

class QListView;

namespace tarnwick {

class EditorSession;
class HistoryListModel;

// "History": the map as loaded ("<empty>") and then every step of the edit history, the current
// one selected; a click goes to that step, undoing or redoing everything between.
class HistoryDock : public QDockWidget {
  Q_OBJECT

 public:
  HistoryDock(EditorSession& session, QWidget* parent);

  QListView& List() { return *list_; }

 private:
  // The list follows the history: its rows, then the current row.
  void ShowHistory();

  EditorSession& session_;
  HistoryListModel* model_;
  QListView* list_;
  bool following_ = false;
};

}  // namespace tarnwick
