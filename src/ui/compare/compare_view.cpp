/*
 * Wires comparing into the main window: it makes the commands, the dock, the outlines and the menu
 * items, then keeps them in step with the session's CompareModel. Items call either
 * CompareCommands or the model; the model answers with signals that enable the items, bring up the
 * dock and scroll the map. The items must exist before the first state is shown, because showState
 * uses their pointers unchecked. The window owns this object, the dock and the new actions, while
 * the commands belong to this object.
 */
#include "ui/compare/compare_view.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QScrollBar>

#include "core/render/picture_extent.h"
#include "core/render/view_state.h"
#include "core/util/map_units.h"
#include "ui/common/language.h"
#include "ui/compare/compare_commands.h"
#include "ui/compare/difference_outlines.h"
#include "ui/compare/differences_dock.h"
#include "ui/models/editor_session.h"
#include "ui/view/map_paint.h"
#include "ui/view/map_view.h"

namespace tarnwick {

namespace {

// The window owns the action; the menu only lists it. A null `before` puts it at the end of the
// menu. The text is set by the function given to KeepTranslated, so `caption` is the untranslated
// source text.
QAction* AddItem(QMainWindow& window, QMenu& menu, QAction* before, const char* caption, const char* name) {
  auto* action = new QAction(&window);
  action->setObjectName(QString::fromLatin1(name));
  KeepTranslated(&window, caption, [action](const QString& text) { action->setText(text); });
  menu.insertAction(before, action);
  return action;
}

}  // namespace

CompareView::CompareView(EditorSession& session, Prompter& prompter, QMainWindow& window, MapView& mapView,
                         const Menus& menus)
    : QObject(&window),
      session_(session),
      mapView_(mapView),
      commands_(std::make_unique<CompareCommands>(session, prompter)) {
  dock_ = new DifferencesDock(session.Compare(), *commands_, &window);
  window.addDockWidget(Qt::RightDockWidgetArea, dock_);
  dock_->hide();
  outlines_ = new DifferenceOutlines(session.Compare(), session.View().State(), mapView.Paint());
  AddMenuItems(window, menus);

  CompareModel& compare = session.Compare();
  // Closing needs an open comparison, walking needs at least one mark: two equal maps leave Close
  // Comparison enabled and both steps disabled.
  const auto showState = [this] {
    const bool active = session_.Compare().Active();
    const bool any = session_.Compare().Marks().Count() > 0;
    close_->setEnabled(active);
    next_->setEnabled(any);
    previous_->setEnabled(any);
  };
  connect(&compare, &CompareModel::comparisonChanged, this, [this, showState] {
    showState();
    if (session_.Compare().Active()) {
      dock_->show();
      dock_->raise();
    }
  });
  // Newly compared cells set the items only. The dock is not shown again, so it stays hidden if
  // the user closed it during the comparison.
  connect(&compare, &CompareModel::cellsCompared, this, showState);
  connect(&compare, &CompareModel::currentChanged, this, &CompareView::ShowCurrent);
  showState();
}

CompareView::~CompareView() = default;

void CompareView::AddMenuItems(QMainWindow& window, const Menus& menus) {
  CompareCommands& commands = *commands_;
  connect(AddItem(window, menus.file, menus.fileBefore, QT_TRANSLATE_NOOP("Tarnwick", "Compare With..."), "CompareWith1"),
          &QAction::triggered, this, [&commands] { commands.CompareWith(); });
  connect(AddItem(window, menus.file, menus.fileBefore, QT_TRANSLATE_NOOP("Tarnwick", "Open Conflicts..."),
                  "OpenConflicts1"),
          &QAction::triggered, this, [&commands] { commands.OpenConflicts(); });
  close_ = AddItem(window, menus.file, menus.fileBefore, QT_TRANSLATE_NOOP("Tarnwick", "Close Comparison"),
                   "CloseComparison1");
  connect(close_, &QAction::triggered, this, [&commands] { commands.Close(); });
  // Goes before `fileBefore` too, so it lands after the three items just inserted.
  menus.file.insertSeparator(menus.fileBefore);

  menus.edit.addSeparator();
  next_ = AddItem(window, menus.edit, nullptr, QT_TRANSLATE_NOOP("Tarnwick", "Next Difference"), "NextDifference1");
  next_->setShortcut(QKeySequence(Qt::Key_F7));
  connect(next_, &QAction::triggered, &session_.Compare(), &CompareModel::GoToNext);
  previous_ =
      AddItem(window, menus.edit, nullptr, QT_TRANSLATE_NOOP("Tarnwick", "Previous Difference"), "PreviousDifference1");
  previous_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F7));
  connect(previous_, &QAction::triggered, &session_.Compare(), &CompareModel::GoToPrevious);
  // The keys work wherever the focus is in the main window, the docks included.
  for (QAction* step : {next_, previous_}) {
    step->setShortcutContext(Qt::WindowShortcut);
    window.addAction(step);
  }

  QAction* toggle = dock_->toggleViewAction();
  toggle->setObjectName(QStringLiteral("ViewDifferences1"));
  menus.view.addAction(toggle);
}

void CompareView::ShowCurrent() {
  const std::optional<CellPoint> cell = session_.Compare().Current();
  if (!cell) return;
  const double zoom = session_.View().State().ZoomFactor;
  // Each edge is scaled from its own map coordinate, the right one being the next cell's left
  // edge, so that rounding leaves no gap between neighbours. The products are taken in 64 bits.
  const int left = static_cast<int>(MapPixel(std::int64_t{cell->X} * CellWidth, zoom));
  const int top = static_cast<int>(MapPixel(std::int64_t{cell->Y} * CellHeight, zoom));
  const int right = static_cast<int>(MapPixel(std::int64_t{cell->X + 1} * CellWidth, zoom));
  const int bottom = static_cast<int>(MapPixel(std::int64_t{cell->Y + 1} * CellHeight, zoom));
  const QRect shown(QPoint(mapView_.horizontalScrollBar()->value(), mapView_.verticalScrollBar()->value()),
                    mapView_.viewport()->size());
  // QRect's corner form includes both points, hence the -1: edges 64 and 96 give columns 64 to 95.
  // A cell wholly in sight leaves the view still; one cut by the view's edge counts as out of
  // sight.
  if (shown.contains(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)))) return;
  // Margins of half the view bring the cell to its middle, as far as the scroll bars reach.
  const QSize half = mapView_.viewport()->size() / 2;
  mapView_.ensureVisible((left + right) / 2, (top + bottom) / 2, half.width(), half.height());
}

}  // namespace tarnwick
