/*
 * Runs the modal window in which one object set is composed. Edit or Compose enters Run, which
 * blocks until the window closes and answers whether the model's entries are to be stored.
 * Meanwhile the widgets hold the settings: ReadControls takes a snapshot for each press, key or
 * paint, the editor_ logic works on it, and changed values are written back. The tile palette is
 * borrowed from its usual owner while the window is open and handed back in done, and an
 * application-wide event filter gives the editor its keys before any control sees them.
 */
#include "ui/objects/object_editor_window.h"

#include <climits>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/imagelib/tqb_images.h"
#include "core/util/map_units.h"
#include "ui/models/editor_session.h"
#include "ui/common/prompter.h"
#include "ui/common/language.h"
#include "ui/objects/editor_canvas.h"
#include "ui/palettes/object_strip.h"
#include "ui/palettes/tile_palette.h"

namespace tarnwick {

namespace {

constexpr QSize DesignClientSize{815, 584};
// Also the top of the left panel, which starts right below the bar.
constexpr int TopBarHeight = 25;
constexpr int StripHeight = 157;
constexpr int StripRowHeight = 120;
constexpr QSize LeftPanelSize{74, 392};
// Where the tile palette sits inside the editor.
constexpr QPoint TilePalettePlace{80, 30};

QToolButton* AddToolButton(QWidget* parent, QLayout* layout, const char* caption, const char* name,
                           bool checkable) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  KeepCaptionTranslated(button, caption);
  button->setCheckable(checkable);
  // Reached by Tab; a click leaves the focus where it was, in a spin edit or the strip.
  button->setFocusPolicy(Qt::TabFocus);
  layout->addWidget(button);
  return button;
}

// A button whose caption is a symbol or an abbreviation, named for a screen reader and the
// pointer by what it does.
void NameByWhatItDoes(QAbstractButton& button, const char* does, const char* tip) {
  button.setAccessibleName(QString::fromLatin1(does));
  // Gives, for the "^" button, "Move pieces up: Every piece without a tile moves one cell; tiles
  // stay".
  button.setToolTip(QStringLiteral("%1: %2").arg(QString::fromLatin1(does), QString::fromLatin1(tip)));
}

// Enter presses no button here: a default button would turn Enter typed in a spin edit or in
// the strip into a click on "Clear".
QPushButton* AddPushButton(QWidget* parent, QLayout* layout, const char* caption, const char* name) {
  auto* button = new QPushButton(parent);
  KeepCaptionTranslated(button, caption);
  button->setObjectName(QString::fromLatin1(name));
  // Push buttons in a QDialog are auto-default unless told otherwise, so each one has to be
  // switched off.
  button->setAutoDefault(false);
  layout->addWidget(button);
  return button;
}

QLabel* AddLabel(QWidget* parent, QLayout* layout, const char* caption, const char* name) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  // Suits the narrow left panel; callers in the top bar switch it off again.
  label->setWordWrap(true);
  layout->addWidget(label);
  return label;
}

// Spin edits hold any integer unless the window gives them a range. The label above names them.
QSpinBox* AddSpinEdit(QWidget* parent, QLayout* layout, const char* name, QLabel* label, int low = INT_MIN,
                      int high = INT_MAX) {
  auto* edit = new QSpinBox(parent);
  edit->setObjectName(QString::fromLatin1(name));
  // A QSpinBox starts with the range 0 to 99 and would clamp anything outside it, so the range is
  // always set.
  edit->setRange(low, high);
  // The buddy makes the letter after "&" in the label's caption move the focus to this edit.
  label->setBuddy(edit);
  layout->addWidget(edit);
  return edit;
}

QCheckBox* AddCheckBox(QWidget* parent, QLayout* layout, const char* caption, const char* name) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  // The panel is narrow: the whole caption shows when the pointer rests on it.
  KeepTranslated(box, caption, [box](const QString& text) {
    box->setText(text);
    box->setToolTip(text);
  });
  layout->addWidget(box);
  return box;
}

