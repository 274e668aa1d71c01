#pragma once

#include <QDockWidget>

class QListWidget;

namespace tarnwick {

class EditorSession;

// "History": the map as loaded ("<empty>") and then every step of the edit history, the current
// one selected; a click goes to that step, undoing or redoing everything between.
class HistoryDock : public QDockWidget {
  Q_OBJECT

 public:
  HistoryDock(EditorSession& session, QWidget* parent);

  QListWidget& List() { return *list_; }

 private:
  // The list follows the history: names, then the current row.
  void ShowHistory();

  EditorSession& session_;
  QListWidget* list_;
};

}  // namespace tarnwick
