#include "ui/shell/window_places.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include "core/render/view_state.h"
#include "ui/models/editor_session.h"
#include "ui/common/settings_store.h"

namespace tarnwick {

namespace {

struct ViewSwitchSetting {
  const char* key;
  bool ViewState::*flag;
};

constexpr ViewSwitchSetting ViewSwitchSettings[] = {
    {"showBackgroundTiles", &ViewState::ShowBackgroundTiles}, {"showMiddleTiles", &ViewState::ShowMiddleTiles},
    {"showObjects", &ViewState::ShowObjects},                 {"showAttributes", &ViewState::ShowAttributes},
    {"transparentMiddle", &ViewState::TransparentMiddle},
};

const QString NormalObjectSizeKey = QStringLiteral("objectViewNormalSize");
const QString PaintWhileDraggingKey = QStringLiteral("paintWhileDragging");

// Tool windows first placed one under another are this far apart.
constexpr int ToolWindowStep = 32;

}  // namespace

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

QRect FitInto(const QRect& frame, const QRect& available) {
  QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
  fitted.moveLeft(std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1));
  fitted.moveTop(std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1));
  return fitted;
}

QRect CheckedPlace(const QRect& stored, const QSize& own, const QSize& smallest, const QSize& largest,
                   const std::vector<QRect>& screens) {
  const QSize size = (stored.width() > 0 && stored.height() > 0 ? stored.size() : own).expandedTo(smallest).boundedTo(largest);
  const QRect wanted(stored.topLeft(), size);
  if (screens.empty()) return wanted;
  const auto area = [](const QRect& rect) { return static_cast<long long>(rect.width()) * rect.height(); };
  const QRect* best = &screens.front();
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

QPoint FirstToolWindowPlace(const QRect& mainFrame, const QSize& toolFrame, const QRect& available, int belowY,
                            int order) {
  const int step = order * ToolWindowStep;
  const QRect beside(QPoint(mainFrame.right() + 1, mainFrame.top() + step), toolFrame);
  if (available.contains(beside)) return beside.topLeft();
  const QRect inside(QPoint(available.right() + 1 - toolFrame.width() - step, belowY + step), toolFrame);
  return FitInto(inside, available.adjusted(0, std::max(0, belowY - available.top()), 0, 0)).topLeft();
}

WindowPlaces::WindowPlaces(EditorSettings& settings, QMainWindow& main, const QWidget& toolBar,
                           std::vector<QWidget*> toolWindows)
    : settings_(settings), main_(main), toolBar_(toolBar), toolWindows_(std::move(toolWindows)) {}

QRect WindowPlaces::Available() const {
  const QScreen* screen = main_.screen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

std::vector<QRect> WindowPlaces::Screens() {
  std::vector<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
  return screens;
}

void WindowPlaces::Restore() {
  const QSize designed = main_.size();
  const QByteArray geometry = settings_.MainWindowGeometry();
  if (!geometry.isEmpty()) main_.restoreGeometry(geometry);
  if (const QByteArray state = settings_.MainWindowState(); !state.isEmpty()) main_.restoreState(state);
  if (!main_.isMaximized() && !main_.isFullScreen()) {
    // The frame counts: its size beyond the client area stays what the window system made it.
    const QRect frame = main_.frameGeometry();
    const QSize margins = frame.size() - main_.geometry().size();
    const QRect checked = CheckedPlace(frame, designed + margins, main_.minimumSize() + margins,
                                       main_.maximumSize(), Screens());
    main_.resize(checked.size() - margins);
    main_.move(checked.topLeft());
  }
  for (QWidget* window : toolWindows_) {
    const std::optional<ToolWindowPlace> place = settings_.ToolWindow(window->objectName());
    if (!place) continue;
    window->setGeometry(CheckedPlace(place->Geometry, window->size(), window->minimumSize(), window->maximumSize(), Screens()));
    placed_.push_back(window);
    if (place->Open) Show(*window);
  }
}

void WindowPlaces::Show(QWidget& window) {
  if (std::find(placed_.begin(), placed_.end(), &window) == placed_.end()) PlaceFirstTime(window);
  window.show();
  window.raise();
}

void WindowPlaces::PlaceFirstTime(QWidget& window) {
  const int order = static_cast<int>(placed_.size());
  placed_.push_back(&window);
  const QRect available = Available();
  if (!available.isValid()) return;
  const int belowY = toolBar_.mapToGlobal(QPoint(0, toolBar_.height())).y();
  // Before its first show a window knows no frame: the main window's margins are the best guess.
  const QSize margins = main_.frameGeometry().size() - main_.geometry().size();
  window.move(FirstToolWindowPlace(main_.frameGeometry(), window.size() + margins, available, belowY, order));
}

void WindowPlaces::Store() const {
  settings_.SetMainWindow(main_.saveGeometry(), main_.saveState());
  for (const QWidget* window : toolWindows_)
    settings_.SetToolWindow(window->objectName(), {window->geometry(), window->isVisible()});
}

}  // namespace tarnwick
