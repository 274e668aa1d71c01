#pragma once

#include <optional>
#include <vector>

#include <QRect>
#include <QSize>
#include <Qt>

class QMainWindow;
class QWidget;

namespace tarnwick {

class EditorSession;
class EditorSettings;

// The zoom (a level of the ladder; anything else is not a zoom) and the View and Options
// switches, from the last run into the session before any window shows them, and back.
void RestoreViewSettings(const EditorSettings& settings, EditorSession& session);
void StoreViewSettings(EditorSettings& settings, const EditorSession& session);

// The ladder level a stored zoom names, if it names one.
std::optional<double> ZoomLadderLevel(double zoom);

// A window's frame moved, and shrunk where it must be, to lie inside `available`.
QRect FitInto(const QRect& frame, const QRect& available);

// A place read from the settings, which anyone may have written, made one a window can take: its
// size kept between the window's smallest and largest (a size that is none becomes `own`), then
// the place moved and shrunk into the available area of the screen it lies on most, or of the
// first screen when it lies on none.
QRect CheckedPlace(const QRect& stored, const QSize& own, const QSize& smallest, const QSize& largest,
                   const std::vector<QRect>& screens);

class ToolDock;

// The main window's place and arrangement, restored at the first show and stored when the editor
// closes. The tool windows are docks: the main window's state keeps where they are docked or
// float and whether they are open, and names only the docks that were ever shown. A tool window
// shown for the first time docks at its side of the map, tabbed with the tool windows there or
// below the docks already there.
class WindowPlaces {
 public:
  struct ToolWindow {
    QWidget* window;
    // The side it first docks at.
    Qt::DockWidgetArea home;
  };

  // The tool windows become docks of `main`; `focusHome` takes the focus back from a dock that
  // closes with it. A dock shown for the first time beside the map leaves the map's side as wide
  // as `keepWhole` (the tool bar) needs, where the screen has room.
  WindowPlaces(EditorSettings& settings, QMainWindow& main, QWidget& focusHome, const QWidget& keepWhole,
               const std::vector<ToolWindow>& toolWindows);
  ~WindowPlaces();
  WindowPlaces(const WindowPlaces&) = delete;
  WindowPlaces& operator=(const WindowPlaces&) = delete;

  // The main window's place from the settings, fitted to the screen (a first start at a large
  // scale factor fits too); then the docks as they were arranged, the floating ones on a screen.
  void Restore();
  // Shows a tool window's dock with the focus in it, docking it the first time.
  void Show(QWidget& window);
  void Store() const;

  ToolDock& DockOf(const QWidget& window) const;

 private:
  void PlaceFirstTime(ToolDock& dock);
  // The docks beside the map give up width until `keepWhole_` fits again, as far as they can:
  // those on the left first when `first` is the left side, else those on the right.
  void KeepWhole(Qt::DockWidgetArea first);
  bool Placed(ToolDock& dock) const;
  // The tool windows an earlier version kept as windows of their own: those that were open float
  // where they were; a closed one's place is not told from one never shown, and is left.
  void TakeOldPlaces();
  void FitFloatingDocks();
  // The available areas of the screens the windows may appear on.
  static std::vector<QRect> Screens();

  EditorSettings& settings_;
  QMainWindow& main_;
  const QWidget& keepWhole_;
  std::vector<ToolDock*> docks_;
};

}  // namespace tarnwick
