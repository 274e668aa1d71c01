/*
 * Draws and drives a scrolling grid whose cells all have one size. The scroll bar's value is the
 * index of the top row, so geometry, hit testing and painting start from it and the view moves by
 * whole rows. A mouse press or a moving key ends in SetCurrentCell, which clamps, scrolls,
 * describes and repaints, and only then does a signal tell the owner. The owner supplies pictures,
 * tips and extra keys as callbacks, and each may be left unset.
 */
#include "ui/palettes/palette_grid.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

namespace tarnwick {

void DrawChosenCell(QPainter& painter, const QAbstractScrollArea& grid, const QRect& cell) {
  painter.setPen(QPen(grid.palette().color(QPalette::Highlight), 2));
  painter.setBrush(Qt::NoBrush);
  // A 2 pixel pen straddles the rectangle's edge, so pulling the edge in by one keeps the whole
  // frame inside the cell.
  painter.drawRect(cell.adjusted(1, 1, -1, -1));
  if (!grid.hasFocus()) return;
  // Drawn whatever the style: some show a focus mark only after a Tab, and the keys of a grid
  // shown from the menu work at once.
  painter.setPen(QPen(grid.palette().color(QPalette::Text), 1, Qt::DotLine));
  // A 1 pixel pen draws the right and bottom edges one pixel beyond the given size, hence 4 there
  // against 3 on the left: in a 48 wide cell the lines fall on pixels 3 and 44, three pixels from
  // either side.
  painter.drawRect(cell.adjusted(3, 3, -4, -4));
}

// The arguments are raised to usable values, so a pitch is at least 1 and the divisions in CellAt
// and VisibleRows cannot be by zero.
PaletteGrid::PaletteGrid(int columns, int gridLineWidth, QWidget* parent, QSize cellSize)
    : QAbstractScrollArea(parent),
      columns_(std::max(1, columns)),
      lineWidth_(std::max(0, gridLineWidth)),
      cellSize_(cellSize.expandedTo(QSize(1, 1))) {
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The bar counts rows, so one step is one row.
  verticalScrollBar()->setSingleStep(1);
  UpdateScrollRange();
}

void PaletteGrid::SetRowCount(int rows) {
  rows_ = std::max(1, rows);
  // Only the row can fall outside here, as the column count is fixed at construction.
  row_ = std::min(row_, rows_ - 1);
  UpdateScrollRange();
  DescribeCurrent();
  viewport()->update();
}

void PaletteGrid::SetCurrentCell(int row, int column) {
  row_ = std::clamp(row, 0, rows_ - 1);
  column_ = std::clamp(column, 0, columns_ - 1);
  EnsureRowVisible(row_);
  DescribeCurrent();
  viewport()->update();
}

void PaletteGrid::DescribeCurrent() {
  // Grids whose owner describes them otherwise (the set grid lists its sets) have no tips.
  if (!cellTip_) return;
  const QString tip = cellTip_(row_, column_);
  setAccessibleDescription(tip.isEmpty() ? QStringLiteral("Row %1, column %2: empty").arg(row_).arg(column_) : tip);
}

int PaletteGrid::TopRow() const { return verticalScrollBar()->value(); }

QRect PaletteGrid::CellRect(int row, int column) const {
  // The grid line lies to the right of and below each cell, outside this rectangle. Rows above the
  // top row get a negative y.
  return QRect(column * Pitch(CellWidth()), (row - TopRow()) * Pitch(CellHeight()), CellWidth(), CellHeight());
}

// A point on a grid line counts as the cell before it: with 48 wide cells and a 1 pixel line, x
// from 0 to 48 is column 0 and 49 starts column 1. On false, row and column are left as they were.
bool PaletteGrid::CellAt(const QPoint& point, int& row, int& column) const {
  // Integer division rounds towards zero, so without this test a point just left of or above the
  // grid would land in the first column or row.
  if (point.x() < 0 || point.y() < 0) return false;
  const int c = point.x() / Pitch(CellWidth());
  const int r = TopRow() + point.y() / Pitch(CellHeight());
  if (c >= columns_ || r >= rows_) return false;
  row = r;
  column = c;
  return true;
}

// Counts the rows that fit whole, at least one so that paging still moves in a very low window: a
// height of 100 with a pitch of 33 gives 3.
int PaletteGrid::VisibleRows() const {
  return std::max(1, viewport()->height() / Pitch(CellHeight()));
}

void PaletteGrid::UpdateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  // The highest top row is the one that puts the last row at the bottom: 10 rows with 3 visible
  // give a range of 0 to 7.
  bar->setRange(0, std::max(0, rows_ - VisibleRows()));
  bar->setPageStep(VisibleRows());
}

