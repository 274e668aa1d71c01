#pragma once

#include <QAbstractItemView>

namespace tarnwick {

// The History dock's list: one column of rows of one height, placed by arithmetic. A list or
// table view lays out or places every row again when one is added, which at a hundred thousand
// steps costs each edit more than the edit; this view keeps nothing per row, so a step costs
// what the rows in view do.
//
// Its current row follows the history, never the other way round: a press or a key asks for a
// row (rowChosen), and a press on a stroke's mark, Right or Left opens or closes the stroke
// (strokeToggled); the dock decides what they do.
class HistoryListView : public QAbstractItemView {
  Q_OBJECT

 public:
  explicit HistoryListView(QWidget* parent = nullptr);

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void reset() override;
  void setModel(QAbstractItemModel* model) override;

 signals:
  void rowChosen(int row);
  void strokeToggled(int row);

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override { return 0; }
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex&) const override { return false; }
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // A drag chooses nothing more, and a double click is one press.
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  int RowCount() const;
  // The scroll range and the picture, after the rows changed.
  void FollowRows();
  int RowHeight() const { return rowHeight_; }
  // The row at a height of the viewport, which may be past the last.
  int RowAt(int y) const;
  bool OnStrokeMark(const QModelIndex& index, const QPoint& at) const;
  // The rows a page up or down moves.
  int PageRows() const;

  int rowHeight_ = 0;
};

}  // namespace tarnwick
