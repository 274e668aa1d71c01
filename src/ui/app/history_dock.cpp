/*
 * Shows the edit history as a list and moves the session to the row picked there. A new current
 * row calls GoToStep(), while historyChanged runs ShowHistory(), which rewrites the list with its
 * signals blocked so that the update does not come back as another move.
 */
#include "ui/app/history_dock.h"

#include <QListWidget>
#include <QSignalBlocker>

#include "ui/app/editor_session.h"

namespace tarnwick {

namespace {

const QString StartState = QStringLiteral("<empty>");

}  // namespace

HistoryDock::HistoryDock(EditorSession& session, QWidget* parent)
    : QDockWidget(QStringLiteral("History"), parent), session_(session), list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("HistoryDock"));
  list_->setObjectName(QStringLiteral("HistoryList"));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  setWidget(list_);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 when the list has no current item.
    if (row >= 0) session_.GoToStep(static_cast<std::size_t>(row));
  });
  connect(&session_, &EditorSession::historyChanged, this, &HistoryDock::ShowHistory);
  ShowHistory();
}

void HistoryDock::ShowHistory() {
  // The list is being made to show the history, not asked to move it.
  const QSignalBlocker quiet(list_);
  const EditHistory& history = session_.Document().History();
  // Row 0 is the start state and row n shows step n - 1. With 3 steps of which 2 are applied there
  // are 4 rows, and row 2, showing Step(1), is current.
  const int rows = static_cast<int>(history.Count()) + 1;
  while (list_->count() > rows) delete list_->takeItem(list_->count() - 1);
  for (int row = 0; row < rows; ++row) {
    const QString name = row == 0 ? StartState : QString::fromStdString(history.Step(row - 1).Name());
    if (row >= list_->count()) {
      list_->addItem(name);
    } else if (list_->item(row)->text() != name) {
      list_->item(row)->setText(name);
    }
  }
  list_->setCurrentRow(static_cast<int>(history.Current()));
  list_->scrollToItem(list_->currentItem());
}

}  // namespace tarnwick
