/*
 * Fills the main window's menu bar, largely from static tables, and binds its keys. The tables
 * hold captions, object names, shortcuts and captureless handlers; the build methods turn the rows
 * into actions that act on the stored MenuTargets. Keep files actions under their MenuAction id,
 * and Action finds them again. The command menus must come first, since BuildKeys takes Undo and
 * Redo from there and ShowHistorySteps needs both pointers. Tool and drawing modes go out to the
 * ToolController and return as signals that set the check marks.
 */
#include "ui/shell/main_menus.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <string>

#include "core/render/view_state.h"
#include "core/tools/tool_state.h"
#include "ui/commands/document_commands.h"
#include "ui/common/mnemonics.h"
#include "ui/models/editor_session.h"
#include "ui/segments/segment_commands.h"

namespace tarnwick {

namespace {

using Handler = void (*)(MenuTargets&);

// One row of a menu: a caption of nullptr is a separator; a row without a handler is a submenu
// that the targets fill.
struct MenuItemEntry {
  const char* caption;
  const char* name;
  const char* shortcut;
  // A plain function pointer, so the lambdas in the table can capture nothing and reach everything
  // through the MenuTargets they are given.
  Handler handler;
  MenuAction id = MenuAction::None;
};

struct MenuEntry {
  const char* caption;
  const char* name;
  // An initializer_list only refers to its items. They last here because CommandMenus is a static
  // object initialised in place; an entry built inside a function and copied out would be left
  // pointing at dead items.
  std::initializer_list<MenuItemEntry> items;
};

constexpr MenuItemEntry Separator{nullptr, nullptr, nullptr, nullptr};

void Show(MenuTargets& t, EditorWindow window) { t.showWindow(window); }

// The Tools menu sits between Objects and View; it is built by BuildToolsMenu.
const MenuEntry CommandMenus[] = {
    {"&File",
     "File1",
     {
         {"&New", "New1", "Ctrl+N", [](MenuTargets& t) { t.commands.New(); }, MenuAction::New},
         Separator,
         {"&Clear Segments", "ClearEditSegments1", nullptr, [](MenuTargets& t) { t.segments.ClearSegments(); }, MenuAction::ClearSegments},
         {"New Segment &Map", "NewSegmentMap1", nullptr, [](MenuTargets& t) { Show(t, EditorWindow::SegmentWindow); }, MenuAction::NewSegmentMap},
         {"&Resize", "Resize1", nullptr, [](MenuTargets& t) { t.commands.Resize(); }, MenuAction::Resize},
         Separator,
         {"&Open", "Open1", "Ctrl+O", [](MenuTargets& t) { t.commands.Open(); }, MenuAction::Open},
         {"Open Rec&ent", "OpenRecent1", nullptr, nullptr},
         {"Open Old &Format", "OpenOldFormatFile1", nullptr, [](MenuTargets& t) { t.commands.OpenOldFormat(); }, MenuAction::OpenOldFormat},
         {"&Save", "Save1", "Ctrl+S", [](MenuTargets& t) { t.commands.Save(); }, MenuAction::Save},
         {"Save &As", "SaveAs1", "Ctrl+Shift+S", [](MenuTargets& t) { (void)t.commands.SaveAs(); }, MenuAction::SaveAs},
         Separator,
         {"Open &Workspace...", "OpenWorkspace1", nullptr,
          [](MenuTargets& t) {
            // This target is optional: while it is unset, the item stays in the menu and does
            // nothing.
            if (t.openWorkspace) t.openWorkspace();
          }, MenuAction::OpenWorkspace},
         Separator,
         {"Old &Batch Convert", "OldFromatBatchConvert1", nullptr,
          [](MenuTargets& t) { t.commands.OldBatchConvert(); }, MenuAction::OldBatchConvert},
         Separator,
         {"Save &To BMP", "SaveToBitmap1", nullptr, [](MenuTargets& t) { t.commands.SaveToBitmap(); }, MenuAction::SaveToBitmap},
         {"Save O&verview As...", "SaveOverviewAs1", nullptr, [](MenuTargets& t) { t.commands.SaveOverviewAs(); }, MenuAction::SaveOverviewAs},
         Separator,
         {"E&xit", "Exit1", "Ctrl+Q", [](MenuTargets& t) { t.exit(); }, MenuAction::Exit},
     }},
    // The captions of Undo and Redo name the step they take back or apply again.
    {"&Edit",
     "Edit1",
     {
         {"&Undo", "Undo1", "Ctrl+Z", [](MenuTargets& t) { t.session.Map().Document().Undo(); }, MenuAction::Undo},
         {"&Redo", "Redo1", "Ctrl+Y", [](MenuTargets& t) { t.session.Map().Document().Redo(); }, MenuAction::Redo},
     }},
    {"&Palette",
     "Palette1",
     {
         {"&Tile", "Tile1", nullptr, [](MenuTargets& t) { Show(t, EditorWindow::TileSetPalette); }, MenuAction::TileSetPalette},
         {"Tile &Details", "TileDetail1", nullptr, [](MenuTargets& t) { Show(t, EditorWindow::TilePalette); }, MenuAction::TilePalette},
         {"Object &Sets", "ObjectSet1", nullptr, [](MenuTargets& t) { Show(t, EditorWindow::ObjectSetWindow); }, MenuAction::ObjectSetWindow},
         {"&Objects", "Object1", nullptr, [](MenuTargets& t) { Show(t, EditorWindow::ObjectPalette); }, MenuAction::ObjectPalette},
         {"S&mall Tiles", "SmallTile1", nullptr, [](MenuTargets& t) { Show(t, EditorWindow::SmallTilePalette); }, MenuAction::SmallTilePalette},
     }},
    {"&Objects",
     "Objects1",
     {
         {"Object &Editor", "RunObjEditer1", nullptr, [](MenuTargets& t) { Show(t, EditorWindow::ObjectEditor); }, MenuAction::ObjectEditor},
     }},
};

// The tool bar's six tools, for the keyboard.
struct ToolItemEntry {
  const char* caption;
  const char* name;
  const char* shortcut;
  ToolMode mode;
};

// Select has no row, so while that tool is in force CheckItemOf leaves all six items unchecked.
constexpr ToolItemEntry ToolItemTable[] = {
    {"&Auto", "ToolAuto1", "Ctrl+1", ToolMode::Auto},
    {"&Normal", "ToolNormal1", "Ctrl+2", ToolMode::Normal},
    {"&Fill", "ToolFill1", "Ctrl+3", ToolMode::Fill},
    {"Fill A&ttribute", "ToolFillAttribute1", "Ctrl+4", ToolMode::FillAttribute},
    {"Attri&bute", "ToolAttribute1", "Ctrl+5", ToolMode::Attribute},
    {"&Eraser", "ToolEraser1", "Ctrl+6", ToolMode::Eraser},
};

struct DrawModeItemEntry {
  const char* caption;
  const char* name;
  DrawMode mode;
};

constexpr DrawModeItemEntry DrawModeItemTable[] = {
    {"Draw Bi&g Tile", "DrawBigTile1", DrawMode::BigTile},  {"Draw &Object", "DrawObject1", DrawMode::Object},
    {"Draw T&ile Set", "DrawObjectTileSet1", DrawMode::ObjectSet}, {"Draw S&mall Tile", "DrawSmTile1", DrawMode::SmallTile},
    {"Set &Light Effect", "SetLightEffect1", DrawMode::Light},     {"&Update Door", "UpdateDoor1", DrawMode::Door},
};

struct ViewSwitchEntry {
  const char* caption;
  const char* name;
  // A pointer to member, so one loop can read and set any switch. It is null in the separator row
  // and must not be applied there.
  bool ViewState::*flag;
};

constexpr ViewSwitchEntry ViewSwitchTable[] = {
    {"Show &Background Tiles", "ShowBackgroundTile1", &ViewState::ShowBackgroundTiles},
    {"Show &Middle Tiles", "ShowMiddleTile1", &ViewState::ShowMiddleTiles},
    {"Show &Objects", "ShowObject1", &ViewState::ShowObjects},
    {"Show A&ttributes", "ShowAttribMarks1", &ViewState::ShowAttributes},
    {nullptr, nullptr, nullptr},
    {"Trans&parent Middle", "MiddleTransparent1", &ViewState::TransparentMiddle},
};

// "Undo Auto", or "Undo" alone when there is no step to undo.
QString StepCaption(const char* verb, const std::string* stepName) {
  // The ampersand in the verb stays in front, so the item's access key is the same with or without
  // a step name.
  QString caption = QString::fromLatin1(verb);
  if (stepName != nullptr) caption += QStringLiteral(" ") + QString::fromStdString(*stepName);
  return caption;
}

// Checks the item whose data is `value`, or none when no item has it.
void CheckItemOf(QActionGroup& items, int value) {
  for (QAction* item : items.actions()) {
    if (item->data().toInt() == value) {
      // This emits toggled but not triggered. The mode items listen to triggered, so showing a
      // mode does not choose it a second time.
      item->setChecked(true);
      return;
    }
  }
  // An exclusive group does not let a click clear its checked item, but setChecked(false) does.
  if (QAction* checked = items.checkedAction()) checked->setChecked(false);
}

QAction* AddMenuItem(QMenu* menu, const char* caption, const char* name) {
  QAction* action = menu->addAction(QString::fromLatin1(caption));
  action->setObjectName(QString::fromLatin1(name));
  return action;
}

// Every combination of the keys that a key with "any modifiers" also answers to.
QList<QKeySequence> WithAnyModifiers(Qt::Key key, Qt::KeyboardModifiers always) {
  QList<QKeySequence> sequences;
  // Four combinations come from Shift and Alt. When Ctrl is not among the fixed keys, each gets a
  // twin with Ctrl: F5 alone yields eight sequences, Ctrl+Z yields four.
  for (const Qt::KeyboardModifiers extra :
       {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::AltModifier),
        Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier)}) {
    sequences << QKeySequence(QKeyCombination(always | extra, key));
    if (!always.testFlag(Qt::ControlModifier))
      sequences << QKeySequence(QKeyCombination(always | extra | Qt::ControlModifier, key));
  }
  return sequences;
}

}  // namespace

