#pragma once

#include <QDockWidget>

#include "core/compare/live_comparison.h"

class QLabel;
class QPushButton;
class QTableView;

namespace tarnwick {

class CompareCommands;
class CompareModel;
class DifferenceListModel;

// "Differences": what the comparison marks, a row a cell in order of position with its layers
// and each side's values, under a line that says what the map is compared with. Previous and
// Next walk the rows as Shift+F7 and F7 do, a click goes to a row, and the take buttons (Take
// Other, or Take Ours and Take Theirs for a merge's conflicts) write that side's values for the
// difference gone to. Closing the comparison empties it.
class DifferencesDock : public QDockWidget {
  Q_OBJECT

 public:
  DifferencesDock(CompareModel& compare, CompareCommands& commands, QWidget* parent);

  QTableView& List() { return *list_; }
  const QLabel& Summary() const { return *summary_; }
  DifferenceListModel& Rows() { return *rows_; }
  // The button that takes `side`'s values; null for a side that none takes.
  QPushButton* TakeButton(ComparedSide side) const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The rows, the line above them and the buttons follow the comparison.
  void ShowComparison();
  // The current difference's row is selected, and the buttons say what can be done.
  void ShowCurrent();
  void ShowCaptions();

  CompareModel& compare_;
  DifferenceListModel* rows_;
  QLabel* summary_;
  QTableView* list_;
  QPushButton* previous_;
  QPushButton* next_;
  QPushButton* takeOther_;
  QPushButton* takeOurs_;
  QPushButton* takeTheirs_;
  QPushButton* close_;
  bool following_ = false;
};

}  // namespace tarnwick
