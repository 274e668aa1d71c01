#include "ui/history/history_list_model.h"

#include <algorithm>

#include "core/document/map_document.h"

namespace tarnwick {

namespace {

const QString StartState = QStringLiteral("<empty>");

}  // namespace

HistoryListModel::HistoryListModel(const MapDocument& doc, QObject* parent) : QAbstractListModel(parent), doc_(doc) {
  Follow();
}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(ids_.size()) + 1;
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  if (index.row() == 0) return StartState;
  // By the step's id, not its place: while Follow tells the view of a change, the rows are still
  // those from before it. Ids grow with the steps' places, so the step is found by halving.
  const EditHistory& history = doc_.History();
  const EditHistory::StepId id = ids_[static_cast<std::size_t>(index.row() - 1)];
  std::size_t low = 0;
  std::size_t high = history.Count();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (history.IdAt(middle) < id) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == history.Count() || history.IdAt(low) != id) return {};
  return QString::fromStdString(history.Step(low).Name());
}

int HistoryListModel::CurrentRow() const { return static_cast<int>(doc_.History().Current()); }

void HistoryListModel::Follow() {
  const EditHistory& history = doc_.History();
  const auto removeRows = [this](std::size_t first, std::size_t end, bool front) {
    if (first >= end) return;
    beginRemoveRows({}, static_cast<int>(first) + 1, static_cast<int>(end));
    for (std::size_t i = first; i < end; ++i) front ? ids_.pop_front() : ids_.pop_back();
    endRemoveRows();
  };
  // A cleared history counts its positions from 0 again.
  if (history.OldestPosition() < oldest_) {
    beginResetModel();
    ids_.clear();
    oldest_ = history.OldestPosition();
    for (std::size_t i = 0; i < history.Count(); ++i) ids_.push_back(history.IdAt(i));
    endResetModel();
    return;
  }
  // The oldest steps that went for the budget.
  const std::size_t dropped = static_cast<std::size_t>(std::min<std::uint64_t>(history.OldestPosition() - oldest_, ids_.size()));
  removeRows(0, dropped, true);
  oldest_ = history.OldestPosition();
  // The rows that still show the same steps; only the newest can have been replaced, so the walk
  // is as long as the steps that went.
  std::size_t kept = std::min(ids_.size(), history.Count());
  while (kept > 0 && ids_[kept - 1] != history.IdAt(kept - 1)) --kept;
  removeRows(kept, ids_.size(), false);
  if (history.Count() > ids_.size()) {
    beginInsertRows({}, static_cast<int>(ids_.size()) + 1, static_cast<int>(history.Count()));
    for (std::size_t i = ids_.size(); i < history.Count(); ++i) ids_.push_back(history.IdAt(i));
    endInsertRows();
  }
}

}  // namespace tarnwick
