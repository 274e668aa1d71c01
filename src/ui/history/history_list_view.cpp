/*
 * Positions come from one row height and the scroll bar's pixel value, so hit testing and painting
 * need a division or a multiplication and no stored layout. After rows are reset, inserted or
 * removed, FollowRows sets the scroll range anew and then asks for a repaint, which draws the rows
 * under the exposed rectangle. A left press on a row and the handled keys leave the current index
 * alone and emit a signal; other keys go to the base class.
 */
#include "ui/history/history_list_view.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>

#include "ui/history/history_list_model.h"

namespace tarnwick {

HistoryListView::HistoryListView(QWidget* parent) : QAbstractItemView(parent) {
  const int mark = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  setIconSize(QSize(mark, mark));
  // Text 15 high and a 16 pixel mark give max(19, 18) = 19. RowAt and PageRows divide by this, so
  // it must stay above zero.
  rowHeight_ = std::max(fontMetrics().height() + 4, mark + 2);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Tab leaves the list; the arrows move in it.
  setTabKeyNavigation(false);
}

int HistoryListView::RowCount() const { return model() != nullptr ? model()->rowCount(rootIndex()) : 0; }

int HistoryListView::verticalOffset() const { return verticalScrollBar()->value(); }

// With rows 20 high and an offset of 50, y = 15 gives 65 / 20 = row 3. The division rounds towards
// zero, so a point slightly above the first row also gives 0; callers check or clamp the result.
int HistoryListView::RowAt(int y) const { return (y + verticalOffset()) / RowHeight(); }

QRect HistoryListView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.column() != 0) return {};
  return {0, index.row() * RowHeight() - verticalOffset(), viewport()->width(), RowHeight()};
}

void HistoryListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int top = index.row() * RowHeight();
  const int shown = viewport()->height();
  QScrollBar& bar = *verticalScrollBar();
  switch (hint) {
    case PositionAtTop: bar.setValue(top); break;
    case PositionAtBottom: bar.setValue(top + RowHeight() - shown); break;
    case PositionAtCenter: bar.setValue(top - (shown - RowHeight()) / 2); break;
    // Scrolls no further than needed: with 100 pixels shown from offset 0, row 5 of height 20 ends
    // at 120, so the offset becomes 20.
    case EnsureVisible:
      if (top < bar.value()) {
        bar.setValue(top);
      } else if (top + RowHeight() > bar.value() + shown) {
        bar.setValue(top + RowHeight() - shown);
      }
      break;
  }
}

QModelIndex HistoryListView::indexAt(const QPoint& point) const {
  // Without the test on y, a point just above an unscrolled list would round to row 0.
  if (point.y() < 0 || point.x() < 0 || point.x() >= viewport()->width()) return {};
  const int row = RowAt(point.y());
  return row < RowCount() ? model()->index(row, 0, rootIndex()) : QModelIndex();
}

void HistoryListView::reset() {
  QAbstractItemView::reset();
  FollowRows();
}

QModelIndex HistoryListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  const int rows = RowCount();
  if (rows == 0) return {};
  const int current = currentIndex().isValid() ? currentIndex().row() : 0;
  int wanted = current;
  switch (action) {
    case MoveUp:
    case MovePrevious: wanted = current - 1; break;
    case MoveDown:
    case MoveNext: wanted = current + 1; break;
    case MovePageUp: wanted = current - PageRows(); break;
    case MovePageDown: wanted = current + PageRows(); break;
    case MoveHome: wanted = 0; break;
    case MoveEnd: wanted = rows - 1; break;
    case MoveLeft:
    case MoveRight: break;
  }
  // Five rows, current row 3 and a page of 4 make 7, clamped to 4. An empty list has returned
  // already, since std::clamp needs bounds in order.
  return model()->index(std::clamp(wanted, 0, rows - 1), 0, rootIndex());
}

void HistoryListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags flags) {
  const int rows = RowCount();
  if (rows == 0) return;
  const QRect area = rect.normalized();
  // Both ends are clamped, so a rectangle wholly below the last row still selects that row.
  const int first = std::clamp(RowAt(area.top()), 0, rows - 1);
  const int last = std::clamp(RowAt(area.bottom()), 0, rows - 1);
  selectionModel()->select(QItemSelection(model()->index(first, 0, rootIndex()), model()->index(last, 0, rootIndex())),
                           flags);
}

QRegion HistoryListView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  for (const QItemSelectionRange& range : selection) {
    const QRect first = visualRect(model()->index(range.top(), 0, rootIndex()));
    const QRect last = visualRect(model()->index(range.bottom(), 0, rootIndex()));
    region += first.united(last).intersected(viewport()->rect());
  }
  return region;
}

