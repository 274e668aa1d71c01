/*
 * Builds the editor's main window and joins the document, the view state, the tool state and the
 * image libraries to menus, buttons, keys and the mouse. Mouse events on the map area go to
 * dispatch_, which is given this window as its host for redrawing and status text. Commands that
 * replace the map ask to save, refuse during segment editing, then change the document, resize the
 * paint area and repaint. The palettes and dialogs are reached through links_, whose pointers may
 * be null; Link must run before the first show for the palettes to get their set counts.
 */
#include "ui/app/main_window.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "core/document/bulk_commands.h"
#include "core/document/map_file.h"
#include "core/render/overview_export.h"
#include "core/tools/map_keys.h"
#include "core/tools/mouse_dispatch.h"
#include "core/util/text_helpers.h"
#include "ui/app/map_size_dialog.h"
#include "ui/app/move_obj_window.h"
#include "ui/app/prompter.h"
#include "ui/app/scroll_map_dialog.h"
#include "ui/objects/object_editor.h"
#include "ui/objects/object_set_window.h"
#include "ui/palettes/object_palette.h"
#include "ui/palettes/small_tile_palette.h"
#include "ui/palettes/tile_palette.h"
#include "ui/palettes/tile_set_palette.h"
#include "ui/view/map_paint.h"

namespace tarnwick {

namespace {

constexpr int ClientWidth = 762;
constexpr int ClientHeight = 568;
// The original frame around the client area, which the layout and drawing rules count in.
constexpr int FrameWidth = 8;
constexpr int FrameHeight = 34;
// Batch conversions of more files than this show their progress.
constexpr int ProgressFileThreshold = 3;

// The literal's bytes must be UTF-8 for this decoding, so the source has to stay saved and
// compiled in that encoding.
const QString SaveQuestion = QString::fromUtf8("文件以被更新，是否保存?");
const QString ConversionDone = QString::fromUtf8("转换完成!!");
const QString UseSegmentTool = QStringLiteral("Use Segment Tool");
const QString MapNamePrefix = QStringLiteral("Map Name: ");

// UTF-32 carries any file name unchanged, whatever the system's narrow encoding is.
std::filesystem::path PathOf(const QString& file) { return std::filesystem::path(file.toStdU32String()); }

// Puts the file name in place of "%1" and the reason, if there is one, on a second line.
QString Reasoned(const QString& what, const QString& file, const std::string& reason) {
  QString text = what.arg(file);
  if (!reason.empty()) text += QStringLiteral("\n") + QString::fromStdString(reason);
  return text;
}

}  // namespace

// The order matters: the builders create the widgets that the later steps write to, the map size
// and zoom are set before ResetMap uses them, and startDirectory_ is set before OpenLibraries
// searches it.
TFrmMain::TFrmMain(Prompter& prompter, QWidget* parent) : QMainWindow(parent), prompter_(prompter) {
  setWindowTitle("Tarnwick");
  QFont font("Segoe UI");
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  setFont(font);

  auto* client = new QWidget(this);
  setCentralWidget(client);
  BuildToolBar(client);
  BuildMapArea(client);
  BuildMenus();
  // The menu bar takes its height from the window, so it is added to leave the client area its
  // full 568 pixels. The widgets must exist by now, because a resize event lays them out.
  resize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());

  // FormCreate
  view_.ZoomFactor = 0.4;
  Label1->setText(QString::fromStdString(ZoomLabel(view_.ZoomFactor)));
  tools_.SelectedTileSet = 0;
  tools_.LastPickedTile = 0;
  view_.PreviewShown = false;
  view_.PreviewCol = 0;
  view_.PreviewRow = 0;
  view_.FootprintCellWidth = 1;
  view_.FootprintCellHeight = 1;
  tools_.Draw = DrawMode::BigTile;
  doc_.MapFileName.clear();
  doc_.SetModified(false);
  doc_.SegmentEditing = false;
  // ResetMap at the end of the constructor builds the first, empty map from this size.
  doc_.MapWidth = 200;
  doc_.MapHeight = 200;
  // With an error code, a working directory that cannot be found gives an empty path instead of an
  // exception.
  std::error_code error;
  startDirectory_ = std::filesystem::current_path(error).string();
  OpenLibraries();

