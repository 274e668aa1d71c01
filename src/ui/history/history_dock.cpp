#include "ui/history/history_dock.h"

#include <QItemSelectionModel>
#include <QListView>

#include "ui/models/editor_session.h"
#include "ui/history/history_list_model.h"

namespace tarnwick {

HistoryDock::HistoryDock(EditorSession& session, QWidget* parent)
    : QDockWidget(QStringLiteral("History"), parent),
      session_(session),
      model_(new HistoryListModel(session.Map().Document(), this)),
      list_(new QListView(this)) {
  setObjectName(QStringLiteral("HistoryDock"));
  list_->setObjectName(QStringLiteral("HistoryList"));
  list_->setAccessibleName(QStringLiteral("Edit history"));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Every row is one line of text: the view need not measure a million of them.
  list_->setUniformItemSizes(true);
  list_->setModel(model_);
  setWidget(list_);
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (!following_ && current.isValid()) session_.Map().Document().GoToStep(static_cast<std::size_t>(current.row()));
  });
  connect(&session_.Map(), &DocumentModel::historyChanged, this, &HistoryDock::ShowHistory);
  ShowHistory();
}

void HistoryDock::ShowHistory() {
  // The list is being made to show the history, not asked to move it.
  following_ = true;
  model_->Follow();
  const QModelIndex current = model_->index(model_->CurrentRow());
  list_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
  list_->scrollTo(current);
  following_ = false;
}

}  // namespace tarnwick