MainMenus::MainMenus(QMainWindow& window, MenuTargets targets) : QObject(&window), targets_(std::move(targets)) {
  BuildCommandMenus(window);
  // Runs after the command menus because the bar shows menus in the order they are added, which
  // puts View, Options and Help last.
  BuildViewMenus(window);
  BuildKeys(window);
  KeepMnemonics(*window.menuBar());
  connect(&targets_.session.Map(), &DocumentModel::historyChanged, this, &MainMenus::ShowHistorySteps);
  // The signal reports only later changes, so the captions and enabled states are set once here.
  ShowHistorySteps();
}

// Returns the action it was given, so that callers can file it and go on using it in one
// expression. Filing a second action under the same id replaces the first.
QAction* MainMenus::Keep(MenuAction id, QAction* action) {
  if (id != MenuAction::None) actions_[static_cast<std::size_t>(id)] = action;
  return action;
}

QAction* MainMenus::Action(MenuAction id) const { return actions_[static_cast<std::size_t>(id)]; }

void MainMenus::ShowHistorySteps() {
  const EditHistory& history = targets_.session.Map().Document().History();
  const std::size_t current = history.Current();
  // Current() counts the steps in force, so the step before it is undone next and the step at it
  // is redone next: with three steps and one undone it is 2, Undo names step 1 and Redo names step
  // 2. CanUndo() is tested first because current - 1 would wrap round at 0.
  undo_->setText(StepCaption("&Undo", history.CanUndo() ? &history.Step(current - 1).Name() : nullptr));
  // A disabled action ignores its shortcuts too, so the undo keys do nothing when there is no
  // step.
  undo_->setEnabled(history.CanUndo());
  redo_->setText(StepCaption("&Redo", history.CanRedo() ? &history.Step(current).Name() : nullptr));
  redo_->setEnabled(history.CanRedo());
}