  // Made before the mouse signals are connected, since their handlers use dispatch_ without a
  // check. The window passes itself as the host the tools call back.
  dispatch_ = std::make_unique<MouseDispatch>(ToolContext{doc_, tools_, random_, *this}, view_);
  connect(MapPaintArea, &MapPaint::MousePressed, this,
          [this](MouseButton button, const ShiftState& shift, int x, int y) {
            dispatch_->MapPaintMouseDown(button, shift, x, y);
          });
  connect(MapPaintArea, &MapPaint::MouseMoved, this,
          [this](const ShiftState& shift, int x, int y) { dispatch_->MapPaintMouseMove(shift, x, y); });

  ResetMap();

  // The window sees keys first, whichever of its controls has the focus.
  qApp->installEventFilter(this);
}

TFrmMain::~TFrmMain() {
  // Key events must not reach this window's filter while its members are being destroyed.
  qApp->removeEventFilter(this);
}

// Panel1 and ToolButtons come first, because the two Add functions put their buttons into them.
void TFrmMain::BuildToolBar(QWidget* client) {
  Panel1 = new QWidget(client);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(0, 0, ClientWidth, 37);

  ToolButtons = new QButtonGroup(this);
  ToolButtons->setExclusive(true);
  SpeedButton1 = AddToolButton("Auto", 8, 4, ToolMode::Auto);
  SpeedButton2 = AddToolButton("Normal", 89, 4, ToolMode::Normal);
  SpeedButton3 = AddToolButton("Fill", 169, 4, ToolMode::Fill);
  SpeedButton6 = AddToolButton("Fill Attribute", 251, 4, ToolMode::FillAttribute);
  SpeedButton4 = AddToolButton("Attribute", 333, 3, ToolMode::Attribute);
  SpeedButton5 = AddToolButton("Eraser", 415, 3, ToolMode::Eraser);
  SpeedButton2->setChecked(true);
  // idClicked comes from clicks only. Code that checks a button itself must also set tools_.Tool,
  // as FormShow and ShowNormalToolPressed do.
  connect(ToolButtons, &QButtonGroup::idClicked, this,
          [this](int id) { tools_.Tool = static_cast<ToolMode>(id); });

  // The names are crossed on purpose: ZoomIn makes the map smaller, as its caption says.
  ZoomIn = AddPlainButton("Zoom Out", 501, 3, 61, 31);
  ZoomOut = AddPlainButton("Zoom In", 562, 3, 61, 31);
  connect(ZoomIn, &QToolButton::clicked, this, &TFrmMain::ZoomInClick);
  connect(ZoomOut, &QToolButton::clicked, this, &TFrmMain::ZoomOutClick);

  // Segment navigation arrives with segment editing.
  BtnLeftSeg = AddPlainButton("<", 669, 3, 19, 31);
  BtnUpSeg = AddPlainButton("/\\", 689, 0, 25, 15);
  BtnDownSeg = AddPlainButton("\\/", 689, 16, 25, 21);
  BtnRightSeg = AddPlainButton(">", 715, 3, 19, 31);
}

QToolButton* TFrmMain::AddToolButton(const char* caption, int left, int top, ToolMode mode) {
  QToolButton* button = AddPlainButton(caption, left, top, 80, 31);
  button->setCheckable(true);
  // The mode is the button's id, which the idClicked handler casts back.
  ToolButtons->addButton(button, static_cast<int>(mode));
  return button;
}

