/*
 * Draws and scrolls one row of equal cells and keeps a current column that mouse and keys move.
 * The scroll bar counts columns, not pixels: its value is the leftmost column, and painting, hit
 * testing and scrolling into view all start from it. Column count, column width and viewport width
 * set the scroll range, which is worked out again when any of them changes. The clicked signal
 * reports user input only, not a current column moved by SetColumns.
 */
#include "ui/palettes/object_strip.h"

#include <algorithm>

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include "ui/palettes/palette_grid.h"

namespace tarnwick {

namespace {
constexpr int GridLine = 1;
}  // namespace

ObjectStrip::ObjectStrip(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  horizontalScrollBar()->setSingleStep(1);
  UpdateScrollRange();
}

void ObjectStrip::SetColumns(int count, int width) {
  columns_ = std::max(1, count);
  columnWidth_ = std::max(1, width);
  column_ = std::min(column_, columns_ - 1);
  DescribeCurrent();
  UpdateScrollRange();
  viewport()->update();
}

void ObjectStrip::SetRowHeight(int height) {
  rowHeight_ = std::max(1, height);
  viewport()->update();
}

int ObjectStrip::LeftColumn() const { return horizontalScrollBar()->value(); }

// Cells stand one grid line apart: with 24-pixel columns and column 3 leftmost, column 5 starts at
// (5 - 3) * 25 = 50.
QRect ObjectStrip::CellRect(int column) const {
  return QRect((column - LeftColumn()) * (columnWidth_ + GridLine), 0, columnWidth_, rowHeight_);
}

int ObjectStrip::VisibleColumns() const { return std::max(1, viewport()->width() / (columnWidth_ + GridLine)); }

// With 100 columns and room for 17, the range ends at 83, where columns 83 to 99 fill the view.
void ObjectStrip::UpdateScrollRange() {
  QScrollBar* bar = horizontalScrollBar();
  bar->setRange(0, std::max(0, columns_ - VisibleColumns()));
  bar->setPageStep(VisibleColumns());
}

void ObjectStrip::SetCurrentColumn(int column) {
  column_ = std::clamp(column, 0, columns_ - 1);
  DescribeCurrent();
  QScrollBar* bar = horizontalScrollBar();
  if (column_ < bar->value()) bar->setValue(column_);
  // Scrolls just far enough: with 17 columns visible from 0, choosing column 20 makes 4 the
  // leftmost and 20 the last whole one.
  if (column_ >= bar->value() + VisibleColumns()) bar->setValue(column_ - VisibleColumns() + 1);
  viewport()->update();
}

void ObjectStrip::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), palette().color(QPalette::Window));
  const QColor background = palette().color(QPalette::Base);
  const int first = LeftColumn();
  // One column more than fits whole, for the piece cut off at the right edge.
  const int last = std::min(columns_, first + VisibleColumns() + 1);
  for (int column = first; column < last; ++column) {
    const QRect cell = CellRect(column);
    painter.fillRect(cell, background);
    if (cellPainter_) {
      painter.save();
      painter.setClipRect(cell);
      cellPainter_(painter, cell, column);
      painter.restore();
    }
  }
  if (column_ >= first && column_ < last) DrawChosenCell(painter, *this, CellRect(column_));
}

// A point on a grid line counts for the column to its left, as the division is by the cell and its
// line together.
int ObjectStrip::ColumnAt(const QPoint& point) const {
  if (point.x() < 0 || point.y() >= rowHeight_) return -1;
  const int column = LeftColumn() + point.x() / (columnWidth_ + GridLine);
  return column < columns_ ? column : -1;
}

bool ObjectStrip::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip || !cellTip_) return QAbstractScrollArea::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const int column = ColumnAt(help->pos());
  const QString tip = column < 0 ? QString() : cellTip_(column);
  if (tip.isEmpty()) {
    QToolTip::hideText();
  } else {
    // Given the cell's rectangle, the tip goes away once the pointer leaves that cell.
    QToolTip::showText(help->globalPos(), tip, viewport(), CellRect(column));
  }
  return true;
}

void ObjectStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (const int column = ColumnAt(event->position().toPoint()); column >= 0) SetCurrentColumn(column);
  // A click anywhere chooses the object tool, even where no image is shown.
  emit clicked();
}

void ObjectStrip::keyPressEvent(QKeyEvent* event) {
  int column = column_;
  switch (event->key()) {
    case Qt::Key_Left: column -= 1; break;
    case Qt::Key_Right: column += 1; break;
    case Qt::Key_Home: column = 0; break;
    case Qt::Key_End: column = columns_ - 1; break;
    case Qt::Key_PageUp: column -= VisibleColumns(); break;
    case Qt::Key_PageDown: column += VisibleColumns(); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
  }
  event->accept();
  column = std::clamp(column, 0, columns_ - 1);
  // At either end the key is still used up, but without a move there is no clicked.
  if (column == column_) return;
  SetCurrentColumn(column);
  emit clicked();
}

void ObjectStrip::DescribeCurrent() {
  const QString tip = cellTip_ ? cellTip_(column_) : QString();
  setAccessibleDescription(tip.isEmpty() ? QStringLiteral("Column %1 of %2").arg(column_).arg(columns_) : tip);
}

void ObjectStrip::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

// A scroll moves the row by whole columns, so it is painted anew instead of shifting pixels by the
// given distance.
void ObjectStrip::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace tarnwick
