#pragma once

#include <optional>
#include <vector>

#include <QObject>
#include <QPoint>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QWidget;

namespace tarnwick {

class EditorSession;
class MapView;
class Prompter;
class RegionOverlay;
struct ToolCell;

// Where the selection tool's window side lives in the main window.
struct RegionToolPlaces {
  // Its window-wide keys (Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+A, Ctrl+Shift+A, S).
  QWidget& window;
  // Cut, Copy, Paste, Delete, Select All, Select None and Paste Layers go after `after`.
  QMenu& edit;
  QAction* after;
  // "Select" goes at its end.
  QMenu& tools;
  // The map: its keys (Delete, the arrows, Esc) work while it has the focus.
  MapView& view;
  QStatusBar& status;
};

// The selection tool on screen: its menu items and keys, its mouse on the map, its drawing over
// the map, the selection's size on the status bar, and the system clipboard, whose pieces go
// between maps and between editors. What it does is the region model's; it reads the mouse and
// the keys, and says why a paste is refused.
class RegionTool : public QObject {
  Q_OBJECT

 public:
  RegionTool(EditorSession& session, const RegionToolPlaces& places, Prompter& prompter);
  ~RegionTool() override;

  RegionOverlay& Overlay() { return *overlay_; }

  void Copy();
  void Cut();
  // Refused with a warning when the clipboard holds no piece of a map.
  void Paste();
  void Delete();

 private:
  void BuildEditItems(QMenu& edit, QAction* after, QWidget& window, QWidget& map);
  void BuildLayerItems(QMenu& layers);
  void BuildToolItem(QMenu& tools, QWidget& window);
  void BuildMapKeys(QWidget& map);
  void FollowMouse();
  // The cell under a paint-area position; none left of or above the map.
  std::optional<ToolCell> CellAt(QPoint at) const;
  // Where a paste first floats: under the pointer when it is over the map, else at the view's
  // top-left cell.
  ToolCell PasteCell() const;
  void ShowState();

  EditorSession& session_;
  MapView& view_;
  Prompter& prompter_;
  RegionOverlay* overlay_ = nullptr;
  QLabel* size_ = nullptr;
  QAction* select_ = nullptr;
  // Enabled while there is something for them to work on.
  QAction* copy_ = nullptr;
  QAction* cut_ = nullptr;
  QAction* delete_ = nullptr;
  QAction* selectNone_ = nullptr;
  QAction* cancel_ = nullptr;
  std::vector<QAction*> moves_;
  std::vector<QAction*> layerItems_;
  std::optional<QPoint> pointer_;
};

}  // namespace tarnwick
