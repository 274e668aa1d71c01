/*
 * Assembles the editor and takes it apart again. The constructor builds the session, the command
 * objects, the main window and then its child windows, and WireWindows connects them once they all
 * exist. Menu requests arrive at ShowWindow through a callback given to the main window, while
 * edits reach the map view through a session signal. FirstShow finishes the start-up when the main
 * window first appears. The destructor undoes this in an order that keeps references valid.
 */
#include "ui/app/tarnwick_application.h"

#include <filesystem>
#include <system_error>

#include <QApplication>

#include "ui/app/about_dialog.h"
#include "ui/app/cell_move_window.h"
#include "ui/app/document_commands.h"
#include "ui/app/editor_session.h"
#include "ui/app/main_window.h"
#include "ui/app/map_scroll_dialog.h"
#include "ui/app/map_size_dialog.h"
#include "ui/app/prompter.h"
#include "ui/app/window_command_dialogs.h"
#include "ui/objects/object_editor_window.h"
#include "ui/objects/object_set_commands.h"
#include "ui/objects/object_set_window.h"
#include "ui/palettes/object_palette.h"
#include "ui/palettes/small_tile_palette.h"
#include "ui/palettes/tile_palette.h"
#include "ui/palettes/tile_set_palette.h"
#include "ui/segments/segment_commands.h"
#include "ui/segments/segment_window.h"
#include "ui/tools/door_dialog.h"
#include "ui/tools/light_dialog.h"
#include "ui/view/map_paint.h"
#include "ui/view/map_view.h"

namespace tarnwick {

namespace {

// The error_code overload does not throw for a file system error; it returns an empty path, so the
// session is then given an empty string.
std::string WorkingDirectory() {
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

void ShowToolWindow(QWidget& window) {
  window.show();
  // A tool window that is already open but covered is not brought forward by show alone.
  window.raise();
}

}  // namespace

// The placement tools' questions, answered by the two modal dialogs.
class TarnwickApplication::WindowPlacementDialogs : public EditorSession::PlacementDialogs {
 public:
  // Keeps references only, so both dialogs must exist for as long as the session can ask through
  // this object.
  WindowPlacementDialogs(LightDialog& light, DoorDialog& door) : light_(light), door_(door) {}
  std::int32_t AskLight(std::int32_t value) override { return light_.Ask(value); }
  bool AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) override { return door_.Ask(doorByte, offset); }

