/*
 * Lists the edit history and turns clicks into jumps through it. The model translates a chosen row
 * into a number of steps for GoToStep, and historyChanged brings the rows and the selection up to
 * date through ShowHistory.
 */
#include "ui/history/history_dock.h"

#include <QItemSelectionModel>

#include "ui/models/editor_session.h"
#include "ui/history/history_list_model.h"
#include "ui/history/history_list_view.h"

namespace tarnwick {

HistoryDock::HistoryDock(EditorSession& session, QWidget* parent)
    : QDockWidget(QStringLiteral("History"), parent),
      session_(session),
      model_(new HistoryListModel(session.Map().Document(), this)),
      list_(new HistoryListView(this)) {
  setObjectName(QStringLiteral("HistoryDock"));
  list_->setObjectName(QStringLiteral("HistoryList"));
  list_->setAccessibleName(QStringLiteral("Edit history"));
  list_->setModel(model_);
  setWidget(list_);
  connect(list_, &HistoryListView::rowChosen, this,
          [this](int row) { session_.Map().Document().GoToStep(model_->StepsAfterChoosing(row)); });
  connect(list_, &HistoryListView::strokeToggled, this, [this](int row) {
    // Toggling moves the current row though the history stays put: with a first stroke of 3
    // blocks, all applied, opening it takes the current row from 1 to 4.
    model_->ToggleStroke(row);
    ShowHistory();
  });
  connect(&session_.Map(), &DocumentModel::historyChanged, this, &HistoryDock::ShowHistory);
  ShowHistory();
}

QAbstractItemView& HistoryDock::List() { return *list_; }

void HistoryDock::ShowHistory() {
  // Comes first, since CurrentRow counts in the rows the model holds.
  model_->Follow();
  const QModelIndex current = model_->index(model_->CurrentRow());
  list_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
  list_->scrollTo(current);
}

}  // namespace tarnwick