void MainMenus::BuildCommandMenus(QMainWindow& window) {
  for (const MenuEntry& entry : CommandMenus) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(entry.caption));
    menu->setObjectName(QString::fromLatin1(entry.name));
    for (const MenuItemEntry& item : entry.items) {
      // Separators have a null handler too, so they must be sorted out before the submenu test
      // below.
      if (item.caption == nullptr) {
        menu->addSeparator();
        continue;
      }
      if (item.handler == nullptr) {
        QMenu* submenu = menu->addMenu(QString::fromLatin1(item.caption));
        submenu->setObjectName(QString::fromLatin1(item.name));
        // The submenu is handed over once, while the menu is built; without a recentFiles target
        // nothing is added here. Each row without a handler would get the same filling.
        if (targets_.recentFiles) targets_.recentFiles(*submenu);
        continue;
      }
      QAction* action = Keep(item.id, AddMenuItem(menu, item.caption, item.name));
      // For Undo and Redo this holds only until BuildKeys replaces it with longer lists.
      if (item.shortcut != nullptr) action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
      // The row is copied into the lambda, while targets_ is read through this when the item is
      // chosen.
      connect(action, &QAction::triggered, this, [this, item] { item.handler(targets_); });
    }
    // The object names pick out the menus that are kept, so a renamed File1 or Edit1 in the table
    // must be changed here too.
    if (QString::fromLatin1(entry.name) == QStringLiteral("File1")) fileMenu_ = menu;
    if (QString::fromLatin1(entry.name) == QStringLiteral("Edit1")) editMenu_ = menu;
  }
  toolsMenu_ = window.menuBar()->addMenu(QStringLiteral("&Tools"));
  toolsMenu_->setObjectName(QStringLiteral("Tool1"));
  // Opening the Tools menu moves the segment window down, as the down arrow does.
  connect(toolsMenu_, &QMenu::aboutToShow, this, [this] { targets_.segments.MoveDown(); });
  BuildToolsMenu(toolsMenu_);
}

