/*
 * Shows the comparison as a list under a summary line, with buttons to walk it and to take a side.
 * The CompareModel holds the current difference and the list mirrors it. Choosing a row calls the
 * model, whose signal comes back to ShowCurrent and selects that row; `following_` marks the
 * changes the dock makes itself, so that they do not go round again. ShowComparison renews the
 * rows, the summary and the buttons, and ends with ShowCurrent because resetting the rows loses
 * the selection.
 */
#include "ui/compare/differences_dock.h"

#include <algorithm>

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/common/file_paths.h"
#include "ui/common/language.h"
#include "ui/compare/compare_commands.h"
#include "ui/compare/difference_list_model.h"
#include "ui/models/compare_model.h"

namespace tarnwick {

namespace {

// Makes the button without text: ShowCaptions gives the buttons their words, at the start and at
// each change of language.
QPushButton* AddButton(QWidget* parent, QLayout* row, const char* name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  row->addWidget(button);
  return button;
}

}  // namespace

DifferencesDock::DifferencesDock(CompareModel& compare, CompareCommands& commands, QWidget* parent)
    : QDockWidget(parent), compare_(compare), rows_(new DifferenceListModel(compare, this)) {
  setObjectName(QStringLiteral("DifferencesDock"));
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(4, 4, 4, 4);
  summary_ = new QLabel(body);
  summary_->setObjectName(QStringLiteral("DifferencesSummary"));
  summary_->setWordWrap(true);
  column->addWidget(summary_);

  list_ = new QTableView(body);
  list_->setObjectName(QStringLiteral("DifferencesList"));
  list_->setAccessibleName(QStringLiteral("Differences"));
  // Every row is one line of one height: the table keeps no item of its own for a row, so a
  // million of them cost what the rows in view do.
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 4);
  list_->setShowGrid(false);
  list_->setWordWrap(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // setModel gives the list the selection model that goes with these rows, so the connection to
  // selectionModel() below has to come after it.
  list_->setModel(rows_);
  list_->horizontalHeader()->setStretchLastSection(true);
  column->addWidget(list_, 1);

  auto* walk = new QHBoxLayout;
  previous_ = AddButton(body, walk, "PreviousDifference");
  next_ = AddButton(body, walk, "NextDifference");
  walk->addStretch(1);
  close_ = AddButton(body, walk, "CloseComparisonButton");
  column->addLayout(walk);
  auto* take = new QHBoxLayout;
  takeOther_ = AddButton(body, take, "TakeOther");
  takeOurs_ = AddButton(body, take, "TakeOurs");
  takeTheirs_ = AddButton(body, take, "TakeTheirs");
  take->addStretch(1);
  column->addLayout(take);
  setWidget(body);

  connect(previous_, &QPushButton::clicked, &compare_, &CompareModel::GoToPrevious);
  connect(next_, &QPushButton::clicked, &compare_, &CompareModel::GoToNext);
  connect(close_, &QPushButton::clicked, this, [&commands] { commands.Close(); });
  for (const auto& [button, side] : {std::pair(takeOther_, ComparedSide::Other), std::pair(takeOurs_, ComparedSide::Ours),
                                     std::pair(takeTheirs_, ComparedSide::Theirs)}) {
    // The lambda keeps its own copy of the side, since the loop's pair is gone by the time the
    // button is clicked.
    const ComparedSide taken = side;
    connect(button, &QPushButton::clicked, this, [&commands, taken] { commands.TakeCurrent(taken); });
  }
  // A row chosen by mouse or keyboard finds `following_` false and moves the comparison there. An
  // invalid index, as when the list loses its current row, names no cell to go to.
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (!following_ && current.isValid()) compare_.GoTo(rows_->CellOf(current.row()));
  });
  connect(&compare_, &CompareModel::comparisonChanged, this, [this] {
    // The rows are renewed first, so that the widths are measured on the new comparison's words.
    ShowComparison();
    // The cell and its layers are short; the sides' words get the room. Measured as a
    // comparison opens, not at every edit: it costs as much as an edit's whole work.
    for (const int column : {0, 1}) list_->resizeColumnToContents(column);
  });
  connect(&compare_, &CompareModel::cellsCompared, this, &DifferencesDock::ShowComparison);
  connect(&compare_, &CompareModel::currentChanged, this, &DifferencesDock::ShowCurrent);
  ShowCaptions();
  // Gives the dock its first state, whether or not a comparison is open; no signal has done so
  // yet.
  ShowComparison();
}

