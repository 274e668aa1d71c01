#pragma once

#include <memory>

#include <QObject>

class QAction;
class QMainWindow;
class QMenu;

namespace tarnwick {

class CompareCommands;
class DifferenceOutlines;
class DifferencesDock;
class EditorSession;
class MapView;
class Prompter;

// The compare view in the main window: File > Compare With..., Open Conflicts... and Close
// Comparison, Edit > Next Difference (F7) and Previous Difference (Shift+F7), the Differences
// dock (View > Differences) and the outlines over the map. The map view goes to every
// difference gone to.
class CompareView : public QObject {
  Q_OBJECT

 public:
  // Where the items go: the File items before `fileBefore`, the others at the ends of their menus.
  struct Menus {
    QMenu& file;
    QAction* fileBefore;
    QMenu& edit;
    QMenu& view;
  };

  CompareView(EditorSession& session, Prompter& prompter, QMainWindow& window, MapView& mapView, const Menus& menus);
  ~CompareView() override;

  CompareCommands& Commands() { return *commands_; }
  DifferencesDock& Dock() { return *dock_; }

 private:
  void AddMenuItems(QMainWindow& window, const Menus& menus);
  // The map view shows the difference gone to, in its middle when it was out of sight.
  void ShowCurrent();

  EditorSession& session_;
  MapView& mapView_;
  std::unique_ptr<CompareCommands> commands_;
  DifferencesDock* dock_;
  DifferenceOutlines* outlines_;
  QAction* close_ = nullptr;
  QAction* next_ = nullptr;
  QAction* previous_ = nullptr;
};

}  // namespace tarnwick
