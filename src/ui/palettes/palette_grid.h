#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <functional>

namespace tarnwick {

// A draw grid of fixed 48 x 32 cells without fixed rows or columns: a current cell moved by
// mouse and keys, whole-row vertical scrolling, and cells painted by the owner.
class PaletteGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr int CellWidth = 48;
  static constexpr int CellHeight = 32;

  // Paints one cell whose rectangle (viewport coordinates) is given; the grid has already
  // filled it with its background.
  using CellPainter = std::function<void(QPainter& painter, const QRect& cell, int row, int column)>;
  // Sees a key before the grid; true when it handled the key.
  using KeyHook = std::function<bool(QKeyEvent& event)>;

  PaletteGrid(int columns, int gridLineWidth, QWidget* parent);

  void SetCellPainter(CellPainter painter) { cellPainter_ = std::move(painter); }
  // The hook sees keys before the grid. The keys it names in `ownKeys` stay with it even where
  // the main window has a shortcut on the same key.
  void SetKeyHook(KeyHook hook, QList<int> ownKeys = {}) {
    keyHook_ = std::move(hook);
    ownKeys_ = std::move(ownKeys);
  }

  int ColumnCount() const { return columns_; }
  int RowCount() const { return rows_; }
  // At least one row; the current cell and the top row stay inside the grid.
  void SetRowCount(int rows);

  int Row() const { return row_; }
  int Col() const { return column_; }
  // Moves the current cell (clamped to the grid) and scrolls it into view; no click.
  void SetCurrentCell(int row, int column);

  int TopRow() const;
  // The cell's rectangle in viewport coordinates at the current scroll position.
  QRect CellRect(int row, int column) const;
  // The cell under a viewport point; false when the point is on no cell.
  bool CellAt(const QPoint& point, int& row, int& column) const;

 signals:
  // The user chose a cell: a press on a cell, or a key that moved the current cell.
  void CellClicked();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  QSize sizeHint() const override;

 private:
  int Pitch(int cellSize) const { return cellSize + lineWidth_; }
  int VisibleRows() const;
  void UpdateScrollRange();
  void EnsureRowVisible(int row);

  int columns_;
  int lineWidth_;
  int rows_ = 1;
  int row_ = 0;
  int column_ = 0;
  CellPainter cellPainter_;
  KeyHook keyHook_;
  QList<int> ownKeys_;
};

}  // namespace tarnwick