QToolButton* TFrmMain::AddPlainButton(const char* caption, int left, int top, int width, int height) {
  auto* button = new QToolButton(Panel1);
  button->setText(caption);
  button->setGeometry(left, top, width, height);
  button->setAutoRaise(false);
  // Clicking a button leaves the keyboard focus where it was.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

void TFrmMain::BuildMapArea(QWidget* client) {
  MainScroll = new QScrollArea(client);
  MainScroll->setObjectName("MainScroll");
  MainScroll->setFrameShape(QFrame::NoFrame);
  MainScroll->setGeometry(8, 43, 471, 319);
  // The paint area keeps the size SizeMapPaint gives it; a resizable widget would be fitted to the
  // scroll area instead.
  MainScroll->setWidgetResizable(false);
  MainScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  MapPaintArea = new MapPaint(doc_, view_, libs_);
  MapPaintArea->setObjectName("MapPaint");
  MapPaintArea->resize(469, 317);
  // The paint area was made without a parent; from here the scroll area owns it.
  MainScroll->setWidget(MapPaintArea);
  // A callback instead of a value, so the paint area gets the window's size as it is at each call.
  MapPaintArea->SetWindowSize([this] { return OuterSize(); });
  // The two questions, whether the eraser is in use and whether object sets are drawn, are
  // answered from tools_ at the moment they are asked.
  MapPaintArea->SetPreviewSource({[this] { return tools_.Tool == ToolMode::Eraser; },
                                  [this] { return tools_.Draw == DrawMode::ObjectSet; }});
  // Scrolling shows cells not drawn yet: a full repaint, as every platform repaint is.
  connect(MainScroll->horizontalScrollBar(), &QScrollBar::valueChanged, MapPaintArea, &MapPaint::RepaintMap);
  connect(MainScroll->verticalScrollBar(), &QScrollBar::valueChanged, MapPaintArea, &MapPaint::RepaintMap);

  LbXY = new QLabel("Map Information: ", client);
  LbXY->setObjectName("LbXY");
  LbXY->move(12, 491);
  LbXY->resize(ClientWidth - 24, 16);
  // Wider than the original 61 pixels so that "Map Name: " and a name fit.
  LbMapName = new QLabel("Map Name: ", client);
  LbMapName->setObjectName("LbMapName");
  LbMapName->setGeometry(12, 510, 400, 16);
  Label2 = new QLabel("Zoom Ratio:", client);
  Label2->setObjectName("Label2");
  Label2->move(12, 529);
  Label2->adjustSize();
  Label1 = new QLabel("1:1", client);
  Label1->setObjectName("Label1");
  Label1->setGeometry(90, 529, 100, 16);

  Timer1 = new QTimer(this);
  // The map name label is rebuilt once a second, so a text set elsewhere, such as "Untitled.map",
  // stands only until the next tick.
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &TFrmMain::Timer1Timer);
  Timer1->start();
}

