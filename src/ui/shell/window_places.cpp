/*
 * Moves the view settings and the window arrangement between the settings store and the live
 * session and windows. Geometry read from the settings passes through CheckedPlace and FitInto
 * before a window keeps it, so a changed screen setup cannot leave a window out of reach. Restore
 * applies the main window's place and dock state first, then corrects the floating docks, and only
 * then gives docks the state did not place their older separate places. Show docks a tool window
 * on its first use and then lets the side docks give up width for the tool bar.
 */
#include "ui/shell/window_places.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QCoreApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include "core/render/view_state.h"
#include "ui/models/editor_session.h"
#include "ui/common/settings_store.h"
#include "ui/shell/tool_dock.h"

namespace tarnwick {

namespace {

// Ties a settings key to a ViewState member, so restoring and storing walk one table and cannot
// disagree about a switch.
struct ViewSwitchSetting {
  const char* key;
  bool ViewState::*flag;
};

constexpr ViewSwitchSetting ViewSwitchSettings[] = {
    {"showBackgroundTiles", &ViewState::ShowBackgroundTiles}, {"showMiddleTiles", &ViewState::ShowMiddleTiles},
    {"showObjects", &ViewState::ShowObjects},                 {"showAttributes", &ViewState::ShowAttributes},
    {"transparentMiddle", &ViewState::TransparentMiddle},
};

// These two are not in the table because they are set through the session's own setters, not
// through a ViewState flag.
const QString NormalObjectSizeKey = QStringLiteral("objectViewNormalSize");
const QString PaintWhileDraggingKey = QStringLiteral("paintWhileDragging");

}  // namespace

// Climbs the ladder until a level matches within 1e-9 and returns the ladder's own value, so
// rounding in the stored number is dropped. The loop ends because the top level is its own
// ZoomLevelAbove; NaN matches nothing and gives nullopt.
std::optional<double> ZoomLadderLevel(double zoom) {
  for (double level = ZoomLevelBelow(0.0);; level = ZoomLevelAbove(level)) {
    if (std::abs(level - zoom) < 1e-9) return level;
    if (ZoomLevelAbove(level) == level) return std::nullopt;
  }
}

void RestoreViewSettings(const EditorSettings& settings, EditorSession& session) {
  if (const std::optional<double> zoom = settings.Zoom()) {
    if (const std::optional<double> level = ZoomLadderLevel(*zoom)) session.View().State().ZoomFactor = *level;
  }
  for (const ViewSwitchSetting& entry : ViewSwitchSettings) {
    if (const std::optional<bool> on = settings.ViewSwitch(QString::fromLatin1(entry.key)))
      session.View().State().*entry.flag = *on;
  }
  if (const std::optional<bool> on = settings.ViewSwitch(NormalObjectSizeKey)) session.View().SetObjectsAtNormalSize(*on);
  if (const std::optional<bool> on = settings.ViewSwitch(PaintWhileDraggingKey)) session.Tools().SetPaintWhileDragging(*on);
}

void StoreViewSettings(EditorSettings& settings, const EditorSession& session) {
  settings.SetZoom(session.View().State().ZoomFactor);
  for (const ViewSwitchSetting& entry : ViewSwitchSettings)
    settings.SetViewSwitch(QString::fromLatin1(entry.key), session.View().State().*entry.flag);
  settings.SetViewSwitch(NormalObjectSizeKey, session.View().ObjectsAtNormalSize());
  settings.SetViewSwitch(PaintWhileDraggingKey, session.Tools().State().PaintWhileDragging);
}

// Shrinking comes first, as std::clamp needs its lower bound not above its upper one.
// QRect::right() is left + width - 1, hence the + 1: a 400x300 frame at (1800, 900) in a 1920x1040
// area at the origin moves to (1520, 740).
QRect FitInto(const QRect& frame, const QRect& available) {
  QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
  fitted.moveLeft(std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1));
  fitted.moveTop(std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1));
  return fitted;
}

