#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include <QObject>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;

namespace tarnwick {

class DocumentCommands;
class EditorSession;
class SegmentCommands;

// The windows a menu item shows or runs.
enum class EditorWindow {
  TileSetPalette,
  TilePalette,
  ObjectSetWindow,
  ObjectPalette,
  SmallTilePalette,
  SegmentWindow,
  ObjectEditor,
  CellMove,
  About,
};

// The menu items others reach, by what they do.
enum class MenuAction : std::uint8_t {
  None,
  New, ClearSegments, NewSegmentMap, Resize, Open, OpenOldFormat, Save, SaveAs, OpenWorkspace, OldBatchConvert,
  SaveToBitmap, SaveOverviewAs, Exit,
  Undo, Redo,
  TileSetPalette, TilePalette, ObjectSetWindow, ObjectPalette, SmallTilePalette, ObjectEditor,
  MapScroll, CellMove,
  ZoomIn, ZoomOut, ObjectsAtNormalSize, About,
  Count
};

// What the menu items act on.
struct MenuTargets {
  EditorSession& session;
  DocumentCommands& commands;
  SegmentCommands& segments;
  std::function<void(EditorWindow)> showWindow;
  // Set by the main window: closes it.
  std::function<void()> exit;
  // File > Open Workspace...
  std::function<void()> openWorkspace;
  // Fills File > Open Recent.
  std::function<void(QMenu&)> recentFiles;
};

// The main window's menu bar and its keys, made from tables: File, Edit, Palette, Objects,
// Tools, View, Options and Help, plus F5 (repaint), which no menu shows. Edit's Undo and Redo
// name their step and answer Ctrl+Z / Ctrl+F11 and Ctrl+Y / Ctrl+Shift+Z; the Tools menu
// chooses the tool bar's tools too (Ctrl+1 .. Ctrl+6). Every item has a mnemonic.
// Every action carries its design name as its object name ("New1", "DrawObject1", ...).
class MainMenus : public QObject {
  Q_OBJECT

 public:
  MainMenus(QMainWindow& window, MenuTargets targets);

  // The item that does `id`; null for None.
  QAction* Action(MenuAction id) const;
  QMenu* ToolsMenu() const { return toolsMenu_; }
  QMenu* OptionsMenu() const { return optionsMenu_; }
  QMenu* FileMenu() const { return fileMenu_; }
  QMenu* EditMenu() const { return editMenu_; }
  // Where the main window adds the show/hide items of its docks.
  QMenu* ViewMenu() const { return viewMenu_; }
  // The Tools menu's radio items of the tools and of the drawing modes, each checked at the one
  // in force.
  QActionGroup* ToolItems() const { return toolItems_; }
  QActionGroup* DrawModeItems() const { return drawModeItems_; }

 private:
  void BuildCommandMenus(QMainWindow& window);
  void BuildToolsMenu(QMenu* tools);
  void BuildViewMenus(QMainWindow& window);
  void BuildKeys(QMainWindow& window);
  // Undo and Redo follow the history: their captions and whether there is a step.
  void ShowHistorySteps();
  // Keeps `action` as the item of `id`, and answers it.
  QAction* Keep(MenuAction id, QAction* action);

  MenuTargets targets_;
  QMenu* toolsMenu_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* optionsMenu_ = nullptr;
  std::array<QAction*, static_cast<std::size_t>(MenuAction::Count)> actions_{};
  QActionGroup* toolItems_ = nullptr;
  QActionGroup* drawModeItems_ = nullptr;
};

}  // namespace tarnwick