void TFrmMain::BuildMenus() {
  QMenu* file = menuBar()->addMenu("File");
  New1 = file->addAction("New", this, &TFrmMain::New1Click);
  file->addSeparator();
  ClearEditSegments1 = file->addAction("Clear Segments");
  NewSegmentMap1 = file->addAction("New Segment Map");
  Resize1 = file->addAction("Resize", this, &TFrmMain::Resize1Click);
  file->addSeparator();
  Open1 = file->addAction("Open", this, &TFrmMain::Open1Click);
  OpenOldFormatFile1 = file->addAction("Open Old Format", this, &TFrmMain::OpenOldFormatFile1Click);
  Save1 = file->addAction("Save", this, &TFrmMain::Save1Click);
  // SaveAs1Click answers whether the work was saved, which matters to AskToSave but not to the
  // menu, so the lambda drops it.
  SaveAs1 = file->addAction("Save As", this, [this] { SaveAs1Click(); });
  file->addSeparator();
  OldFromatBatchConvert1 = file->addAction("Old Batch Convert", this, &TFrmMain::OldFromatBatchConvert1Click);
  file->addSeparator();
  SaveToBitmap1 = file->addAction("Save To BMP", this, &TFrmMain::SaveToBitmap1Click);
  file->addSeparator();
  Exit1 = file->addAction("Exit", this, &TFrmMain::Exit1Click);

  QMenu* palette = menuBar()->addMenu("Palette");
  // These lambdas read links_ when the item is chosen, not now, which lets the menus be built
  // before Link is called.
  Tile1 = palette->addAction("Tile", this, [this] { ShowToolWindow(links_.mainPal); });
  TileDetail1 = palette->addAction("Tile Details", this, [this] { ShowToolWindow(links_.tile); });
  ObjectSet1 = palette->addAction("Object Sets", this, [this] { ShowToolWindow(links_.objSet); });
  Object1 = palette->addAction("Objects", this, [this] { ShowToolWindow(links_.obj); });
  SmallTile1 = palette->addAction("Small Tiles", this, [this] { ShowToolWindow(links_.smTile); });

  QMenu* objects = menuBar()->addMenu("Objects");
  // The editor runs modally: exec returns only when it is closed.
  RunObjEditer1 = objects->addAction("Object Editor", this, [this] {
    if (links_.objEdit != nullptr) links_.objEdit->exec();
  });

  Tool1 = menuBar()->addMenu("Tools");
  DrawModeItems = new QActionGroup(this);
  // At most one item is checked, and a click on the checked one may clear it.
  DrawModeItems->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  DrawBigTile1 = AddDrawModeItem(Tool1, "Draw Big Tile", DrawMode::BigTile);
  DrawObject1 = AddDrawModeItem(Tool1, "Draw Object", DrawMode::Object);
  DrawObjectTileSet1 = AddDrawModeItem(Tool1, "Draw Tile Set", DrawMode::ObjectSet);
  DrawSmTile1 = AddDrawModeItem(Tool1, "Draw Small Tile", DrawMode::SmallTile);
  SetLightEffect1 = AddDrawModeItem(Tool1, "Set Light Effect", DrawMode::Light);
  UpdateDoor1 = AddDrawModeItem(Tool1, "Update Door", DrawMode::Door);
  Tool1->addSeparator();
  MapScroll1 = Tool1->addAction("Map Scroll", this, &TFrmMain::MapScroll1Click);
  Tool1->addSeparator();
  CellMove1 = Tool1->addAction("Cell Move", this, &TFrmMain::CellMove1Click);

  QMenu* viewMenu = menuBar()->addMenu("View");
  ShowBackgroundTile1 = AddViewSwitch(viewMenu, "Show Background Tiles", &ViewState::ShowBackgroundTiles);
  ShowMiddleTile1 = AddViewSwitch(viewMenu, "Show Middle Tiles", &ViewState::ShowMiddleTiles);
  ShowObject1 = AddViewSwitch(viewMenu, "Show Objects", &ViewState::ShowObjects);
  ShowAttribMarks1 = AddViewSwitch(viewMenu, "Show Attributes", &ViewState::ShowAttributes);
  viewMenu->addSeparator();
  MiddleTransparent1 = AddViewSwitch(viewMenu, "Transparent Middle", &ViewState::TransparentMiddle);

  QMenu* options = menuBar()->addMenu("Options");
  // The object palette reads this state through ObjectViewNormalSize().
  ObjectViewNormalSize1 = options->addAction("View Normal Object Size");
  ObjectViewNormalSize1->setCheckable(true);
  ObjectViewNormalSize1->setChecked(false);

  QMenu* help = menuBar()->addMenu("Help");
  N10 = help->addAction("About");
}

// Uses triggered, which comes from the user choosing the item, not from the group unchecking it
// when another is chosen.
QAction* TFrmMain::AddDrawModeItem(QMenu* menu, const char* caption, DrawMode mode) {
  QAction* item = menu->addAction(caption);
  item->setCheckable(true);
  DrawModeItems->addAction(item);
  // The group unchecks a checked item on a second click; the mode is set either way.
  connect(item, &QAction::triggered, this, [this, mode] { tools_.Draw = mode; });
  return item;
}

// The pointer to member lets one function serve each switch of the View menu.
QAction* TFrmMain::AddViewSwitch(QMenu* menu, const char* caption, bool ViewState::*flag) {
  QAction* item = menu->addAction(caption);
  item->setCheckable(true);
  // Set before the connection is made, so showing the starting state causes no repaint.
  item->setChecked(view_.*flag);
  connect(item, &QAction::toggled, this, [this, flag](bool checked) {
    view_.*flag = checked;
    RepaintMap();
  });
  return item;
}

// Meant to be called once: Qt adds up connections, so a second call with the same move window
// would run each of its requests twice.
void TFrmMain::Link(const MainWindowLinks& links) {
  links_ = links;
  if (links_.moveObj != nullptr) {
    connect(links_.moveObj, &TFrmMoveObj::MoveRequested, this, &TFrmMain::MoveObjects);
    connect(links_.moveObj, &TFrmMoveObj::RemoveRequested, this, &TFrmMain::RemoveObjects);
  }
}