void MainMenus::BuildToolsMenu(QMenu* tools) {
  // The lambdas below capture this reference. It names the session's own controller, not a local
  // copy, so they remain valid after this method returns for as long as the session lives.
  ToolController& controller = targets_.session.Tools();
  // Both groups show what is in force, however it was chosen (a palette click chooses the
  // drawing mode too); a mode no item names leaves none checked.
  toolItems_ = new QActionGroup(this);
  for (const ToolItemEntry& toolItem : ToolItemTable) {
    QAction* item = AddMenuItem(tools, toolItem.caption, toolItem.name);
    item->setCheckable(true);
    item->setShortcut(QKeySequence(QString::fromLatin1(toolItem.shortcut)));
    item->setData(static_cast<int>(toolItem.mode));
    toolItems_->addAction(item);
    const ToolMode mode = toolItem.mode;
    // A click checks the item by itself; a mode set elsewhere, such as on the tool bar, reaches it
    // through toolModeChanged and CheckItemOf below.
    connect(item, &QAction::triggered, this, [&controller, mode] { controller.SetToolMode(mode); });
  }
  tools->addSeparator();
  drawModeItems_ = new QActionGroup(this);
  for (const DrawModeItemEntry& modeItem : DrawModeItemTable) {
    QAction* item = AddMenuItem(tools, modeItem.caption, modeItem.name);
    item->setCheckable(true);
    item->setData(static_cast<int>(modeItem.mode));
    drawModeItems_->addAction(item);
    const DrawMode mode = modeItem.mode;
    connect(item, &QAction::triggered, this, [&controller, mode] { controller.SetDrawMode(mode); });
  }
  connect(&controller, &ToolController::toolModeChanged, this,
          [this](ToolMode mode) { CheckItemOf(*toolItems_, static_cast<int>(mode)); });
  connect(&controller, &ToolController::drawModeChanged, this,
          [this](DrawMode mode) { CheckItemOf(*drawModeItems_, static_cast<int>(mode)); });
  // The signals tell only of changes, so the modes already in force are shown once here.
  CheckItemOf(*toolItems_, static_cast<int>(controller.State().Tool));
  CheckItemOf(*drawModeItems_, static_cast<int>(controller.State().Draw));
  tools->addSeparator();
  connect(Keep(MenuAction::MapScroll, AddMenuItem(tools, "Map Sc&roll", "MapScroll1")), &QAction::triggered, this,
          [this] { targets_.commands.MapScroll(); });
  tools->addSeparator();
  connect(Keep(MenuAction::CellMove, AddMenuItem(tools, "&Cell Move", "CellMove1")), &QAction::triggered, this,
          [this] { targets_.showWindow(EditorWindow::CellMove); });
}

