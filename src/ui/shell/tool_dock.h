#pragma once

#include <QDockWidget>

class QMainWindow;
class QScrollArea;

namespace tarnwick {

// A tool window as a dock of the main window: it floats as a window of its own or docks at one of
// the main window's sides, tabbed with others. The window becomes the dock's content and keeps
// its object name; the dock is named after it ("TFrmMainPalDock") and takes its title. The window
// keeps at least the size it was made for and scrolls inside a smaller dock. Closing the window,
// or Esc inside it, closes the dock, and the focus goes back to `focusHome`.
class ToolDock : public QDockWidget {
  Q_OBJECT

 public:
  ToolDock(QWidget& window, Qt::DockWidgetArea home, QMainWindow& main, QWidget& focusHome);

  QWidget& Window() const { return window_; }
  // The side it docks at the first time it is shown.
  Qt::DockWidgetArea Home() const { return home_; }

  // Shows the dock, in front of the docks it is tabbed with, with the focus in its window.
  void Present();
  // Lets another window show this one inside itself, at the size it was made for, until TakeBack
  // makes it the dock's content again.
  void Lend();
  void TakeBack();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CloseToHome();

  QWidget& window_;
  Qt::DockWidgetArea home_;
  QWidget& focusHome_;
  const QSize designed_;
  QScrollArea* area_;
};

}  // namespace tarnwick