void TFrmMain::OpenLibraries() {
  // Problems are gathered here, one per line, and not shown yet, because the constructor is still
  // running; FormShow shows them in one warning.
  for (const LibraryProblem& problem : libs_.OpenAll(startDirectory_)) {
    if (!libraryErrors_.empty()) libraryErrors_ += "\n";
    libraryErrors_ += problem.FileName + ": " + problem.Reason;
  }
}

// The size in which the layout and drawing rules count, not the real window frame: a client area
// of 762 by 568 gives 770 by 602.
QSize TFrmMain::OuterSize() const {
  const QWidget* client = centralWidget();
  return QSize(client->width() + FrameWidth, client->height() + FrameHeight);
}

bool TFrmMain::ObjectViewNormalSize() const { return ObjectViewNormalSize1->isChecked(); }

// ---- Window events --------------------------------------------------------------------------

void TFrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Show events come again whenever the window is hidden and shown; centring and FormShow belong
  // to the first one only, so a window the user has moved stays put.
  if (shownOnce_) return;
  shownOnce_ = true;
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    // rect() starts at 0,0, so its centre is half the window's size. On an area 1920 wide starting
    // at 0, a window 762 wide goes to 959 - 380 = 579.
    move(area.center() - rect().center());
  }
  FormShow();
}

void TFrmMain::FormShow() {
  // Checking the button does not set the mode, so both are set here.
  SpeedButton2->setChecked(true);
  tools_.Tool = ToolMode::Normal;
  // Division rounded up, so a partly filled last set counts: 101 images give 150 / 50 = 3 sets,
  // and none give 0. The small tiles do the same with 60.
  if (links_.mainPal != nullptr) links_.mainPal->SetSetCount((libs_.Tiles().ImageCount() + 49) / 50);
  if (links_.smTile != nullptr) links_.smTile->SetSetCount((libs_.SmTiles().ImageCount() + 59) / 60);
  if (!libraryErrors_.empty()) {
    const QString text = QString::fromStdString(libraryErrors_);
    // Emptied before the box opens, so the problems are reported once.
    libraryErrors_.clear();
    prompter_.Warning(text);
  }
}

