#pragma once

#include <optional>
#include <vector>

#include <QPoint>
#include <QRect>
#include <QSize>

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

// Where a tool window's frame first goes: beside the main window's frame, on the right, when the
// screen has room there; otherwise at the right edge of the screen's available area, below
// `belowY` (the tool bar's bottom), so it covers neither the menu bar nor the tool bar. `order`
// counts the tool windows placed before it, so they do not cover each other's captions.
QPoint FirstToolWindowPlace(const QRect& mainFrame, const QSize& toolFrame, const QRect& available, int belowY,
                            int order);

// The main window's and the tool windows' places, restored at the first show and stored when the
// editor closes. A tool window with no stored place is placed beside the map the first time it
// is shown.
class WindowPlaces {
 public:
  // `toolBar` marks the strip that tool windows keep clear of.
  WindowPlaces(EditorSettings& settings, QMainWindow& main, const QWidget& toolBar, std::vector<QWidget*> toolWindows);

  // The main window's place from the settings, fitted to the screen (a first start at a large
  // scale factor fits too); then the tool windows that were open, where they were.
  void Restore();
  // Shows a tool window and brings it to the front.
  void Show(QWidget& window);
  void Store() const;

 private:
  void PlaceFirstTime(QWidget& window);
  QRect Available() const;
  // The available areas of the screens the windows may appear on.
  static std::vector<QRect> Screens();

  EditorSettings& settings_;
  QMainWindow& main_;
  const QWidget& toolBar_;
  std::vector<QWidget*> toolWindows_;
  std::vector<const QWidget*> placed_;
};

}  // namespace tarnwick
