/*
 * Builds the editor from its parts and joins them: settings, session, command objects, the main
 * window and the tool windows. The constructor's order matters, as each part takes references to
 * earlier ones; WireWindows then makes the connections that need every window to exist. Work that
 * needs a visible window waits for FirstShow, which the main window's first show sets off. Menu
 * items, dropped files and the start file come back here through callbacks and are passed on to
 * the window or command object concerned. The destructor takes the parts down so that users go
 * before what they use.
 */
#include "ui/shell/tarnwick_application.h"

#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/cell_move_window.h"
#include "ui/commands/document_commands.h"
#include "ui/compare/compare_view.h"
#include "ui/models/editor_session.h"
#include "ui/shell/editor_tool_bar.h"
#include "ui/shell/file_drop.h"
#include "ui/common/file_paths.h"
#include "ui/common/language.h"
#include "ui/shell/main_menus.h"
#include "ui/shell/main_window.h"
#include "ui/dialogs/map_scroll_dialog.h"
#include "ui/dialogs/map_size_dialog.h"
#include "ui/common/prompter.h"
#include "ui/commands/recent_files_list.h"
#include "ui/shell/recent_files_menu.h"
#include "ui/common/settings_store.h"
#include "ui/shell/tool_dock.h"
#include "ui/shell/window_places.h"
#include "ui/shell/startup_trace.h"
#include "ui/dialogs/window_command_dialogs.h"
#include "ui/commands/workspace_commands.h"
#include "ui/models/workspace_folder.h"
#include "ui/objects/object_editor_window.h"
#include "ui/objects/object_set_commands.h"
#include "ui/objects/object_set_window.h"
#include "ui/palettes/object_palette.h"
#include "ui/palettes/small_tile_palette.h"
#include "ui/palettes/tile_palette.h"
#include "ui/palettes/tile_set_palette.h"
#include "ui/recovery/crash_recovery.h"
#include "ui/regions/region_tool.h"
#include "ui/segments/segment_commands.h"
#include "ui/segments/segment_window.h"
#include "ui/placement/dialog_questions.h"
#include "ui/placement/door_dialog.h"
#include "ui/placement/light_dialog.h"
#include "ui/view/map_paint.h"
#include "ui/view/map_view.h"

