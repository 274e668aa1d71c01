#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QString>

class QWidget;

namespace tarnwick {

class AboutDialog;
class CellMoveWindow;
class CompareView;
class CrashRecovery;
class DialogQuestions;
class DocumentCommands;
class DoorDialog;
class EditorSession;
class EditorSettings;
class LanguageSwitcher;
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
class RecentFiles;
class RegionTool;
class SegmentCommands;
class SegmentWindow;
class SmallTilePalette;
class TilePalette;
class TileSetPalette;
class WindowCommandDialogs;
class WindowPlaces;
class WorkspaceCommands;
enum class EditorWindow;
enum class Language;
struct RecoverySettings;

// The running editor. It creates the session first, then every window once, the main window
// first, and wires them to the session and to each other; the other windows are children of the
// main window. The windows go before the session does.
class TarnwickApplication {
 public:
  // With no prompter the real message boxes and file dialogs are used. `startFile` (a map or a
  // plan) is opened once the main window shows; its folder is the workspace when it holds the
  // libraries, else the working directory when it does, else the workspace used last.
  // `language` is the interface's for this run; without it the one chosen last, else the system's.
  explicit TarnwickApplication(Prompter* prompter = nullptr, const QString& startFile = QString(),
                               std::optional<Language> language = std::nullopt);
  ~TarnwickApplication();
  TarnwickApplication(const TarnwickApplication&) = delete;
  TarnwickApplication& operator=(const TarnwickApplication&) = delete;

  EditorSession& Session() { return *session_; }
  DocumentCommands& Commands() { return *commands_; }
  SegmentCommands& SegmentEditing() { return *segmentCommands_; }
  ObjectSetCommands& ObjectSetFiles() { return *objectSetCommands_; }
  MainWindow& Main() { return *mainWindow_; }
  LanguageSwitcher& Languages() { return *languages_; }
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
  EditorSettings& Settings() { return *settings_; }
  RecentFiles& Recent() { return *recentFiles_; }
  WorkspaceCommands& Workspace() { return *workspaceCommands_; }
  CompareView& Compare() { return *compareView_; }
  RegionTool& Regions() { return *regionTool_; }

  // A dropped file, or the one named at start: a plan opens in the segment window, a set file
  // loads as the set window's Load does, anything else opens as a map (the save question first).
  void OpenFile(const QString& file);

  // Every window in the order it was created.
  const std::vector<QWidget*>& Windows() const { return windows_; }

  // Offers the unsaved work of editors that did not exit cleanly, then keeps this one's safe
  // (in the user's data folder unless told otherwise). Off until called.
  void StartCrashRecovery();
  void StartCrashRecovery(const RecoverySettings& settings);
  // Null before StartCrashRecovery.
  CrashRecovery* Recovery() { return recovery_.get(); }
  // The user ended the editor: no recovery file stays. Any other end leaves it.
  void EndCleanly();

 private:
  template <typename Window, typename... Args>
  Window* Create(Args&&... args);
  void WireWindows();
  void ShowWindow(EditorWindow window);
  // The main window's first show, once every window exists.
  void FirstShow();
  // The workspace's libraries are open: the palettes are sized, its object sets loaded.
  void LoadWorkspace();
  void WorkspaceOpened();
  // "demo.map[*] - Tarnwick", the mark shown while the map has unsaved changes; while segments
  // are edited, the window's top-left segment names it.
  void ShowTitle();
  void RememberSettings();

  QString startFile_;
  bool offerWorkspace_ = false;
  std::unique_ptr<EditorSettings> settings_;
  std::unique_ptr<RecentFiles> recentFiles_;
  std::unique_ptr<LanguageSwitcher> languages_;
  std::unique_ptr<EditorSession> session_;
  std::unique_ptr<QtPrompter> ownPrompter_;
  Prompter* prompter_ = nullptr;
  std::unique_ptr<WindowCommandDialogs> dialogs_;
  std::unique_ptr<DocumentCommands> commands_;
  std::unique_ptr<SegmentCommands> segmentCommands_;
  std::unique_ptr<ObjectSetCommands> objectSetCommands_;
  std::unique_ptr<WorkspaceCommands> workspaceCommands_;
  std::unique_ptr<DialogQuestions> placementDialogs_;
  std::unique_ptr<MainWindow> mainWindow_;
  // A child of the main window.
  CompareView* compareView_ = nullptr;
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
  std::unique_ptr<WindowPlaces> windowPlaces_;
  std::vector<QWidget*> windows_;
  std::unique_ptr<CrashRecovery> recovery_;
  RegionTool* regionTool_ = nullptr;
};

}  // namespace tarnwick
