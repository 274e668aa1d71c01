#pragma once

#include <QTableView>

namespace tarnwick {

// The History dock's list, a table of one column: unlike a list view, it does not lay out every
// row again when one is added, so an edit costs the same at the millionth step. Its current row follows the history, never the other way round: a
// press or a key asks for a row (rowChosen), and a press on a stroke's mark, Right or Left
// opens or closes the stroke (strokeToggled); the dock decides what they do.
class HistoryListView : public QTableView {
  Q_OBJECT

 public:
  explicit HistoryListView(QWidget* parent = nullptr);

 signals:
  void rowChosen(int row);
  void strokeToggled(int row);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  // A drag chooses nothing more, and a double click is one press.
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool OnStrokeMark(const QModelIndex& index, const QPoint& at) const;
  // The rows a page up or down moves.
  int PageRows() const;
};

}  // namespace tarnwick