namespace tarnwick {

namespace {

// The error_code overload does not throw; a working folder that cannot be found gives an empty
// path.
std::filesystem::path WorkingDirectory() {
  std::error_code error;
  return std::filesystem::current_path(error);
}

// An empty file name stays an empty path, as QFileInfo does not define absolutePath() for one.
std::filesystem::path FolderOf(const QString& file) {
  return file.isEmpty() ? std::filesystem::path() : PathOf(QFileInfo(file).absolutePath());
}

}  // namespace

// Adds the main window as the last constructor argument, so a window made here must take its
// parent there. The main window must exist already: with a null parent nothing would delete the
// new one. windows_ only lists the windows and does not decide when they are deleted.
template <typename Window, typename... Args>
Window* TarnwickApplication::Create(Args&&... args) {
  auto* window = new Window(std::forward<Args>(args)..., mainWindow_.get());
  windows_.push_back(window);
  return window;
}

TarnwickApplication::TarnwickApplication(Prompter* prompter, const QString& startFile, std::optional<Language> language)
    : startFile_(startFile) {
  QApplication::setOrganizationName(QStringLiteral("Tarnwick"));
  // ShowTitle reads this name back for the window title.
  QApplication::setApplicationName(QStringLiteral("Tarnwick"));
  QApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
  // Before any window, so that every caption starts in its language.
  languages_ = std::make_unique<LanguageSwitcher>();
  languages_->Use(LanguageSwitcher::AtStart(language));
  settings_ = std::make_unique<EditorSettings>();
  recentFiles_ = std::make_unique<RecentFiles>(*settings_);
  MarkStartupPhase("settings");
  // The candidates stand in the order the help text gives: the start file's folder, the folder the
  // editor was started in, the workspace used last.
  const StartWorkspace workspace = ChooseStartWorkspace(
      {FolderOf(startFile), WorkingDirectory(), PathOf(settings_->LastWorkspace())}, WorkingDirectory());
  // Kept for FirstShow, which offers the choice of a workspace when the chosen folder lacks the
  // libraries.
  offerWorkspace_ = !workspace.HoldsLibraries;
  session_ = std::make_unique<EditorSession>(workspace.Folder.string());
  // Before any window reads them.
  RestoreViewSettings(*settings_, *session_);
  // A prompter that is passed in is only borrowed, and prompter_ keeps pointing to it, so it must
  // outlive this object. Without one, a QtPrompter is made and owned here.
  if (prompter == nullptr) {
    ownPrompter_ = std::make_unique<QtPrompter>();
    // The folder is asked for at each call, so it follows a change of workspace.
    ownPrompter_->SetFolders(settings_.get(), [this] { return QString::fromStdString(session_->Workspace().Folder()); });
    prompter = ownPrompter_.get();
  }
  prompter_ = prompter;
  // Made before the commands, which take it by reference, and before the dialogs it shows;
  // WireWindows attaches those later.
  dialogs_ = std::make_unique<WindowCommandDialogs>();
  commands_ = std::make_unique<DocumentCommands>(*session_, *prompter, *dialogs_);
  commands_->SetRecentFiles(recentFiles_.get());
  segmentCommands_ = std::make_unique<SegmentCommands>(*session_, *prompter, *commands_);
  objectSetCommands_ = std::make_unique<ObjectSetCommands>(*session_, *prompter);
  WorkspaceCommands::Hooks workspaceHooks;
  // Opening another workspace empties the object sets in WorkspaceOpened, so changed sets are
  // offered for saving first.
  workspaceHooks.mayLeave = [this] { return objectSetCommands_->AskToSaveSets(); };
  workspaceHooks.opened = [this] { WorkspaceOpened(); };
  workspaceCommands_ = std::make_unique<WorkspaceCommands>(*session_, *prompter, *settings_, std::move(workspaceHooks));

  // The main window first: its creation sets the defaults, opens the libraries and empties the
  // map, before any other window exists.
  MenuTargets targets{*session_,
                      *commands_,
                      *segmentCommands_,
                      [this](EditorWindow window) { ShowWindow(window); },
                      {},
                      [this] { workspaceCommands_->ChooseAndOpen(); },
                      [this](QMenu& menu) {
                        // Not a leak: the new object is a child of the menu and is deleted with
                        // it.
                        new RecentFilesMenu(menu, *recentFiles_,
                                            [this](const QString& file) { commands_->OpenRecent(file); });
                      }};
  mainWindow_ = std::make_unique<MainWindow>(std::move(targets));
  windows_.push_back(mainWindow_.get());
  // Only the prompter made here gets the main window as its parent, which did not exist when it
  // was made. One passed in is left as it came.
  if (ownPrompter_) ownPrompter_->SetParent(mainWindow_.get());
  AddLanguageMenu(*mainWindow_->Menus().OptionsMenu(), *languages_);
  MainMenus& menus = mainWindow_->Menus();
  compareView_ = new CompareView(*session_, *prompter_, *mainWindow_, mainWindow_->View(),
                                 {*menus.FileMenu(), menus.Action(MenuAction::OpenWorkspace), *menus.EditMenu(),
                                  *menus.ViewMenu()});
  MarkStartupPhase("main-window");
  session_->Workspace().OpenLibraries();
  commands_->ResetMap();
  MarkStartupPhase("libraries");

  // These pointers are borrowed from the main window, their parent, and dangle once it is gone.
  tileSetPalette_ = Create<TileSetPalette>(*session_);
  objectPalette_ = Create<ObjectPalette>(*session_);
  objectEditor_ = Create<ObjectEditorWindow>(*session_, *prompter_);
  objectSetWindow_ = Create<ObjectSetWindow>(*session_, *objectSetCommands_);
  tilePalette_ = Create<TilePalette>(*session_);
  mapSizeDialog_ = Create<MapSizeDialog>();
  segmentWindow_ = Create<SegmentWindow>(*session_, *segmentCommands_, *prompter_);
  smallTilePalette_ = Create<SmallTilePalette>(*session_);
  lightDialog_ = Create<LightDialog>();
  doorDialog_ = Create<DoorDialog>();
  mapScrollDialog_ = Create<MapScrollDialog>();
  cellMoveWindow_ = Create<CellMoveWindow>();
  aboutDialog_ = Create<AboutDialog>();
  // The palettes and the set window beside the map, the segment plan on its other side, and the
  // wide and the short ones under it.
  windowPlaces_ = std::make_unique<WindowPlaces>(
      *settings_, *mainWindow_, mainWindow_->View(), mainWindow_->ToolBar(),
      std::vector<WindowPlaces::ToolWindow>{{tileSetPalette_, Qt::RightDockWidgetArea},
                                            {objectPalette_, Qt::BottomDockWidgetArea},
                                            {objectSetWindow_, Qt::RightDockWidgetArea},
                                            {tilePalette_, Qt::RightDockWidgetArea},
                                            {segmentWindow_, Qt::LeftDockWidgetArea},
                                            {smallTilePalette_, Qt::RightDockWidgetArea},
                                            {cellMoveWindow_, Qt::BottomDockWidgetArea}});
  // A dropped file takes the same way as the start file: OpenFile decides by its kind.
  new FileDropTarget(*mainWindow_, [this](const QString& file) { OpenFile(file); });

  // Last, because it dereferences the windows made above and its callbacks use windowPlaces_.
  WireWindows();
}

// The main window deletes its child windows; the session outlives them all.
TarnwickApplication::~TarnwickApplication() {
  // The questions rest on the light and door dialogs, which go with the main window below, while
  // the session lives on. Taken away first, they leave it no dangling pointer.
  session_->Tools().SetPlacementQuestions(nullptr);
  recovery_.reset();
  windowPlaces_.reset();
  // The windows hold references to the command objects, so they go first. The segment commands
  // then go before the document commands they were made with, and the dialogs after both.
  mainWindow_.reset();
  segmentCommands_.reset();
  objectSetCommands_.reset();
  commands_.reset();
  dialogs_.reset();
}

void TarnwickApplication::WireWindows() {
  // The command objects have held dialogs_ since before these windows existed; from here on it has
  // dialogs to show.
  dialogs_->Attach(mapSizeDialog_, mapScrollDialog_, mainWindow_.get());
  // The object editor uses the one tile palette instead of a second. The two callbacks let the
  // palette's dock lend it and take it back, and they look the dock up only when called.
  objectEditor_->AttachTilePalette(
      *tilePalette_, [this] { windowPlaces_->DockOf(*tilePalette_).Lend(); },
      [this] { windowPlaces_->DockOf(*tilePalette_).TakeBack(); });
  objectSetWindow_->SetSetEditor([this](const ObjectSet* set) { return objectEditor_->Edit(set); });
  placementDialogs_ = std::make_unique<DialogQuestions>(*lightDialog_, *doorDialog_);
  // The destructor undoes this before the dialogs are deleted.
  session_->Tools().SetPlacementQuestions(placementDialogs_.get());
  MainMenus& menus = mainWindow_->Menus();
  // Owned by the main window.
  regionTool_ = new RegionTool(*session_,
                               {*mainWindow_, *menus.EditMenu(), menus.Action(MenuAction::Redo), *menus.ToolsMenu(),
                                mainWindow_->View(), *mainWindow_->statusBar()},
                               *prompter_);

  // The window is both sender and context, so the connection ends when it is deleted.
  QObject::connect(cellMoveWindow_, &CellMoveWindow::moveRequested, cellMoveWindow_,
                   [this](std::int32_t image, std::int32_t rows) { commands_->MoveObjects(image, rows); });
  QObject::connect(cellMoveWindow_, &CellMoveWindow::removeRequested, cellMoveWindow_,
                   [this](std::int32_t image) { commands_->RemoveObjects(image); });
  QObject::connect(mainWindow_.get(), &MainWindow::firstShown, mainWindow_.get(), [this] { FirstShow(); });
  QObject::connect(&session_->Workspace(), &WorkspaceModel::imageProblemsFound, mainWindow_.get(),
                   [this](const QString& text) { prompter_->Warning(text); });
  // Changed object sets are worth a question too before the editor closes.
  mainWindow_->SetCloseCheck([this] {
    // This check replaces the main window's default, so it has to ask about the map itself. The
    // map comes first: a refusal there skips the question about the sets. Settings are stored only
    // when both agree, while the windows are still open and their places can be read.
    const bool closing = commands_->AskToSave() && objectSetCommands_->AskToSaveSets();
    if (closing) RememberSettings();
    return closing;
  });
  QObject::connect(&session_->Map(), &DocumentModel::namesChanged, mainWindow_.get(), [this] { ShowTitle(); });
  // The signal tells only of later changes, so the first title is set here.
  ShowTitle();
}

void TarnwickApplication::ShowTitle() {
  // Qt shows "[*]" as a star while the window counts as modified and as nothing otherwise:
  // "demo.map* - Tarnwick" against "demo.map - Tarnwick". The title is set before the flag because
  // the flag needs the placeholder to be there.
  mainWindow_->setWindowTitle(session_->Map().DisplayName() + QStringLiteral("[*] - ") + QApplication::applicationName());
  mainWindow_->setWindowModified(session_->Map().Document().Modified());
}

// Runs from the close check once closing is agreed, so a refused close stores nothing. Sync comes
// last, to take in the values set before it.
void TarnwickApplication::RememberSettings() {
  windowPlaces_->Store();
  StoreViewSettings(*settings_, *session_);
  settings_->SetLastPlanFile(QPath(session_->Map().Segments().PlanPath()));
  settings_->Sync();
}

// The usual way in, with the user's own recovery settings; the overload takes others.
void TarnwickApplication::StartCrashRecovery() { StartCrashRecovery(RecoverySettings::ForUser()); }

void TarnwickApplication::StartCrashRecovery(const RecoverySettings& settings) {
  // A second call changes nothing, even with different settings.
  if (recovery_) return;
  // It follows the map: saved, or replaced after the save question, the copy goes.
  recovery_ = std::make_unique<CrashRecovery>(*session_, *prompter_, settings);
  recovery_->Start();
}

void TarnwickApplication::EndCleanly() {
  // Recovery is optional: when it was never started there is nothing to end.
  if (recovery_) recovery_->EndCleanly();
}

// The menus reach this through the callback in MenuTargets. It needs windowPlaces_ and the tool
// windows, so it may run only after the constructor has made them.
void TarnwickApplication::ShowWindow(EditorWindow window) {
  switch (window) {
    case EditorWindow::TileSetPalette: windowPlaces_->Show(*tileSetPalette_); break;
    case EditorWindow::TilePalette: windowPlaces_->Show(*tilePalette_); break;
    case EditorWindow::ObjectSetWindow: windowPlaces_->Show(*objectSetWindow_); break;
    case EditorWindow::ObjectPalette: windowPlaces_->Show(*objectPalette_); break;
    case EditorWindow::SmallTilePalette: windowPlaces_->Show(*smallTilePalette_); break;
    case EditorWindow::SegmentWindow: windowPlaces_->Show(*segmentWindow_); break;
    case EditorWindow::ObjectEditor:
      // What is composed here is kept as a new set, where the user sees it.
      if (std::optional<ObjectSet> composed = objectEditor_->Compose()) {
        // Reached only when Compose gives a set; without one the set window is neither shown nor
        // changed. The set is moved out of the optional, which is not used again.
        windowPlaces_->Show(*objectSetWindow_);
        objectSetWindow_->AddAfterCurrent(std::move(*composed));
      }
      break;
    case EditorWindow::CellMove:
      // Emptied before showing, so that numbers from an earlier use do not reappear.
      cellMoveWindow_->EmptyBoxes();
      windowPlaces_->Show(*cellMoveWindow_);
      break;
    // Runs modally: the call returns when the dialog is closed.
    case EditorWindow::About: aboutDialog_->exec(); break;
  }
}

// Runs once, from the main window's firstShown. The workspace is loaded before the windows are
// restored, so the tile palettes know their set counts by then.
void TarnwickApplication::FirstShow() {
  session_->Tools().SetToolMode(ToolMode::Normal);
  LoadWorkspace();
  // Must come before the test below, which asks whether the segment window is visible.
  windowPlaces_->Restore();
  // The segment window left open shows the plan it showed.
  if (const QString plan = settings_->LastPlanFile();
      segmentWindow_->isVisible() && !plan.isEmpty() && QFileInfo(plan).isFile())
    segmentWindow_->OpenPlanFile(plan);
  MarkStartupPhase("workspace-loaded");
  // Once the window is on screen: these may ask questions.
  QMetaObject::invokeMethod(mainWindow_.get(), [this] {
    // A folder is remembered as the workspace only if it held the libraries; otherwise the user is
    // offered a choice. The start file comes after either, so that a question about the workspace
    // is put before the file is opened.
    if (offerWorkspace_) {
      workspaceCommands_->OfferToChoose();
    } else {
      workspaceCommands_->Remember();
    }
    if (!startFile_.isEmpty()) OpenFile(startFile_);
  }, Qt::QueuedConnection);
}

// Shared by the first show and by a later change of workspace, so what depends on the workspace's
// content is refreshed in both cases.
void TarnwickApplication::LoadWorkspace() {
  tileSetPalette_->SetSetCount(session_->Workspace().BigTileSetCount());
  smallTilePalette_->SetSetCount(session_->Workspace().SmallTileSetCount());
  // The constructor opens the libraries before the main window is shown, so their problems are
  // reported here instead.
  if (const QString problems = session_->Workspace().TakeLibraryProblems(); !problems.isEmpty())
    prompter_->Warning(problems);
  objectSetCommands_->LoadDefaults();
}

// Runs as the opened hook, after mayLeave has asked about changed sets. Clearing must come before
// LoadWorkspace: the other way round, the default sets just loaded would be thrown away.
void TarnwickApplication::WorkspaceOpened() {
  // The sets of the folder left behind do not stay when the new one has none.
  session_->Workspace().ObjectSets().ClearObjectSets();
  session_->Workspace().ObjectSets().SetModified(false);
  // The windows draw from the new libraries as the workspace announces them.
  LoadWorkspace();
}

// Serves the start file and dropped files alike. The kind picks the receiver: plans go to the
// segment window, object sets to their commands, the rest to the document commands.
void TarnwickApplication::OpenFile(const QString& file) {
  switch (KindOfFile(file)) {
    case FileKind::Plan:
      // Shown first, so that the plan opens in a window the user can see; the object sets below
      // follow the same order.
      windowPlaces_->Show(*segmentWindow_);
      segmentWindow_->OpenPlanFile(file);
      break;
    case FileKind::ObjectSets:
      windowPlaces_->Show(*objectSetWindow_);
      objectSetCommands_->LoadFile(file);
      break;
    case FileKind::Map:
    case FileKind::Picture:
    case FileKind::ConflictList:
      commands_->OpenFile(file);
      break;
  }
}

}  // namespace tarnwick