void MainMenus::BuildViewMenus(QMainWindow& window) {
  EditorSession& session = targets_.session;
  QMenu* view = window.menuBar()->addMenu(QStringLiteral("&View"));
  view->setObjectName(QStringLiteral("View1"));
  for (const ViewSwitchEntry& viewSwitch : ViewSwitchTable) {
    if (viewSwitch.caption == nullptr) {
      view->addSeparator();
      continue;
    }
    QAction* item = AddMenuItem(view, viewSwitch.caption, viewSwitch.name);
    item->setCheckable(true);
    // Set before toggled is connected, so showing the present state does not write it back to the
    // view.
    item->setChecked(session.View().State().*viewSwitch.flag);
    const auto flag = viewSwitch.flag;
    connect(item, &QAction::toggled, this, [&session, flag](bool checked) { session.View().SetSwitch(flag, checked); });
  }
  // The zoom buttons' work from the keyboard; "=" is "+" without Shift on most layouts.
  view->addSeparator();
  QAction* zoomIn = Keep(MenuAction::ZoomIn, AddMenuItem(view, "Zoom &In", "ViewZoomIn1"));
  zoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  connect(zoomIn, &QAction::triggered, &session.View(), &ViewModel::ZoomIn);
  QAction* zoomOut = Keep(MenuAction::ZoomOut, AddMenuItem(view, "Zoom O&ut", "ViewZoomOut1"));
  zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  connect(zoomOut, &QAction::triggered, &session.View(), &ViewModel::ZoomOut);
  view->addSeparator();
  viewMenu_ = view;

  QMenu* options = window.menuBar()->addMenu(QStringLiteral("Opt&ions"));
  options->setObjectName(QStringLiteral("Options1"));
  optionsMenu_ = options;
  QAction* normalSize = Keep(MenuAction::ObjectsAtNormalSize, AddMenuItem(options, "View &Normal Object Size", "ObjectViewNormalSize1"));
  normalSize->setCheckable(true);
  normalSize->setChecked(session.View().ObjectsAtNormalSize());
  connect(normalSize, &QAction::toggled, &session.View(), &ViewModel::SetObjectsAtNormalSize);
  // Not filed with Keep, so Action cannot return it; its object name is the way to find it.
  QAction* paintDragging = AddMenuItem(options, "Paint While Dragging", "PaintWhileDragging1");
  paintDragging->setCheckable(true);
  paintDragging->setChecked(session.Tools().State().PaintWhileDragging);
  connect(paintDragging, &QAction::toggled, &session.Tools(), &ToolController::SetPaintWhileDragging);

  QMenu* help = window.menuBar()->addMenu(QStringLiteral("&Help"));
  help->setObjectName(QStringLiteral("Help1"));
  connect(Keep(MenuAction::About, AddMenuItem(help, "&About", "N10")), &QAction::triggered, this,
          [this] { targets_.showWindow(EditorWindow::About); });
}

void MainMenus::BuildKeys(QMainWindow& window) {
  // In the window's context, so the keys work whichever of its controls has the focus. Ctrl+Z
  // and Ctrl+F11 undo with any other modifier, except that Ctrl+Shift+Z redoes.
  undo_ = Action(MenuAction::Undo);
  redo_ = Action(MenuAction::Redo);
  QList<QKeySequence> undoKeys;
  for (const QKeySequence& keys :
       WithAnyModifiers(Qt::Key_Z, Qt::ControlModifier) + WithAnyModifiers(Qt::Key_F11, Qt::ControlModifier)) {
    // Drops Ctrl+Shift+Z and Ctrl+Shift+Alt+Z, which leaves two Z and four F11 sequences. If
    // Ctrl+Shift+Z stayed, it would belong to both actions, and Qt triggers neither for an
    // ambiguous shortcut.
    if (!keys[0].keyboardModifiers().testFlag(Qt::ShiftModifier) || keys[0].key() == Qt::Key_F11) undoKeys << keys;
  }
  // Replaces the table's single shortcut. The menu shows the first of the list, which is plain
  // Ctrl+Z because WithAnyModifiers starts with no extra keys.
  undo_->setShortcuts(undoKeys);
  redo_->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
  for (QAction* step : {undo_, redo_}) {
    step->setShortcutContext(Qt::WindowShortcut);
    // Adding them to the window as well as to the menu ties the shortcuts to the window itself.
    window.addAction(step);
  }

  // This action is put in no menu here; adding it to the window below is what makes its eight key
  // sequences work. The window is its parent and deletes it.
  auto* repaint = new QAction(QStringLiteral("Repaint"), &window);
  repaint->setObjectName(QStringLiteral("RepaintKeys"));
  repaint->setShortcuts(WithAnyModifiers(Qt::Key_F5, Qt::KeyboardModifiers()));
  repaint->setShortcutContext(Qt::WindowShortcut);
  connect(repaint, &QAction::triggered, &targets_.session.View(), &ViewModel::RepaintMap);
  window.addAction(repaint);
}

}  // namespace tarnwick
