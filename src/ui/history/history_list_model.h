#pragma once

#include <cstdint>
#include <deque>

#include <QAbstractListModel>

#include "core/document/edit_history.h"

namespace tarnwick {

class MapDocument;

// The rows of the History dock: "<empty>", the map before the oldest step kept, then one row a
// step. It follows the history a change at a time: the oldest steps dropped, the steps an edit
// after an undo replaced, and the new steps, each as rows removed or added at its end. So an edit
// costs the same with a million steps in the history as with ten, and no row is built for a step
// nobody scrolls to.
class HistoryListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  HistoryListModel(const MapDocument& doc, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Brings the rows in step with the history after it changed.
  void Follow();
  // The row of the map as the history stands: Current() steps applied.
  int CurrentRow() const;

 private:
  const MapDocument& doc_;
  // The steps the rows after the first show, oldest first, and the history's oldest position
  // when they were taken.
  std::deque<EditHistory::StepId> ids_;
  std::uint64_t oldest_ = 0;
};

}  // namespace tarnwick