QRect CheckedPlace(const QRect& stored, const QSize& own, const QSize& smallest, const QSize& largest,
                   const std::vector<QRect>& screens) {
  // The largest size is applied last, so it wins if the two limits conflict.
  const QSize size = (stored.width() > 0 && stored.height() > 0 ? stored.size() : own).expandedTo(smallest).boundedTo(largest);
  const QRect wanted(stored.topLeft(), size);
  if (screens.empty()) return wanted;
  const auto area = [](const QRect& rect) { return static_cast<long long>(rect.width()) * rect.height(); };
  const QRect* best = &screens.front();
  // Starting at 0 with a strict comparison keeps the first screen when none overlaps, and the
  // earlier one on a tie.
  long long bestArea = 0;
  for (const QRect& screen : screens) {
    const QRect shared = screen.intersected(wanted);
    if (shared.isValid() && area(shared) > bestArea) {
      best = &screen;
      bestArea = area(shared);
    }
  }
  return FitInto(wanted, *best);
}

WindowPlaces::WindowPlaces(EditorSettings& settings, QMainWindow& main, QWidget& focusHome, const QWidget& keepWhole,
                           const std::vector<ToolWindow>& toolWindows)
    : settings_(settings), main_(main), keepWhole_(keepWhole) {
  main_.setDockOptions(main_.dockOptions() | QMainWindow::AllowNestedDocks);
  // The docks beside the map run its whole height; those under it are as wide as the map.
  main_.setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
  main_.setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  // restoreState can only arrange docks that already exist, so they are created here, ahead of
  // Restore.
  for (const ToolWindow& tool : toolWindows) docks_.push_back(new ToolDock(*tool.window, tool.home, main_, focusHome));
}

// The main window deletes the docks.
WindowPlaces::~WindowPlaces() = default;

ToolDock& WindowPlaces::DockOf(const QWidget& window) const {
  for (ToolDock* dock : docks_) {
    if (&dock->Window() == &window) return *dock;
  }
  throw std::logic_error("not a tool window");
}

std::vector<QRect> WindowPlaces::Screens() {
  std::vector<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
  return screens;
}

// A dock that is merely a child of the main window has no area until it is added to the layout. A
// closed dock keeps its area and still counts as placed.
bool WindowPlaces::Placed(ToolDock& dock) const { return main_.dockWidgetArea(&dock) != Qt::NoDockWidgetArea; }

void WindowPlaces::Restore() {
  // Taken before restoreGeometry changes the size, since it is the fallback for an unusable one.
  const QSize designed = main_.size();
  const QByteArray geometry = settings_.MainWindowGeometry();
  if (!geometry.isEmpty()) main_.restoreGeometry(geometry);
  if (const QByteArray state = settings_.MainWindowState(); !state.isEmpty()) main_.restoreState(state);
  if (!main_.isMaximized() && !main_.isFullScreen()) {
    // The frame counts: its size beyond the client area stays what the window system made it.
    const QRect frame = main_.frameGeometry();
    // resize() takes the client size but move() the frame's corner, so the margins are added for
    // the check and taken off again. An 816x639 frame around an 800x600 client gives margins of
    // 16x39.
    const QSize margins = frame.size() - main_.geometry().size();
    const QRect checked = CheckedPlace(frame, designed + margins, main_.minimumSize() + margins,
                                       main_.maximumSize(), Screens());
    main_.resize(checked.size() - margins);
    main_.move(checked.topLeft());
  }
  FitFloatingDocks();
  TakeOldPlaces();
}

void WindowPlaces::TakeOldPlaces() {
  for (ToolDock* dock : docks_) {
    const std::optional<ToolWindowPlace> place = settings_.ToolWindow(dock->Window().objectName());
    // An arrangement from the restored state wins over an old place.
    if (!place || !place->Open || Placed(*dock)) continue;
    main_.addDockWidget(dock->Home(), dock);
    dock->setFloating(true);
    dock->setGeometry(CheckedPlace(place->Geometry, dock->sizeHint(), dock->minimumSizeHint(), dock->maximumSize(), Screens()));
    dock->show();
  }
}