// Scrolls no further than needed. With 3 rows visible from row 0, row 5 makes row 3 the top, so
// that 3 to 5 show.
void PaletteGrid::EnsureRowVisible(int row) {
  QScrollBar* bar = verticalScrollBar();
  if (row < bar->value())
    bar->setValue(row);
  else if (row >= bar->value() + VisibleRows())
    bar->setValue(row - VisibleRows() + 1);
}

bool PaletteGrid::event(QEvent* event) {
  // Accepting a ShortcutOverride makes Qt send the key here as an ordinary key press instead of
  // firing the shortcut. Modifiers are not looked at, so a named key is kept with Ctrl or Shift as
  // well.
  if (event->type() == QEvent::ShortcutOverride && ownKeys_.contains(static_cast<QKeyEvent*>(event)->key())) {
    event->accept();
    return true;
  }
  return QAbstractScrollArea::event(event);
}

bool PaletteGrid::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip || !cellTip_) return QAbstractScrollArea::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  int row = 0;
  int column = 0;
  // An empty tip also stands for a point on no cell, so row and column are used below only when
  // CellAt has set them.
  const QString tip = CellAt(help->pos(), row, column) ? cellTip_(row, column) : QString();
  if (tip.isEmpty()) {
    QToolTip::hideText();
  } else {
    QToolTip::showText(help->globalPos(), tip, viewport(), CellRect(row, column));
  }
  return true;
}

void PaletteGrid::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QColor background = palette().color(QPalette::Base);
  // This colour is what remains visible between the cells as grid lines, and beyond the last cell.
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Window));
  const int top = TopRow();
  // One row more than fits whole, for the row cut off at the bottom. `last` is exclusive, while
  // the rows painter takes an inclusive end.
  const int last = std::min(rows_, top + VisibleRows() + 1);
  if (rowsPainter_) rowsPainter_(painter, top, last - 1);
  for (int row = top; row < last && !rowsPainter_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const QRect cell = CellRect(row, column);
      painter.fillRect(cell, background);
      if (cellPainter_) {
        painter.save();
        // The clip keeps a painter from drawing over neighbouring cells, and save and restore keep
        // its pen, font and clip from reaching the next cell.
        painter.setClipRect(cell);
        cellPainter_(painter, cell, row, column);
        painter.restore();
      }
    }
  }
  // Comes last, so that the cell pictures do not cover the frame.
  if (row_ >= top && row_ < last) DrawChosenCell(painter, *this, CellRect(row_, column_));
}

void PaletteGrid::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  int row = 0;
  int column = 0;
  if (!CellAt(event->position().toPoint(), row, column)) return;
  SetCurrentCell(row, column);
  // Sent even when the pressed cell was already the current one, unlike for keys.
  emit CellClicked();
}

// Qt delivers the second press of a double click here and not to mousePressEvent, so an owner gets
// one CellClicked from the first press and then this signal.
void PaletteGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  int row = 0;
  int column = 0;
  if (!CellAt(event->position().toPoint(), row, column)) return;
  SetCurrentCell(row, column);
  emit CellDoubleClicked();
}

void PaletteGrid::keyPressEvent(QKeyEvent* event) {
  if (keyHook_ && keyHook_(*event)) {
    event->accept();
    return;
  }
  int row = row_;
  int column = column_;
  switch (event->key()) {
    case Qt::Key_Left: column -= 1; break;
    case Qt::Key_Right: column += 1; break;
    case Qt::Key_Up: row -= 1; break;
    case Qt::Key_Down: row += 1; break;
    case Qt::Key_PageUp: row -= VisibleRows(); break;
    case Qt::Key_PageDown: row += VisibleRows(); break;
    // Along the row, and with Ctrl to the first or last cell; a grid of one column has nowhere to
    // go along its rows, so there they go to its first and last row.
    case Qt::Key_Home:
      column = 0;
      if ((event->modifiers() & Qt::ControlModifier) || columns_ == 1) row = 0;
      break;
    case Qt::Key_End:
      column = columns_ - 1;
      if ((event->modifiers() & Qt::ControlModifier) || columns_ == 1) row = rows_ - 1;
      break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  // A move key is used up even at the grid's edge, where nothing changes, so it does not go on to
  // the parent widget.
  event->accept();
  row = std::clamp(row, 0, rows_ - 1);
  column = std::clamp(column, 0, columns_ - 1);
  if (row == row_ && column == column_) return;
  SetCurrentCell(row, column);
  emit CellClicked();
}

// The number of visible rows follows the viewport's height, so the range and the page step must be
// worked out again.
void PaletteGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

// The bar's distances are rows and not pixels, so the view is painted anew from the new top row
// instead of being shifted.
void PaletteGrid::scrollContentsBy(int, int) { viewport()->update(); }

QSize PaletteGrid::sizeHint() const {
  const int frame = 2 * frameWidth();
  return QSize(columns_ * Pitch(CellWidth()) + verticalScrollBar()->sizeHint().width() + frame,
               4 * Pitch(CellHeight()) + frame);
}

}  // namespace tarnwick
