#pragma once

#include <functional>

#include <QMainWindow>

#include "ui/shell/main_menus.h"

class QLabel;
class QTimer;

namespace tarnwick {

class DocumentCommands;
class EditorSession;
class EditorToolBar;
class HistoryDock;
class MapView;
class OverviewDock;

// The editor's main window: the tool bar, the map view, the status line, the name and zoom
// labels and the menus, laid out as the design places them and kept in step with the session.
// Closing it asks to save unsaved work.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The targets' exit closes this window.
  explicit MainWindow(MenuTargets targets);
  ~MainWindow() override;

  EditorToolBar& ToolBar() { return *toolBar_; }
  MapView& View() { return *mapView_; }
  MainMenus& Menus() { return *menus_; }
  HistoryDock& History() { return *historyDock_; }
  OverviewDock& Overview() { return *overview_; }

  // The window's outer size as the layout and drawing rules see it: the client area and the
  // frame of the window the design was made for.
  QSize OuterSize() const;

  // The name label's tick, once a second: the "Untitled.map" of a new map ends there.
  void RefreshMapName();
  // Asked when the window is closed: true lets it close. The map's save question by default.
  void SetCloseCheck(std::function<bool()> check) { closeCheck_ = std::move(check); }

 signals:
  // The window was shown for the first time: every other window exists by now.
  void firstShown();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The label as the map's names now read.
  void ShowMapName();
  void BuildLabels(QWidget* client);
  void BuildOverview();
  // Keeps the scroll box and the labels in place when the window is resized.
  void LayOut();

  EditorSession& session_;
  DocumentCommands& commands_;
  EditorToolBar* toolBar_;
  MapView* mapView_;
  MainMenus* menus_;
  HistoryDock* historyDock_ = nullptr;
  OverviewDock* overview_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QLabel* mapNameLabel_ = nullptr;
  QLabel* zoomCaptionLabel_ = nullptr;
  QLabel* zoomLabel_ = nullptr;
  QTimer* nameTimer_ = nullptr;
  std::function<bool()> closeCheck_;
  bool shownOnce_ = false;
};

}  // namespace tarnwick