std::int32_t SpinValue(const QSpinBox* edit, std::int32_t low = INT_MIN, std::int32_t high = INT_MAX) {
  // Works from the text now in the edit, without prefix or suffix, instead of from value(). The
  // limits are passed in again because the text alone does not carry the edit's range.
  return SpinEditValue(edit->cleanText().toStdString(), low, high);
}

// Only the key itself is mapped; modifiers held with it are not passed on. Keys outside F1 to F8
// all become Other.
EditorKey EditorKeyOf(int key) {
  switch (key) {
    case Qt::Key_F1: return EditorKey::F1;
    case Qt::Key_F2: return EditorKey::F2;
    case Qt::Key_F3: return EditorKey::F3;
    case Qt::Key_F4: return EditorKey::F4;
    case Qt::Key_F5: return EditorKey::F5;
    case Qt::Key_F6: return EditorKey::F6;
    case Qt::Key_F7: return EditorKey::F7;
    case Qt::Key_F8: return EditorKey::F8;
    default: return EditorKey::Other;
  }
}

}  // namespace

// The order of building matters: the left panel connects its boxes and buttons directly to
// canvas_, so the canvas must exist before BuildLeftPanel runs.
ObjectEditorWindow::ObjectEditorWindow(EditorSession& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), session_(session), prompter_(prompter) {
  setObjectName(QStringLiteral("TFrmObjEdit"));
  KeepCaptionTranslated(this, QT_TRANSLATE_NOOP("Tarnwick", "???????     (+[Ctrl] ???\?)"));
  setModal(true);
  resize(DesignClientSize);
  setAutoFillBackground(true);
  QPalette white = palette();
  // Child widgets inherit the palette, so the left panel, which fills its own background, turns
  // white as well.
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  // The callback reads widgets that are built further down. It runs when the canvas paints, which
  // is after the window is shown, so they exist by then.
  canvas_ = new EditorCanvas(editor_, session_.Workspace().Libraries(), [this] { return ReadControls(); }, this);
  canvas_->setAccessibleName(QStringLiteral("Object set canvas"));
  canvas_->setAccessibleDescription(
      QStringLiteral("The set at full size around its origin: a click places what the mode buttons choose, "
                     "Ctrl with a click empties the cell"));
  topBar_ = BuildTopBar();
  BuildStrip();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(topBar_);
  // The canvas alone stretches: the bar and the strip have fixed heights, so extra height goes to
  // the picture.
  layout->addWidget(canvas_, 1);
  layout->addWidget(strip_);
  // Over the left edge of the canvas, not beside it.
  leftPanel_ = BuildLeftPanel();
  // The panel is in no layout, so its place is set by hand: from y 25 down, 74 wide and 392 high,
  // whatever the window's size.
  leftPanel_->setGeometry(QRect(QPoint(0, TopBarHeight), LeftPanelSize));
  leftPanel_->raise();

  connect(canvas_, &EditorCanvas::pressed, this, &ObjectEditorWindow::PressOnCanvas);
  connect(canvas_, &EditorCanvas::moved, this, &ObjectEditorWindow::MoveOnCanvas);
  hide();
}

void ObjectEditorWindow::AttachTilePalette(TilePalette& tiles, std::function<void()> takeOut,
                                           std::function<void()> giveBack) {
  // Only a pointer is kept. The code that uses it checks for null, so the editor also works with
  // no palette attached; presses then pass tile -1.
  tiles_ = &tiles;
  takeOutTiles_ = std::move(takeOut);
  giveBackTiles_ = std::move(giveBack);
  // A tile picked in the palette chooses the Tile mode, whether the editor is open or not.
  connect(&tiles, &TilePalette::tileChosen, this,
          [this] { modeButtons_->button(static_cast<int>(EditorMode::Tile))->setChecked(true); });
}

ObjectEditorWindow::~ObjectEditorWindow() = default;

