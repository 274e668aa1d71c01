#pragma once

#include <functional>

#include <QAbstractScrollArea>

namespace tarnwick {

// A draw grid of one row: columns of one width side by side, scrolled a column at a time, with
// a current column chosen by mouse or arrow keys and cells painted by the owner.
class ObjectStrip : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Paints the cell of `column`, whose rectangle (viewport coordinates) is given; the strip
  // has already filled it with its background.
  using CellPainter = std::function<void(QPainter& painter, const QRect& cell, int column)>;
  // The tooltip of a column's cell; an empty text shows none.
  using CellTip = std::function<QString(int column)>;

  explicit ObjectStrip(QWidget* parent);

  void SetCellPainter(CellPainter painter) { cellPainter_ = std::move(painter); }
  void SetCellTip(CellTip tip) {
    cellTip_ = std::move(tip);
    DescribeCurrent();
  }
  // At least one column; the current column stays inside.
  void SetColumns(int count, int width);
  void SetRowHeight(int height);

  int ColumnCount() const { return columns_; }
  int ColumnWidth() const { return columnWidth_; }
  int RowHeight() const { return rowHeight_; }
  int Col() const { return column_; }
  int LeftColumn() const;
  QRect CellRect(int column) const;

 signals:
  // A press anywhere on the strip, or a key that moved the current column.
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  int VisibleColumns() const;
  // The column under a viewport point, or -1.
  int ColumnAt(const QPoint& point) const;
  void UpdateScrollRange();
  void SetCurrentColumn(int column);
  // For a screen reader: the current column, as its tooltip says it.
  void DescribeCurrent();

  int columns_ = 1;
  int columnWidth_ = 24;
  int rowHeight_ = 118;
  int column_ = 0;
  CellPainter cellPainter_;
  CellTip cellTip_;
};

}  // namespace tarnwick
