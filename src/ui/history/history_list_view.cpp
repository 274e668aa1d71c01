#include "ui/history/history_list_view.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include "ui/common/one_line_rows.h"
#include "ui/history/history_list_model.h"

namespace tarnwick {

HistoryListView::HistoryListView(QWidget* parent) : QTableView(parent) {
  const int mark = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  setIconSize(QSize(mark, mark));
  ShowOneLineRows(*this, mark + 2);
  horizontalHeader()->hide();
  // Tab leaves the list; the arrows move in it.
  setTabKeyNavigation(false);
}

bool HistoryListView::OnStrokeMark(const QModelIndex& index, const QPoint& at) const {
  const auto* rows = qobject_cast<const HistoryListModel*>(model());
  if (rows == nullptr || rows->Content(index.row()).Kind != HistoryListModel::RowKind::Stroke) return false;
  // The mark comes first, after the item's margin, and the margin after it counts too.
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  return at.x() - visualRect(index).left() < 2 * margin + iconSize().width();
}

int HistoryListView::PageRows() const {
  const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
  return std::max(1, viewport()->height() / rowHeight - 1);
}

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
  const int rows = model() != nullptr ? model()->rowCount() : 0;
  const int current = currentIndex().row();
  if (rows == 0 || current < 0) {
    QTableView::keyPressEvent(event);
    return;
  }
  const auto* strokes = qobject_cast<const HistoryListModel*>(model());
  int wanted = current;
  switch (event->key()) {
    case Qt::Key_Up: wanted = current - 1; break;
    case Qt::Key_Down: wanted = current + 1; break;
    case Qt::Key_PageUp: wanted = current - PageRows(); break;
    case Qt::Key_PageDown: wanted = current + PageRows(); break;
    case Qt::Key_Home: wanted = 0; break;
    case Qt::Key_End: wanted = rows - 1; break;
    case Qt::Key_Right:
    case Qt::Key_Plus:
    case Qt::Key_Left:
    case Qt::Key_Minus: {
      const bool opening = event->key() == Qt::Key_Right || event->key() == Qt::Key_Plus;
      if (strokes != nullptr && strokes->StrokeOpen(current) != opening) emit strokeToggled(current);
      event->accept();
      return;
    }
    default: QTableView::keyPressEvent(event); return;
  }
  event->accept();
  wanted = std::clamp(wanted, 0, rows - 1);
  if (wanted != current) emit rowChosen(wanted);
}

}  // namespace tarnwick