QWidget* ObjectEditorWindow::BuildTopBar() {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("Panel1"));
  bar->setFixedHeight(TopBarHeight);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(2, 0, 2, 0);
  row->setSpacing(2);

  // The mark buttons stay out of the mode group below, so both can be down together with any mode.
  frontMarkButton_ = AddToolButton(bar, row, "&MFR", "BtnMark1", true);
  backMarkButton_ = AddToolButton(bar, row, "MB&K", "BtnMark2", true);
  NameByWhatItDoes(*frontMarkButton_, "Mark front", "A click toggles the front mark of the cell (F3, F7)");
  NameByWhatItDoes(*backMarkButton_, "Mark back", "A click toggles the back mark of the cell (F4, F8)");
  // Each button's id in the group is its EditorMode value: ReadControls casts the checked id back,
  // and ShowModeAndMarks finds the button by it.
  modeButtons_ = new QButtonGroup(this);
  modeButtons_->setExclusive(true);
  const struct {
    const char* caption;
    const char* name;
    EditorMode mode;
  } modes[] = {{"&Object", "BObj", EditorMode::Object},
               {"Til&e", "BTile", EditorMode::Tile},
               {"&Door", "BDoor", EditorMode::Door},
               {"Door &Core", "BDoorCore", EditorMode::DoorCore},
               {QT_TRANSLATE_NOOP("Tarnwick", "Li&gght"), "BLight", EditorMode::Light}};
  for (const auto& modeButton : modes)
    modeButtons_->addButton(AddToolButton(bar, row, modeButton.caption, modeButton.name, true),
                            static_cast<int>(modeButton.mode));
  // An exclusive group starts with no button down, and its checked id would then be -1, which is
  // no mode.
  modeButtons_->button(static_cast<int>(EditorMode::Object))->setChecked(true);

  cellLabel_ = AddLabel(bar, row, "X:Y", "Label1");
  // The bar is 25 pixels high, too low for a second line of text.
  cellLabel_->setWordWrap(false);
  // Keeps the controls to the right from shifting as the coordinates change length, up to this
  // width.
  cellLabel_->setMinimumWidth(60);
  // No toggle: each click brings the palette back to its place and to the front.
  connect(AddToolButton(bar, row, "Sho&w Tile", "BtnTile", false), &QToolButton::clicked, this,
          &ObjectEditorWindow::PlaceTilePalette);
  AddLabel(bar, row, "Object Index:", "Label7")->setWordWrap(false);
  indexLabel_ = AddLabel(bar, row, "", "LabelIndex");
  indexLabel_->setFixedWidth(89);
  indexLabel_->setAccessibleName(QStringLiteral("Object index"));
  cellLabel_->setAccessibleName(QStringLiteral("Cell under the pointer"));

  libraryList_ = new QComboBox(bar);
  libraryList_->setObjectName(QStringLiteral("CbQblIndexList"));
  libraryList_->setAccessibleName(QStringLiteral("Object library"));
  // The position in the list is the number given to ChooseLibrary. The names count from one and
  // the first has no number: 0 is "Objects.qbl", 1 is "Objects2.qbl".
  for (int library = 0; library < ObjectLibraryCount; ++library)
    libraryList_->addItem(library == 0 ? QStringLiteral("Objects.qbl") : QStringLiteral("Objects%1.qbl").arg(library + 1));
  row->addWidget(libraryList_);
  // This signal comes only from the user's choice, not from changes made by code, and also when
  // the same entry is picked again. The strip is laid out anew only if ChooseLibrary answers true.
  connect(libraryList_, &QComboBox::activated, this, [this](int index) {
    if (editor_.Model.ChooseLibrary(index)) ShowLibraryAndTiles();
  });
  row->addStretch(1);

  connect(AddPushButton(bar, row, "C&lear", "BtnClear"), &QPushButton::clicked, this, &ObjectEditorWindow::ClearPieces);
  doneButton_ = AddPushButton(bar, row, "Done/&Save", "BtnOk");
  connect(doneButton_, &QPushButton::clicked, this, &QDialog::accept);
  // In English it is the Cancel that every dialog has.
  QPushButton* exitButton = AddPushButton(bar, row, QT_TRANSLATE_NOOP("Tarnwick", "E&xit"), "BitBtn1");
  exitButton->setToolTip(QStringLiteral("Leaves the editor without storing the set"));
  connect(exitButton, &QPushButton::clicked, this, [this] {
    // Tells reject not to ask about unsaved pieces. Esc and the window's close box reach reject
    // without this flag and do ask.
    exiting_ = true;
    reject();
  });
  return bar;
}

