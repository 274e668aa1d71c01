/*
 * Sets a table view's headers, grid, wrapping, selection and editing in one call, with fixed row
 * heights.
 */
#include "ui/common/one_line_rows.h"

#include <algorithm>

#include <QHeaderView>
#include <QTableView>

namespace tarnwick {

void ShowOneLineRows(QTableView& table, int minimumHeight) {
  table.verticalHeader()->hide();
  table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // With a font 16 pixels high, rows are 20 high, or 24 when that is the minimum.
  table.verticalHeader()->setDefaultSectionSize(std::max(table.fontMetrics().height() + 4, minimumHeight));
  table.horizontalHeader()->setStretchLastSection(true);
  table.setShowGrid(false);
  table.setWordWrap(false);
  table.setSelectionMode(QAbstractItemView::SingleSelection);
  table.setSelectionBehavior(QAbstractItemView::SelectRows);
  table.setEditTriggers(QAbstractItemView::NoEditTriggers);
}

}  // namespace tarnwick