void HistoryListView::updateGeometries() {
  QScrollBar& bar = *verticalScrollBar();
  const int shown = viewport()->height();
  bar.setSingleStep(RowHeight());
  bar.setPageStep(shown);
  // Ten rows of 20 in a viewport of 150 leave a largest offset of 50; rows that all fit give 0.
  bar.setRange(0, std::max(0, RowCount() * RowHeight() - shown));
  QAbstractItemView::updateGeometries();
}

void HistoryListView::setModel(QAbstractItemModel* rows) {
  QAbstractItemView::setModel(rows);
  // The base class's virtual hook runs before rows go, while RowCount still counts them; this
  // signal comes after, when the range can be worked out.
  if (rows != nullptr) connect(rows, &QAbstractItemModel::rowsRemoved, this, &HistoryListView::FollowRows);
}

void HistoryListView::FollowRows() {
  updateGeometries();
  viewport()->update();
}

void HistoryListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
  FollowRows();
}

void HistoryListView::paintEvent(QPaintEvent* event) {
  const int rows = RowCount();
  if (rows == 0) return;
  QPainter painter(viewport());
  const QRect area = event->rect();
  // At offset 50 with rows 20 high, a strip from 0 to 99 covers rows 2 to 7. A strip below the
  // last row makes first exceed last, and nothing is drawn.
  const int first = std::max(0, RowAt(area.top()));
  const int last = std::min(rows - 1, RowAt(area.bottom()));
  const QModelIndex current = currentIndex();
  const bool focused = hasFocus();
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = model()->index(row, 0, rootIndex());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    if (selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
    if (focused && index == current) option.state |= QStyle::State_HasFocus;
    if (!isEnabled()) option.state &= ~QStyle::State_Enabled;
    itemDelegateForIndex(index)->paint(&painter, option, index);
  }
}

bool HistoryListView::OnStrokeMark(const QModelIndex& index, const QPoint& at) const {
  const auto* rows = qobject_cast<const HistoryListModel*>(model());
  if (rows == nullptr || rows->Content(index.row()).Kind != HistoryListModel::RowKind::Stroke) return false;
  // The mark comes first, after the item's margin, and the margin after it counts too.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  // With a margin of 3 and a 16 pixel mark, x from 0 to 21 toggles the stroke and 22 onwards
  // chooses the row.
  return at.x() - visualRect(index).left() < 2 * margin + iconSize().width();
}

// One row fewer than fit, so 200 / 20 - 1 = 9 leaves a row of the old page in view. A viewport
// under two rows high would give 0 or less, hence the floor of 1.
int HistoryListView::PageRows() const { return std::max(1, viewport()->height() / RowHeight() - 1); }

// The base class is not called, as it would select the pressed row and make it current before the
// dock has decided.
void HistoryListView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() != Qt::LeftButton || !index.isValid()) return;
  if (OnStrokeMark(index, event->position().toPoint())) {
    emit strokeToggled(index.row());
  } else {
    emit rowChosen(index.row());
  }
}

void HistoryListView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void HistoryListView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

void HistoryListView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void HistoryListView::keyPressEvent(QKeyEvent* event) {
  const int current = currentIndex().row();
  if (RowCount() == 0 || current < 0) {
    QAbstractItemView::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Plus:
    case Qt::Key_Left:
    case Qt::Key_Minus: {
      const auto* strokes = qobject_cast<const HistoryListModel*>(model());
      const bool opening = event->key() == Qt::Key_Right || event->key() == Qt::Key_Plus;
      // Right on an open stroke or Left on a closed one emits nothing, because a toggle would do
      // the opposite of what the key asks. The key is consumed either way.
      if (strokes != nullptr && strokes->StrokeOpen(current) != opening) emit strokeToggled(current);
      event->accept();
      return;
    }
    default: break;
  }
  const struct {
    int key;
    CursorAction action;
  } moves[] = {{Qt::Key_Up, MoveUp},         {Qt::Key_Down, MoveDown}, {Qt::Key_PageUp, MovePageUp},
               {Qt::Key_PageDown, MovePageDown}, {Qt::Key_Home, MoveHome}, {Qt::Key_End, MoveEnd}};
  for (const auto& move : moves) {
    if (event->key() != move.key) continue;
    event->accept();
    // The row is asked for; the history moves, and the list follows it.
    const int wanted = moveCursor(move.action, event->modifiers()).row();
    // At either end the clamp gives back the current row, so a key held there sends no further
    // requests.
    if (wanted != current) emit rowChosen(wanted);
    return;
  }
  QAbstractItemView::keyPressEvent(event);
}

}  // namespace tarnwick