QWidget* ObjectEditorWindow::BuildLeftPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("Panel3"));
  // The panel lies over the canvas, whose picture would show through without a background.
  panel->setAutoFillBackground(true);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(1);

  QLabel* framesLabel = AddLabel(panel, column, "F&rames", "Label2");
  framesEdit_ = AddSpinEdit(panel, column, "SeAniFrame", framesLabel);
  QLabel* ticksLabel = AddLabel(panel, column, "T&icks", "Label3");
  ticksEdit_ = AddSpinEdit(panel, column, "SeAniTick", ticksLabel);
  alphaBox_ = AddCheckBox(panel, column, QT_TRANSLATE_NOOP("Tarnwick", "Al&pha?\?"), "CkAlpha");

  // The arrows form a cross in a grid of three by three, with the centre and the corners empty.
  auto* arrows = new QGridLayout;
  arrows->setSpacing(0);
  const struct {
    const char* caption;
    const char* name;
    int row;
    int column;
    ShiftDirection direction;
    const char* does;
  } shifts[] = {{"^", "BtnUp", 0, 1, ShiftDirection::Up, "Move pieces up"},
                {"<", "BtnLeft", 1, 0, ShiftDirection::Left, "Move pieces left"},
                {">", "BtnRight", 1, 2, ShiftDirection::Right, "Move pieces right"},
                {"V", "BtnDown", 2, 1, ShiftDirection::Down, "Move pieces down"}};
  for (const auto& arrow : shifts) {
    auto* button = new QToolButton(panel);
    button->setObjectName(QString::fromLatin1(arrow.name));
    button->setText(QString::fromLatin1(arrow.caption));
    button->setFocusPolicy(Qt::TabFocus);
    NameByWhatItDoes(*button, arrow.does, "Every piece without a tile moves one cell; tiles stay");
    arrows->addWidget(button, arrow.row, arrow.column);
    // Copied out because the table is local to this function and gone by the time a button is
    // clicked.
    const ShiftDirection direction = arrow.direction;
    connect(button, &QToolButton::clicked, this, [this, direction] {
      editor_.Model.ShiftEntries(direction);
      // A shift can move many pieces at once, so drawing single cells would not do.
      canvas_->Repaint();
    });
  }
  column->addLayout(arrows);

  viewMarksBox_ = AddCheckBox(panel, column, QT_TRANSLATE_NOOP("Tarnwick", "&View Mask (atributes)"), "CkViewMark");
  viewMarksBox_->setChecked(true);
  lineNumbersBox_ = AddCheckBox(panel, column, "Line n&umbers", "CkViewLineNumber");
  connect(viewMarksBox_, &QCheckBox::clicked, canvas_, &EditorCanvas::Repaint);
  // Line numbers appear in the strip alone, so the canvas is left as it is.
  connect(lineNumbersBox_, &QCheckBox::toggled, this, [this] { strip_->viewport()->update(); });
  QLabel* lightLabel = AddLabel(panel, column, "Lig&ht(0-4) (can be more)", "Label4");
  lightEdit_ = AddSpinEdit(panel, column, "SeLight", lightLabel);
  QLabel* doorLabel = AddLabel(panel, column, "Door &Number", "Label5");
  // The one edit here with limits. ReadControls passes the same two limits when it reads the text,
  // and the pairs must stay equal.
  doorEdit_ = AddSpinEdit(panel, column, "SeDoor", doorLabel, 0, MaxDoorNumber);
  QLabel* offsetLabel = AddLabel(panel, column, "Door o&ffset", "Label6");
  doorOffsetEdit_ = AddSpinEdit(panel, column, "SeDoorOffset", offsetLabel);

  // Alone in an exclusive group: once down, a second click does not release it.
  doorTestButton_ = AddToolButton(panel, column, "Door &Test", "BtnDoorTest", true);
  auto* doorTestGroup = new QButtonGroup(this);
  doorTestGroup->setExclusive(true);
  doorTestGroup->addButton(doorTestButton_);
  connect(doorTestButton_, &QToolButton::clicked, canvas_, &EditorCanvas::Repaint);
  column->addStretch(1);
  return panel;
}

