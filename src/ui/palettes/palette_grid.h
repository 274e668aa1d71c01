#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <functional>

namespace tarnwick {

// The chosen cell of a grid: a frame it keeps whether or not the grid has the focus, and a dotted
// mark inside it while it has.
void DrawChosenCell(QPainter& painter, const QAbstractScrollArea& grid, const QRect& cell);

// A draw grid of cells of one size (48 x 32 unless told) without fixed rows or columns: a
// current cell moved by mouse and keys, whole-row vertical scrolling, and cells painted by the
// owner.
class PaletteGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  static constexpr QSize TileCellSize{48, 32};

  // Paints one cell whose rectangle (viewport coordinates) is given; the grid has already
  // filled it with its background.
  using CellPainter = std::function<void(QPainter& painter, const QRect& cell, int row, int column)>;
  // Paints the visible rows first..last (both included) at once, for drawings that reach out of
  // their cells; the grid fills nothing itself.
  using RowsPainter = std::function<void(QPainter& painter, int firstRow, int lastRow)>;
  // Sees a key before the grid; true when it handled the key.
  using KeyHook = std::function<bool(QKeyEvent& event)>;
  // The tooltip of a cell; an empty text shows none.
  using CellTip = std::function<QString(int row, int column)>;

  PaletteGrid(int columns, int gridLineWidth, QWidget* parent, QSize cellSize = TileCellSize);

  void SetCellPainter(CellPainter painter) { cellPainter_ = std::move(painter); }
  void SetRowsPainter(RowsPainter painter) { rowsPainter_ = std::move(painter); }
  // Also what a screen reader hears of the current cell.
  void SetCellTip(CellTip tip) {
    cellTip_ = std::move(tip);
    DescribeCurrent();
  }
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
  // A double click on a cell, which is chosen first.
  void CellDoubleClicked();

 protected:
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  QSize sizeHint() const override;

 private:
  int Pitch(int cellSize) const { return cellSize + lineWidth_; }
  int CellWidth() const { return cellSize_.width(); }
  int CellHeight() const { return cellSize_.height(); }
  int VisibleRows() const;
  void UpdateScrollRange();
  void EnsureRowVisible(int row);
  void DescribeCurrent();

  int columns_;
  int lineWidth_;
  QSize cellSize_;
  int rows_ = 1;
  int row_ = 0;
  int column_ = 0;
  CellPainter cellPainter_;
  RowsPainter rowsPainter_;
  KeyHook keyHook_;
  CellTip cellTip_;
  QList<int> ownKeys_;
};

}  // namespace tarnwick
