#pragma once

#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

#include "core/compare/marked_cells.h"

namespace tarnwick {

class CompareModel;

// The rows of the Differences dock: a row a marked cell, in order of position, with the cell,
// its layers and each side's values in words ("tiles: image 3 (set 0, piece 3)"). A row is
// worded only when a view asks for it, so a map that differs in every cell costs no more than
// the rows shown.
class DifferenceListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  DifferenceListModel(const CompareModel& compare, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // The comparison changed: every row again.
  void Follow();
  // The headers are worded in another language.
  void Reword();
  CellPoint CellOf(int row) const;
  // -1 for a cell that is not marked.
  int RowOf(CellPoint cell) const;

 private:
  // The columns of `row`, worded once for as long as nothing changes.
  const QStringList& Worded(int row) const;

  const CompareModel& compare_;
  mutable int wordedRow_ = -1;
  mutable QStringList worded_;
};

}  // namespace tarnwick