void ObjectEditorWindow::BuildStrip() {
  strip_ = new ObjectStrip(this);
  strip_->setObjectName(QStringLiteral("DetailGrid"));
  strip_->setAccessibleName(QStringLiteral("Object library images"));
  strip_->setFixedHeight(StripHeight);
  // One column is a placeholder: ShowLibraryAndTiles sets the real count whenever the window is
  // shown or another library is chosen.
  strip_->SetColumns(1, StripColWidth);
  strip_->SetRowHeight(StripRowHeight);
  strip_->SetCellPainter([this](QPainter& painter, const QRect& cell, int column) { DrawStripCell(painter, cell, column); });
  // A click on an image means that an object is to be placed next, just as a tile picked in the
  // palette chooses the Tile mode.
  connect(strip_, &ObjectStrip::clicked, this,
          [this] { modeButtons_->button(static_cast<int>(EditorMode::Object))->setChecked(true); });
}

ObjectEditorControls ObjectEditorWindow::ReadControls() const {
  ObjectEditorControls controls;
  controls.SeAniFrame = SpinValue(framesEdit_);
  controls.SeAniTick = SpinValue(ticksEdit_);
  controls.CkAlpha = alphaBox_->isChecked();
  controls.SeLight = SpinValue(lightEdit_);
  controls.SeDoor = SpinValue(doorEdit_, 0, MaxDoorNumber);
  controls.SeDoorOffset = SpinValue(doorOffsetEdit_);
  controls.CkViewMark = viewMarksBox_->isChecked();
  controls.CkViewLineNumber = lineNumbersBox_->isChecked();
  // Relies on one mode button being down at all times, which the exclusive group and the initial
  // check guarantee.
  controls.Mode = static_cast<EditorMode>(modeButtons_->checkedId());
  controls.BtnMark1 = frontMarkButton_->isChecked();
  controls.BtnMark2 = backMarkButton_->isChecked();
  controls.BtnDoorTest = doorTestButton_->isChecked();
  controls.StripColumn = strip_->Col();
  return controls;
}

// Writes back only part of a snapshot. The light, door, view and door-test controls are not
// touched and keep what they show.
void ObjectEditorWindow::ShowControls(const ObjectEditorControls& controls) {
  framesEdit_->setValue(controls.SeAniFrame);
  ticksEdit_->setValue(controls.SeAniTick);
  alphaBox_->setChecked(controls.CkAlpha);
  ShowModeAndMarks(controls);
}

// Separate from ShowControls for the sake of HandleKey: a function key changes the mode or the
// marks and must not rewrite a spin edit in which a number is being typed.
void ObjectEditorWindow::ShowModeAndMarks(const ObjectEditorControls& controls) {
  modeButtons_->button(static_cast<int>(controls.Mode))->setChecked(true);
  frontMarkButton_->setChecked(controls.BtnMark1);
  backMarkButton_->setChecked(controls.BtnMark2);
}

void ObjectEditorWindow::SetClock(ObjectEditor::Clock clock) { editor_.SetClock(std::move(clock)); }

// The set passed in is only read. A confirmed run returns a new ObjectSet with its Entries filled
// from the model, and a run that stores nothing returns no value.
std::optional<ObjectSet> ObjectEditorWindow::Edit(const ObjectSet* set) {
  editor_.Model.LoadEntries(set);
  if (!Run(QStringLiteral("Stores the set back into its row of the Object Sets window"))) return std::nullopt;
  ObjectSet stored;
  editor_.Model.StoreEntries(stored.Entries);
  return stored;
}

