#pragma once

#include <memory>
#include <vector>

class QWidget;

namespace tarnwick {

class AboutDialog;
class CellMoveWindow;
class DocumentCommands;
class DoorDialog;
class EditorSession;
class LightDialog;
class MainWindow;
class MapScrollDialog;
class MapSizeDialog;
class ObjectEditorWindow;
class ObjectPalette;
class ObjectSetCommands;
class ObjectSetWindow;
class Prompter;
class QtPrompter;
class SegmentCommands;
class SegmentWindow;
class SmallTilePalette;
class TilePalette;
class TileSetPalette;
class WindowCommandDialogs;
enum class EditorWindow;

// The running editor. It creates the session first, then every window once, the main window
// first, and wires them to the session and to each other; the other windows are children of the
// main window. The windows go before the session does.
class TarnwickApplication {
 public:
  // With no prompter the real message boxes and file dialogs are used.
  explicit TarnwickApplication(Prompter* prompter = nullptr);
  ~TarnwickApplication();
  TarnwickApplication(const TarnwickApplication&) = delete;
  TarnwickApplication& operator=(const TarnwickApplication&) = delete;

  EditorSession& Session() { return *session_; }
  DocumentCommands& Commands() { return *commands_; }
  SegmentCommands& SegmentEditing() { return *segmentCommands_; }
  ObjectSetCommands& ObjectSetFiles() { return *objectSetCommands_; }
  MainWindow& Main() { return *mainWindow_; }
  TileSetPalette& TileSets() { return *tileSetPalette_; }
  TilePalette& Tiles() { return *tilePalette_; }
  SmallTilePalette& SmallTiles() { return *smallTilePalette_; }
  ObjectPalette& Objects() { return *objectPalette_; }
  ObjectSetWindow& ObjectSets() { return *objectSetWindow_; }
  ObjectEditorWindow& ObjectEditor() { return *objectEditor_; }
  MapSizeDialog& MapSize() { return *mapSizeDialog_; }
  MapScrollDialog& MapScroll() { return *mapScrollDialog_; }
  CellMoveWindow& CellMove() { return *cellMoveWindow_; }
  SegmentWindow& Segments() { return *segmentWindow_; }
  LightDialog& Light() { return *lightDialog_; }
  DoorDialog& Door() { return *doorDialog_; }
  AboutDialog& About() { return *aboutDialog_; }

  // Every window in the order it was created.
  const std::vector<QWidget*>& Windows() const { return windows_; }

 private:
  class WindowPlacementDialogs;

  template <typename Window, typename... Args>
  Window* Create(Args&&... args);
  void WireWindows();
  void ShowWindow(EditorWindow window);
  // The main window's first show, once every window exists.
  void FirstShow();

  std::unique_ptr<EditorSession> session_;
  std::unique_ptr<QtPrompter> ownPrompter_;
  Prompter* prompter_ = nullptr;
  std::unique_ptr<WindowCommandDialogs> dialogs_;
  std::unique_ptr<DocumentCommands> commands_;
  std::unique_ptr<SegmentCommands> segmentCommands_;
  std::unique_ptr<ObjectSetCommands> objectSetCommands_;
  std::unique_ptr<WindowPlacementDialogs> placementDialogs_;
  std::unique_ptr<MainWindow> mainWindow_;
  TileSetPalette* tileSetPalette_ = nullptr;
  ObjectPalette* objectPalette_ = nullptr;
  ObjectEditorWindow* objectEditor_ = nullptr;
  ObjectSetWindow* objectSetWindow_ = nullptr;
  TilePalette* tilePalette_ = nullptr;
  MapSizeDialog* mapSizeDialog_ = nullptr;
  SegmentWindow* segmentWindow_ = nullptr;
  SmallTilePalette* smallTilePalette_ = nullptr;
  LightDialog* lightDialog_ = nullptr;
  DoorDialog* doorDialog_ = nullptr;
  MapScrollDialog* mapScrollDialog_ = nullptr;
  CellMoveWindow* cellMoveWindow_ = nullptr;
  AboutDialog* aboutDialog_ = nullptr;
  std::vector<QWidget*> windows_;
};

}  // namespace tarnwick