void TFrmMain::closeEvent(QCloseEvent* event) {
  // The Exit item ends up here too, through close(), so both ways out ask the same question.
  // Ignoring the event keeps the window open.
  if (AskToSave()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FormResize();
}

// Places everything from the outer size. At the starting 770 by 602 the scroll area becomes 750 by
// 442 and the labels land at 491, 510 and 529, the same heights BuildMapArea gives them. The
// limits at 0 keep a very small window from asking for negative sizes.
void TFrmMain::FormResize() {
  const QSize outer = OuterSize();
  const int h = outer.height();
  const int w = outer.width();
  MainScroll->resize(std::max(0, w - 20), std::max(0, h - 160));
  LbXY->move(LbXY->x(), h - 111);
  // The outer width includes FrameWidth, which is taken off again: 770 - 24 - 8 = 738, the client
  // width less 24.
  LbXY->resize(std::max(0, w - 24 - FrameWidth), LbXY->height());
  LbMapName->move(LbMapName->x(), h - 92);
  Label1->move(Label1->x(), h - 73);
  Label2->move(Label2->x(), h - 73);
  Panel1->resize(centralWidget()->width(), Panel1->height());
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  // The filter sits on the application and sees the events of every object in it, so anything but
  // a key press is passed on at once.
  if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
  // Keys for any control of this window; a handled key stops there, so it acts once.
  const auto* widget = qobject_cast<QWidget*>(watched);
  // Dialogs and palettes that are windows of their own have another window(), so keys typed there
  // keep their usual meaning.
  if (widget == nullptr || widget->window() != this) return QMainWindow::eventFilter(watched, event);
  const auto* keyEvent = static_cast<QKeyEvent*>(event);
  MapKey key = MapKey::Other;
  switch (keyEvent->key()) {
    case Qt::Key_Z:
      key = MapKey::Z;
      break;
    case Qt::Key_F5:
      key = MapKey::F5;
      break;
    case Qt::Key_F11:
      key = MapKey::F11;
      break;
    default:
      return QMainWindow::eventFilter(watched, event);
  }
  const bool ctrl = keyEvent->modifiers().testFlag(Qt::ControlModifier);
  // True stops the event here. A key HandleMapKey does not take, judged with the Ctrl state, goes
  // on to the control.
  if (HandleMapKey(key, ctrl, doc_, *this)) return true;
  return QMainWindow::eventFilter(watched, event);
}

// ---- EditorHost -----------------------------------------------------------------------------

void TFrmMain::RedrawCells(int col, int row, int colSpan, int rowSpan) {
  MapPaintArea->RedrawCells(col, row, colSpan, rowSpan);
}

void TFrmMain::DrawCellObject(int col, int row) { MapPaintArea->DrawCellObject(col, row); }

void TFrmMain::RepaintMap() { MapPaintArea->RepaintMap(); }

void TFrmMain::ShowStatus(const std::string& text) { LbXY->setText(QString::fromStdString(text)); }

void TFrmMain::PreviewChanged() { MapPaintArea->PreviewChanged(); }

void TFrmMain::Beep() { QApplication::beep(); }

int TFrmMain::SelectedTile() const {
  // -1 stands for no selection when no tile palette is linked.
  return links_.tile != nullptr ? links_.tile->SelectedTile() : -1;
}

// Sets the button and the mode together, as checking the button from code does not reach the
// idClicked handler.
void TFrmMain::ShowNormalToolPressed() {
  SpeedButton2->setChecked(true);
  tools_.Tool = ToolMode::Normal;
}

// ---- Document commands ----------------------------------------------------------------------

bool TFrmMain::AskToSave() {
  // An unmodified map needs no question, so the command goes on at once.
  if (!doc_.Modified()) return true;
  switch (prompter_.AskYesNoCancel(SaveQuestion)) {
    case PromptAnswer::Yes:
      if (doc_.SegmentEditing) {
        if (segmentLink_ != nullptr) segmentLink_->SaveSegmentWindow();
        return true;
      }
      // A save that was cancelled or failed must stop the command: the work is still unsaved.
      return SaveAs1Click();
    case PromptAnswer::No:
      return true;
    case PromptAnswer::Cancel:
      // Leaves the switch for the false at the end, which stops the calling command.
      break;
  }
  return false;
}

// True means the caller must stop. It runs after AskToSave where both are used, so a user editing
// segments gets the save question before the refusal.
bool TFrmMain::RefuseWhileSegmentEditing() {
  if (!doc_.SegmentEditing) return false;
  prompter_.Notice(UseSegmentTool);
  return true;
}

// Empties the map at the size the document already holds, so callers set the width and height
// first. It does not repaint; New1Click does that itself.
void TFrmMain::ResetMap() {
  LbMapName->setText("Untitled.map");
  // Negative sizes are raised to 1 before the grids and the paint area are sized from them.
  if (doc_.MapWidth < 0) doc_.MapWidth = 1;
  if (doc_.MapHeight < 0) doc_.MapHeight = 1;
  doc_.ClearGrids();
  SizeMapPaint();
}

// Has to follow each change of map size or zoom, as the scroll range comes from the paint area's
// size.
void TFrmMain::SizeMapPaint() {
  const PixelSize size = PaintAreaSize(doc_.MapWidth, doc_.MapHeight, view_.ZoomFactor);
  MapPaintArea->resize(size.Width, size.Height);
}

void TFrmMain::New1Click() {
  if (!AskToSave()) return;
  if (RefuseWhileSegmentEditing()) return;
  // A missing or cancelled size dialog ends the command before anything in the document has
  // changed.
  if (links_.mapSize == nullptr || !links_.mapSize->Run()) return;
  doc_.MapWidth = links_.mapSize->MapWidth();
  doc_.MapHeight = links_.mapSize->MapHeight();
  doc_.MapFileName.clear();
  doc_.SetModified(false);
  ResetMap();
  RepaintMap();
}

void TFrmMain::Open1Click() { OpenMapFile(false); }

void TFrmMain::OpenOldFormatFile1Click() { OpenMapFile(true); }

void TFrmMain::OpenMapFile(bool oldFormat) {
  if (!AskToSave()) return;
  if (RefuseWhileSegmentEditing()) return;
  const QStringList files = prompter_.ChooseOpenFiles();
  if (files.isEmpty()) return;
  // Only the first chosen file is opened. The reference stays valid because `files` lives to the
  // end of the function.
  const QString& file = files.constFirst();
  if (const Result read = ReadMapFile(doc_, PathOf(file), oldFormat); !read) {
    const std::string& reason = read.Reason();
    // The grids may have been emptied by the attempt: show what the document now holds.
    RepaintMap();
    prompter_.Warning(Reasoned(QStringLiteral("The map \"%1\" could not be opened."), file, reason));
    return;
  }
  doc_.MapFileName = file.toStdString();
  LbMapName->setText(QString::fromStdString(FileTitle(doc_.MapFileName)));
  // The file just read may have another size, so the paint area is fitted before the repaint
  // below.
  SizeMapPaint();
  // Cleared before the conversion, not after it, so that a modified mark made by converting would
  // not be wiped out.
  doc_.SetModified(false);
  if (oldFormat) ConvertOldCells(doc_);
  RepaintMap();
}

void TFrmMain::OldFromatBatchConvert1Click() {
  if (!AskToSave()) return;
  if (RefuseWhileSegmentEditing()) return;
  const QStringList files = prompter_.ChooseOpenFiles();
  if (files.isEmpty()) return;

  std::unique_ptr<QProgressDialog> progress;
  // Three files convert without a progress window; four or more show one. The empty text passed
  // for its button means it has no Cancel.
  if (files.size() > ProgressFileThreshold) {
    progress = std::make_unique<QProgressDialog>(QStringLiteral("Converting maps..."), QString(), 0,
                                                 static_cast<int>(files.size()), this);
    // For a modal progress dialog, setValue also lets Qt handle waiting events, so the bar is
    // painted while the loop runs, and the modality keeps the user from starting another command
    // in this window meanwhile.
    progress->setWindowModality(Qt::WindowModal);
    // Shows the dialog at once instead of after Qt's usual delay.
    progress->setMinimumDuration(0);
    progress->setValue(0);
  }
  // The files go through a document of their own: the open map must not turn into the last
  // file converted, or a later Save would write that file's cells under the open map's name.
  const auto converter = std::make_unique<MapDocument>();
  QStringList unwritten;
  for (qsizetype i = 0; i < files.size(); ++i) {
    const std::filesystem::path path = PathOf(files[i]);
    // Each file is read as old format, converted and written over itself.
    if (ReadMapFile(*converter, path, true)) {
      ConvertOldCells(*converter);
      if (const Result written = WriteMapFile(*converter, path); !written)
        unwritten << Reasoned(QStringLiteral("%1"), files[i], written.Reason());
    }
    if (progress) progress->setValue(static_cast<int>(i + 1));
  }
  // The progress window goes before the messages, so it does not stay open behind them.
  progress.reset();
  // A file read but not written back is not converted: saying so beats a bare "done".
  if (!unwritten.isEmpty()) {
    prompter_.Warning(QStringLiteral("These maps could not be written:\n") + unwritten.join("\n"));
  }
  prompter_.Notice(ConversionDone);
}

void TFrmMain::Save1Click() {
  // Checked here because SaveAs1Click makes no such check itself.
  if (RefuseWhileSegmentEditing()) return;
  SaveAs1Click();
}

bool TFrmMain::SaveAs1Click() {
  const QString file = prompter_.ChooseSaveFile();
  // An empty name means the dialog was cancelled. This and the failed write below return before
  // the name and the modified mark change, so the work still counts as unsaved.
  if (file.isEmpty()) return false;
  if (const Result written = WriteMapFile(doc_, PathOf(file)); !written) {
    prompter_.Warning(Reasoned(QStringLiteral("The map could not be saved to \"%1\"."), file, written.Reason()));
    return false;
  }
  doc_.MapFileName = file.toStdString();
  LbMapName->setText(QString::fromStdString(FileTitle(doc_.MapFileName)));
  doc_.SetModified(false);
  return true;
}

void TFrmMain::SaveToBitmap1Click() {
  std::error_code error;
  // If the working directory cannot be found, current_path gives an empty path here and the file
  // name stands alone, relative.
  const std::filesystem::path path = std::filesystem::current_path(error) / "map.bmp";
  if (const Result written = ExportOverview(doc_, libs_, path); !written) {
    prompter_.Warning(Reasoned(QStringLiteral("\"%1\" could not be written."),
                               QString::fromStdU32String(path.u32string()), written.Reason()));
  }
}

void TFrmMain::Exit1Click() { close(); }

void TFrmMain::Resize1Click() {
  if (links_.mapSize == nullptr || !links_.mapSize->Run()) return;
  const bool changed = ResizeMap(doc_, links_.mapSize->MapWidth(), links_.mapSize->MapHeight());
  // The paint area is fitted to the new map size before AfterBulkCommand repaints it.
  SizeMapPaint();
  AfterBulkCommand(changed);
}

void TFrmMain::MapScroll1Click() {
  if (links_.scrollMap == nullptr) return;
  const MapShift shift = links_.scrollMap->Run();
  AfterBulkCommand(MapScroll(doc_, shift.Dx, shift.Dy));
}

void TFrmMain::CellMove1Click() {
  // Only opens the window; the work is done by MoveObjects and RemoveObjects when its signals,
  // connected in Link, arrive.
  if (links_.moveObj != nullptr) links_.moveObj->Open();
}

void TFrmMain::MoveObjects(std::int32_t image, std::int32_t rows) { AfterBulkCommand(CellMoveMove(doc_, image, rows)); }

void TFrmMain::RemoveObjects(std::int32_t image) { AfterBulkCommand(CellMoveRemove(doc_, image)); }

// Common end of the bulk commands. An unchanged map keeps its modified mark as it was, set or not,
// and is merely repainted.
void TFrmMain::AfterBulkCommand(bool changed) {
  // These commands change the map: say so at once rather than at some later edit.
  if (changed) doc_.SetModified(true);
  RepaintMap();
}

void TFrmMain::Timer1Timer() {
  QString name;
  if (doc_.SegmentEditing) {
    // During segment editing the name comes from the segment side; without a segment link it is
    // empty.
    name = segmentLink_ != nullptr ? QString::fromStdString(segmentLink_->TopLeftSegmentName()) : QString();
  } else {
    name = QString::fromStdString(FileTitle(doc_.MapFileName));
  }
  // The prefix marks a map that is modified or has no file yet. A saved "town.map" reads "town",
  // and after an edit "Map Name: town".
  const bool prefixed = doc_.Modified() || (!doc_.SegmentEditing && doc_.MapFileName.empty());
  LbMapName->setText(prefixed ? MapNamePrefix + name : name);
}

// ---- Zoom and view switches -----------------------------------------------------------------

void TFrmMain::ZoomInClick() { ApplyZoom(ZoomLevelBelow(view_.ZoomFactor)); }

void TFrmMain::ZoomOutClick() { ApplyZoom(ZoomLevelAbove(view_.ZoomFactor)); }

// Both zoom buttons end here. The factor is stored first because SizeMapPaint reads it from view_,
// and the repaint comes last, once the area has its new size.
void TFrmMain::ApplyZoom(double zoom) {
  view_.ZoomFactor = zoom;
  Label1->setText(QString::fromStdString(ZoomLabel(zoom)));
  SizeMapPaint();
  // One scroll step follows the zoom: at 0.4 it is 77 pixels across (76.8 rounded) and 51 down
  // (51.2 rounded).
  MainScroll->horizontalScrollBar()->setSingleStep(RoundHalfEven(192 * zoom));
  MainScroll->verticalScrollBar()->setSingleStep(RoundHalfEven(128 * zoom));
  RepaintMap();
}

void TFrmMain::ShowToolWindow(QWidget* window) {
  if (window == nullptr) return;
  window->show();
  // show() does not bring a window that is already open to the front, so it is raised as well.
  window->raise();
}

}  // namespace tarnwick