std::optional<ObjectSet> ObjectEditorWindow::Compose() {
  // Unlike Edit, nothing is loaded first: Run starts from the entries the model holds at this
  // moment.
  if (!Run(QStringLiteral("Stores the set as a new set of the Object Sets window, after its current set")))
    return std::nullopt;
  ObjectSet stored;
  editor_.Model.StoreEntries(stored.Entries);
  return stored;
}

void ObjectEditorWindow::ClearPieces() {
  // An empty canvas has nothing to lose, so no question is asked.
  if (!editor_.Model.EditEntries.empty() &&
      !prompter_.AskYesNo(QStringLiteral("Remove every piece from the canvas?")))
    return;
  editor_.Model.ClearEntries();
  canvas_->Repaint();
}

void ObjectEditorWindow::reject() {
  // Compares contents, not actions: if a piece is placed and removed again so that the entries
  // equal the opening ones, leaving asks nothing. Changes to the controls alone do not count
  // either.
  const bool changed = editor_.Model.EditEntries != openedWith_;
  if (!exiting_ && changed &&
      !prompter_.AskYesNo(QStringLiteral("The pieces placed since the editor opened are not stored. Leave anyway?")))
    return;
  // Reset so that a later Esc asks again.
  exiting_ = false;
  QDialog::reject();
}

bool ObjectEditorWindow::Run(const QString& storesTo) {
  doneButton_->setToolTip(storesTo);
  // The state that reject compares with, so it must be taken before the user can place anything.
  openedWith_ = editor_.Model.EditEntries;
  exiting_ = false;
  // BeginRun gets a snapshot, not the widgets, so its result has to be shown afterwards with
  // ShowControls.
  ObjectEditorControls controls = ReadControls();
  editor_.BeginRun(controls);
  ShowControls(controls);
  canvas_->Repaint();
  // Adds the flag to the present state instead of replacing it.
  setWindowState(windowState() | Qt::WindowMaximized);
  // Blocks in its own event loop until done is called; presses, keys and paints are all handled
  // inside this call.
  const bool ok = exec() == QDialog::Accepted;
  // EndRun is called after a cancel as well, with the controls as they stand at closing. Its
  // answer, not the button alone, decides whether the callers store the set.
  return editor_.EndRun(ok, ReadControls());
}

void ObjectEditorWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Done at every showing, because the library may hold a different number of images than last
  // time.
  ShowLibraryAndTiles();
  // The editor's keys work whichever control has the focus: they are seen before any control,
  // so that F4 in the library list toggles "MBK" instead of opening the list.
  QCoreApplication::instance()->installEventFilter(this);
}

void ObjectEditorWindow::hideEvent(QHideEvent* event) {
  // Pairs with showEvent: the filter sees the events of the whole application, so it stays
  // installed only while the window is visible.
  QCoreApplication::instance()->removeEventFilter(this);
  QDialog::hideEvent(event);
}

bool ObjectEditorWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Qt also sends a key press to the window object that is not a widget. The cast gives null
    // there, so one press is not handled twice.
    const auto* target = qobject_cast<QWidget*>(watched);
    // Only keys going to widgets of this very window are taken. A question box or a list that pops
    // up is a window of its own and keeps its keys. Returning true stops the key before the
    // control gets it.
    if (target != nullptr && target->window() == this && HandleKey(*static_cast<QKeyEvent*>(event))) return true;
  }
  return QDialog::eventFilter(watched, event);
}

int ObjectEditorWindow::LibraryImageCount() const {
  return session_.Workspace().Libraries().Library(editor_.Model.SelectedLibraryId()).ImageCount();
}

void ObjectEditorWindow::ShowLibraryAndTiles() {
  strip_->SetColumns(ObjectEditorModel::StripColumnCount(LibraryImageCount()), StripColWidth);
  PlaceTilePalette();
}

void ObjectEditorWindow::PlaceTilePalette() {
  if (tiles_ == nullptr) return;
  // The owner is asked to let go only when the palette is still elsewhere, so repeated calls
  // merely move it back into place.
  if (tiles_->parentWidget() != this) {
    if (takeOutTiles_) takeOutTiles_();
    tiles_->setParent(this);
  }
  // At (80, 30) the palette clears the 74 pixels of the left panel and the 25 of the top bar.
  tiles_->move(TilePalettePlace);
  // setParent hides a widget, so it has to be shown again.
  tiles_->show();
  tiles_->raise();
}