 private:
  LightDialog& light_;
  DoorDialog& door_;
};

// The main window is passed as the last constructor argument, after the caller's own, and as
// parent it deletes the new window. It must therefore exist before the first call; the pointers
// returned and those in windows_ do not own anything.
template <typename Window, typename... Args>
Window* TarnwickApplication::Create(Args&&... args) {
  auto* window = new Window(std::forward<Args>(args)..., mainWindow_.get());
  windows_.push_back(window);
  return window;
}

TarnwickApplication::TarnwickApplication(Prompter* prompter) {
  QApplication::setApplicationName(QStringLiteral("Tarnwick"));
  QApplication::setApplicationVersion(QStringLiteral(TARNWICK_VERSION));
  session_ = std::make_unique<EditorSession>(WorkingDirectory());
  if (prompter == nullptr) {
    // The main window does not exist yet, so this prompter starts without a parent and receives
    // one below. A prompter passed in by the caller is not owned and must outlive this object.
    ownPrompter_ = std::make_unique<QtPrompter>();
    prompter = ownPrompter_.get();
  }
  prompter_ = prompter;
  dialogs_ = std::make_unique<WindowCommandDialogs>();
  // The commands take dialogs_ by reference while it is still unattached; WireWindows attaches the
  // size and scroll dialogs later.
  commands_ = std::make_unique<DocumentCommands>(*session_, *prompter, *dialogs_);
  segmentCommands_ = std::make_unique<SegmentCommands>(*session_, *prompter, *commands_);
  objectSetCommands_ = std::make_unique<ObjectSetCommands>(*session_, *prompter);

  // The main window first: its creation sets the defaults, opens the libraries and empties the
  // map, before any other window exists.
  mainWindow_ = std::make_unique<MainWindow>(MenuTargets{*session_, *commands_, *segmentCommands_,
                                                         [this](EditorWindow window) { ShowWindow(window); }, {}});
  windows_.push_back(mainWindow_.get());
  if (ownPrompter_) ownPrompter_->SetParent(mainWindow_.get());
  // The imageProblemsFound connection is made only in WireWindows, so FirstShow fetches the
  // library problems itself.
  session_->OpenLibraries();
  commands_->ResetMap();

  tileSetPalette_ = Create<TileSetPalette>(*session_);
  objectPalette_ = Create<ObjectPalette>(*session_);
  objectEditor_ = Create<ObjectEditorWindow>(*session_);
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

  WireWindows();
}

// The main window deletes its child windows; the session outlives them all.
TarnwickApplication::~TarnwickApplication() {
  // The light and door dialogs die with the main window, so the session must let go of the object
  // that refers to them first.
  session_->SetPlacementDialogs(nullptr);
  // The windows go before the command objects they were given references to. Likewise
  // segmentCommands_ goes before commands_, and commands_ before dialogs_, since each was built on
  // the one that follows it.
  mainWindow_.reset();
  segmentCommands_.reset();
  objectSetCommands_.reset();
  commands_.reset();
  dialogs_.reset();
}

void TarnwickApplication::WireWindows() {
  dialogs_->Attach(mapSizeDialog_, mapScrollDialog_, mainWindow_.get());
  objectEditor_->AttachTilePalette(*tilePalette_);
  objectSetWindow_->SetSetEditor([this](const ObjectSet* set) { return objectEditor_->Edit(set); });
  placementDialogs_ = std::make_unique<WindowPlacementDialogs>(*lightDialog_, *doorDialog_);
  session_->SetPlacementDialogs(placementDialogs_.get());
  // Until the map view follows the announced cells itself, an edit repaints the whole view,
  // which shows the map exactly as a full repaint does.
  QObject::connect(session_.get(), &EditorSession::cellsChanged, &mainWindow_->View().Paint(), &MapPaint::RepaintMap);

  // The third argument is the context object: Qt drops the connection when it is destroyed. This
  // matters most for the session's signal below, because the session outlives the main window.
  QObject::connect(cellMoveWindow_, &CellMoveWindow::moveRequested, cellMoveWindow_,
                   [this](std::int32_t image, std::int32_t rows) { commands_->MoveObjects(image, rows); });
  QObject::connect(cellMoveWindow_, &CellMoveWindow::removeRequested, cellMoveWindow_,
                   [this](std::int32_t image) { commands_->RemoveObjects(image); });
  QObject::connect(mainWindow_.get(), &MainWindow::firstShown, mainWindow_.get(), [this] { FirstShow(); });
  QObject::connect(session_.get(), &EditorSession::imageProblemsFound, mainWindow_.get(),
                   [this](const QString& text) { prompter_->Warning(text); });
  // Changed object sets are worth a question too before the editor closes.
  mainWindow_->SetCloseCheck([this] { return commands_->AskToSave() && objectSetCommands_->AskToSaveSets(); });
}

// The window pointers are null until the constructor has created them, so this must not run
// earlier, although the main window receives the callback before they exist.
void TarnwickApplication::ShowWindow(EditorWindow window) {
  switch (window) {
    case EditorWindow::TileSetPalette: ShowToolWindow(*tileSetPalette_); break;
    case EditorWindow::TilePalette: ShowToolWindow(*tilePalette_); break;
    case EditorWindow::ObjectSetWindow: ShowToolWindow(*objectSetWindow_); break;
    case EditorWindow::ObjectPalette: ShowToolWindow(*objectPalette_); break;
    case EditorWindow::SmallTilePalette: ShowToolWindow(*smallTilePalette_); break;
    case EditorWindow::SegmentWindow: ShowToolWindow(*segmentWindow_); break;
    // Nothing here takes the editor's result, unlike the object set window's call to Edit.
    case EditorWindow::ObjectEditor: (void)objectEditor_->Run(); break;
    case EditorWindow::CellMove: cellMoveWindow_->Open(); break;
    case EditorWindow::About: aboutDialog_->exec(); break;
  }
}

void TarnwickApplication::FirstShow() {
  session_->SetToolMode(ToolMode::Normal);
  tileSetPalette_->SetSetCount(session_->BigTileSetCount());
  smallTilePalette_->SetSetCount(session_->SmallTileSetCount());
  // Nothing is shown when the text is empty. With the real dialogs the warning is modal, so the
  // default object sets load only after it is closed.
  if (const QString problems = session_->TakeLibraryProblems(); !problems.isEmpty())
    prompter_->Warning(problems);
  objectSetCommands_->LoadDefaults();
}

}  // namespace tarnwick