QPushButton* DifferencesDock::TakeButton(ComparedSide side) const {
  switch (side) {
    case ComparedSide::Other: return takeOther_;
    case ComparedSide::Ours: return takeOurs_;
    case ComparedSide::Theirs: return takeTheirs_;
    default: return nullptr;
  }
}

void DifferencesDock::ShowCaptions() {
  setWindowTitle(Translated(QT_TRANSLATE_NOOP("Tarnwick", "Differences")));
  previous_->setText(Translated(QT_TRANSLATE_NOOP("Tarnwick", "Previous")));
  next_->setText(Translated(QT_TRANSLATE_NOOP("Tarnwick", "Next")));
  close_->setText(Translated(QT_TRANSLATE_NOOP("Tarnwick", "Close")));
  takeOther_->setText(Translated(QT_TRANSLATE_NOOP("Tarnwick", "Take Other")));
  takeOurs_->setText(Translated(QT_TRANSLATE_NOOP("Tarnwick", "Take Ours")));
  takeTheirs_->setText(Translated(QT_TRANSLATE_NOOP("Tarnwick", "Take Theirs")));
  rows_->Reword();
}

void DifferencesDock::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    ShowCaptions();
    // The summary is put together from translated text, a count and a file name, so it has to be
    // built anew; ShowCaptions alone would leave it in the old language.
    ShowComparison();
  }
  QDockWidget::changeEvent(event);
}

void DifferencesDock::ShowComparison() {
  following_ = true;
  rows_->Follow();
  // Cleared before ShowCurrent runs, which sets and clears the flag itself. A plain bool is enough
  // because the two spans do not nest.
  following_ = false;
  const QString source = QFileInfo(QPath(compare_.Source())).fileName();
  const QString count = QString::number(compare_.Marks().Count());
  switch (compare_.Shown()) {
    case CompareModel::Kind::None:
      summary_->setText(Translated(QT_TRANSLATE_NOOP(
          "Tarnwick", "Nothing is compared. File > Compare With... holds this map against another one; "
                      "File > Open Conflicts... shows the conflicts a merge left in it.")));
      break;
    case CompareModel::Kind::OtherMap:
      // Count and name go in by one arg call, so a "%1" within a file name is left as it stands.
      summary_->setText(compare_.Marks().Count() == 0
                            ? Translated(QT_TRANSLATE_NOOP("Tarnwick", "The same as %1.")).arg(source)
                            : Translated(QT_TRANSLATE_NOOP("Tarnwick", "%1 cells differ from %2.")).arg(count, source));
      break;
    case CompareModel::Kind::Conflicts:
      summary_->setText(compare_.Marks().Count() == 0
                            ? Translated(QT_TRANSLATE_NOOP("Tarnwick", "Every conflict of %1 is resolved.")).arg(source)
                            : Translated(QT_TRANSLATE_NOOP("Tarnwick", "%1 cells with conflicts left, from %2."))
                                  .arg(count, source));
      break;
  }
  const LiveComparison* comparison = compare_.Comparison();
  // Visibility tells which sides this comparison lets one take: with Ours and Theirs among
  // TakenSides, Take Other is hidden. Whether a visible button can be pressed is left to
  // ShowCurrent.
  for (const ComparedSide side : {ComparedSide::Other, ComparedSide::Ours, ComparedSide::Theirs}) {
    const bool taken = comparison != nullptr && std::ranges::find(comparison->TakenSides(), side) !=
                                                    comparison->TakenSides().end();
    TakeButton(side)->setVisible(taken);
  }
  close_->setEnabled(comparison != nullptr);
  ShowCurrent();
}

void DifferencesDock::ShowCurrent() {
  const bool any = compare_.Marks().Count() > 0;
  previous_->setEnabled(any);
  next_->setEnabled(any);
  // -1 when there is no current difference, or when its cell is no longer marked. The take buttons
  // are then disabled, while Previous and Next stay enabled as long as other marks remain.
  const int row = compare_.Current() ? rows_->RowOf(*compare_.Current()) : -1;
  for (QPushButton* take : {takeOther_, takeOurs_, takeTheirs_}) take->setEnabled(row >= 0);
  // setCurrentIndex reports a row change just as a click does; without the flag the handler would
  // call GoTo in answer to the model's own signal.
  following_ = true;
  if (row >= 0) {
    const QModelIndex index = rows_->index(row, 0);
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list_->scrollTo(index);
  } else {
    // Takes the highlight away without choosing another row, so no difference looks current.
    list_->selectionModel()->clearSelection();
  }
  following_ = false;
}

}  // namespace tarnwick