void ObjectEditorWindow::GiveBackTilePalette() {
  // Nothing to return when no palette is attached or this window does not hold it.
  if (tiles_ == nullptr || tiles_->parentWidget() != this) return;
  tiles_->hide();
  if (giveBackTiles_) giveBackTiles_();
}

// Both accept and reject end here, so the palette is returned whichever way the window closes.
void ObjectEditorWindow::done(int result) {
  GiveBackTilePalette();
  QDialog::done(result);
}

bool ObjectEditorWindow::HandleKey(QKeyEvent& event) {
  ObjectEditorControls controls = ReadControls();
  // The key changes only the local snapshot. Nothing reaches the widgets until ShowModeAndMarks,
  // and an unhandled key goes on to the focused control.
  switch (ObjectEditor::FormKeyDown(EditorKeyOf(event.key()), controls)) {
    case EditorKeyResult::NotHandled:
      return false;
    case EditorKeyResult::ControlsChanged:
      ShowModeAndMarks(controls);
      break;
    case EditorKeyResult::RepaintCanvas:
      canvas_->Repaint();
      break;
  }
  event.accept();
  return true;
}

void ObjectEditorWindow::PressOnCanvas(int x, int y, bool ctrl) {
  const EditorPress press = editor_.PboxMouseDown(ReadControls(), canvas_->Geometry(), x, y, ctrl,
                                                  tiles_ != nullptr ? tiles_->SelectedTile() : -1, LibraryImageCount());
  // The editor has already applied the press to its state; what is left is to redraw as little as
  // the effect allows.
  switch (press.What) {
    case EditorPress::Effect::Ignored:
      return;
    case EditorPress::Effect::NoRedraw:
      canvas_->update();  // the cursor went
      return;
    case EditorPress::Effect::DrawCell:
      // Draws over the backing image without clearing it, so the rest of the picture stays as it
      // was.
      canvas_->DrawEntryCell(press.Cell);
      return;
    case EditorPress::Effect::RepaintCanvas:
      canvas_->Repaint();
      return;
    case EditorPress::Effect::Beep:
      session_.Tools().Beep();
      canvas_->update();
      return;
  }
}

void ObjectEditorWindow::MoveOnCanvas(int x, int y) {
  cellLabel_->setText(QString::fromStdString(editor_.PboxMouseMove(canvas_->Geometry(), x, y)));
  // Moves the cursor frame, which is drawn at each paint, without rendering the set again.
  canvas_->update();
}

void ObjectEditorWindow::DrawStripCell(QPainter& painter, const QRect& cell, int column) {
  const int imageCount = LibraryImageCount();
  stripPainter_.PaintThrough(painter, cell, strip_->palette().color(QPalette::Base), session_.Workspace().Libraries(),
                             [&](tarnwick::Canvas& canvas) {
                               // The qualified name picks the free function, which draws one
                               // library image, rather than this method.
                               tarnwick::DrawStripCell(editor_.Model, canvas, column, imageCount, 0, 0);
                             });
  // With line numbers off only the selected column gets past here: if column 5 is selected, cell 5
  // gets its number and cell 6 does not.
  if (!lineNumbersBox_->isChecked() && column != strip_->Col()) return;
  const QString number = QString::number(column);
  indexLabel_->setText(number);
  const int width = QFontMetrics(strip_->font()).horizontalAdvance(number);
  painter.setPen(strip_->palette().color(QPalette::Text));
  // drawText takes the baseline, so the ascent is added to the wanted top edge. With a cell bottom
  // of 119 and an ascent of 12 the text's top is at 103 and its baseline at 115.
  painter.drawText(StripNumberLeft(cell.left(), width), cell.bottom() - 16 + QFontMetrics(strip_->font()).ascent(),
                   number);
}

}  // namespace tarnwick