void WindowPlaces::FitFloatingDocks() {
  for (ToolDock* dock : docks_) {
    if (!Placed(*dock) || !dock->isFloating()) continue;
    dock->setGeometry(CheckedPlace(dock->geometry(), dock->sizeHint(), dock->minimumSizeHint(), dock->maximumSize(), Screens()));
  }
}

void WindowPlaces::Show(QWidget& window) {
  ToolDock& dock = DockOf(window);
  // Read before PlaceFirstTime, which makes Placed true. Later shows skip KeepWhole and so leave
  // the dock widths alone.
  const bool firstTime = !Placed(dock);
  if (firstTime) PlaceFirstTime(dock);
  dock.Present();
  // Once shown: a hidden dock takes no room.
  if (firstTime) KeepWhole(main_.dockWidgetArea(&dock));
}

void WindowPlaces::PlaceFirstTime(ToolDock& dock) {
  const Qt::DockWidgetArea area = dock.Home();
  // Tabbed with a tool window docked there, one that is open before one that is not.
  ToolDock* companion = nullptr;
  for (ToolDock* other : docks_) {
    if (other == &dock || !Placed(*other) || other->isFloating() || main_.dockWidgetArea(other) != area) continue;
    // The first match stays unless it is hidden and a later one is not: with A hidden, B and C
    // open, B is chosen.
    if (companion == nullptr || (!other->isHidden() && companion->isHidden())) companion = other;
  }
  if (companion != nullptr) {
    main_.tabifyDockWidget(companion, &dock);
    return;
  }
  // Otherwise below the docks there (the overview beside the map).
  QDockWidget* above = nullptr;
  // Only docks other than the tool windows can match here, as a tool dock docked in this area
  // would have been the companion. The last match is used.
  for (QDockWidget* other : main_.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (other != &dock && !other->isHidden() && !other->isFloating() && main_.dockWidgetArea(other) == area)
      above = other;
  }
  if (above != nullptr) {
    main_.splitDockWidget(above, &dock, area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea ? Qt::Vertical : Qt::Horizontal);
  } else {
    main_.addDockWidget(area, &dock);
  }
}

void WindowPlaces::KeepWhole(Qt::DockWidgetArea first) {
  const auto missing = [this] {
    // The docks' sizes are known once the main window's layout has run.
    QCoreApplication::sendPostedEvents(&main_, QEvent::LayoutRequest);
    main_.layout()->activate();
    const QRect strip = keepWhole_.childrenRect();
    // The left margin is counted again on the right: children spanning x = 6 to 905 need 905 + 1 +
    // 6 = 912, so a central widget 800 wide lacks 112.
    return strip.right() + 1 + strip.left() - main_.centralWidget()->width();
  };
  const bool leftFirst = first == Qt::LeftDockWidgetArea;
  for (const Qt::DockWidgetArea side : {leftFirst ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea,
                                        leftFirst ? Qt::RightDockWidgetArea : Qt::LeftDockWidgetArea}) {
    // Measured again for the second side, because minimum widths may have kept the first from
    // giving up all that was asked.
    const int lacking = missing();
    if (lacking <= 0) return;
    QList<QDockWidget*> docks;
    QList<int> widths;
    for (QDockWidget* dock : main_.findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (dock->isHidden() || dock->isFloating() || main_.dockWidgetArea(dock) != side) continue;
      docks.push_back(dock);
      // Docks stacked on one side share its width, so each is asked for the full amount, not a
      // part: 300 wide and lacking 112 asks for 188.
      widths.push_back(std::max(0, dock->width() - lacking));
    }
    if (!docks.isEmpty()) main_.resizeDocks(docks, widths, Qt::Horizontal);
  }
}

void WindowPlaces::Store() const {
  // saveState identifies docks by object name, so renaming a tool window loses its stored place.
  settings_.SetMainWindow(main_.saveGeometry(), main_.saveState());
  // The state holds the docks: the places kept for windows of their own are read once.
  settings_.ForgetToolWindows();
}

}  // namespace tarnwick
