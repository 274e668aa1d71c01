/*
 * Links menu items, shortcuts and the mouse to the session's region model, and shows the model's
 * state as enabled items, check marks and a status bar text. The constructor makes the overlay,
 * the items, the mouse links and the label before it connects ShowState, which uses the pointers
 * those steps fill. Commands act on the model, and its signals bring the result back to the
 * screen. Copy and Cut send cells from the model to the system clipboard, and Paste reads a piece
 * from there and lets it float at a cell chosen from the pointer or the view.
 */
#include "ui/regions/region_tool.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "core/document/map_document.h"
#include "core/tools/map_tool.h"
#include "core/util/shift_state.h"
#include "ui/common/language.h"
#include "ui/common/prompter.h"
#include "ui/models/editor_session.h"
#include "ui/regions/clipboard_piece.h"
#include "ui/regions/region_overlay.h"
#include "ui/view/map_paint.h"
#include "ui/view/map_view.h"

namespace tarnwick {

namespace {

// QT_TRANSLATE_NOOP marks a text for the translators and leaves it as it is. The lookup happens
// through Translated when the text is shown, so it comes out in the language of that moment.
constexpr const char* NothingToPaste = QT_TRANSLATE_NOOP("Tarnwick", "Nothing was pasted: the clipboard holds no copied cells.");
constexpr const char* SelectionWords = QT_TRANSLATE_NOOP("Tarnwick", "Selection %1");
constexpr const char* PastingWords = QT_TRANSLATE_NOOP("Tarnwick", "Pasting %1 x %2: click to put down, Esc to stop");

// Which keys an item answers where: the map's own keys while it has the focus (so that lists
// and fields beside it keep theirs), the others in the whole window.
enum class KeysIn { Window, Map };

// A row with a null caption is a separator, and BuildEditItems reads none of its other fields.
struct RegionItem {
  const char* caption;  // null: a separator
  const char* name;
  const char* keys;
  KeysIn where;
  void (RegionTool::*run)();
};

// The rows appear in the menu in this order. The names become object names, and BuildEditItems
// looks up "Copy1", "Cut1" and "Delete1" by them, so a name changed here must be changed there
// too.
const RegionItem EditItems[] = {
    {nullptr, nullptr, nullptr, KeysIn::Window, nullptr},
    {QT_TRANSLATE_NOOP("Tarnwick", "Cut"), "Cut1", "Ctrl+X", KeysIn::Window, &RegionTool::Cut},
    {QT_TRANSLATE_NOOP("Tarnwick", "Copy"), "Copy1", "Ctrl+C", KeysIn::Window, &RegionTool::Copy},
    {QT_TRANSLATE_NOOP("Tarnwick", "Paste"), "Paste1", "Ctrl+V", KeysIn::Window, &RegionTool::Paste},
    {QT_TRANSLATE_NOOP("Tarnwick", "Delete"), "Delete1", "Del", KeysIn::Map, &RegionTool::Delete},
};

// The layers of Edit > Paste Layers, in the order of AllCellLayers.
constexpr const char* LayerCaptions[] = {
    QT_TRANSLATE_NOOP("Tarnwick", "Tiles"),     QT_TRANSLATE_NOOP("Tarnwick", "Small Tiles"),
    QT_TRANSLATE_NOOP("Tarnwick", "Objects"),   QT_TRANSLATE_NOOP("Tarnwick", "Marks"),
    QT_TRANSLATE_NOOP("Tarnwick", "Animation"), QT_TRANSLATE_NOOP("Tarnwick", "Lights"),
    QT_TRANSLATE_NOOP("Tarnwick", "Doors"),
};
constexpr const char* LayerNames[] = {"PasteTiles1", "PasteSmallTiles1", "PasteObjects1", "PasteMarks1",
                                      "PasteAnimation1", "PasteLights1", "PasteDoors1"};
// One index reads both arrays and AllCellLayers. This check catches a missing or extra entry, but
// not two entries in the wrong order, which would make an item switch another layer than its
// caption says.
static_assert(std::size(LayerCaptions) == CellLayerCount && std::size(LayerNames) == CellLayerCount);

// The arrow keys move what is selected by a block.
struct MoveKey {
  Qt::Key key;
  const char* name;
  std::int32_t dx;
  std::int32_t dy;
};
// Left and up are negative. Each key steps by 2 along one axis and 0 along the other.
constexpr MoveKey MoveKeys[] = {{Qt::Key_Left, "MoveSelectionLeft", -2, 0},
                                {Qt::Key_Right, "MoveSelectionRight", 2, 0},
                                {Qt::Key_Up, "MoveSelectionUp", 0, -2},
                                {Qt::Key_Down, "MoveSelectionDown", 0, 2}};

// An item of `menu` before `before` (at the end when null), its caption kept in the language.
QAction* AddItem(QMenu& menu, QAction* before, const char* caption, const char* name) {
  // The menu is the action's parent and deletes it, so the returned pointer holds for as long as
  // the menu lives. BuildEditItems also depends on this parent when it searches the menu's
  // children by name.
  auto* action = new QAction(&menu);
  action->setObjectName(QString::fromLatin1(name));
  KeepTranslated(&menu, caption, [action](const QString& text) { action->setText(text); });
  menu.insertAction(before, action);
  return action;
}

// The shortcut's context is judged by the widgets the action is added to. With KeysIn::Map the key
// works while the map or a child of it has the focus, so Del typed in a text field elsewhere still
// edits that field.
QAction* AddKeys(QAction* action, const char* keys, KeysIn where, QWidget& window, QWidget& map) {
  action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
  if (where == KeysIn::Map) {
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    map.addAction(action);
  } else {
    action->setShortcutContext(Qt::WindowShortcut);
    window.addAction(action);
  }
  return action;
}

}  // namespace

RegionTool::RegionTool(EditorSession& session, const RegionToolPlaces& places, Prompter& prompter)
    : QObject(&places.window), session_(session), view_(places.view), prompter_(prompter) {
  // The overlay becomes a child of the paint area, which deletes it; this pointer does not own it.
  overlay_ = new RegionOverlay(session.Regions(), session.View().State(), session.Workspace().Libraries(),
                               view_.Paint());

  BuildEditItems(places.edit, places.after, places.window, view_);
  BuildToolItem(places.tools, places.window);
  BuildMapKeys(view_);
  FollowMouse();

  size_ = new QLabel(&places.status);
  size_->setObjectName(QStringLiteral("StatusSelection"));
  places.status.addPermanentWidget(size_);

  const RegionModel& regions = session.Regions();
  for (const auto signal : {&RegionModel::selectionChanged, &RegionModel::stateChanged})
    connect(&regions, signal, this, &RegionTool::ShowState);
  connect(&regions, &RegionModel::pieceChanged, this, &RegionTool::ShowState);
  // The selection's size text is worked out from the map's width and height, so a replaced map can
  // change it while the selection stays the same.
  connect(&session.Map(), &DocumentModel::mapReplaced, this, &RegionTool::ShowState);
  connect(&session.Tools(), &ToolController::toolModeChanged, this, &RegionTool::ShowState);
  // The callback ignores the bare text, because the words still need their numbers, and lets
  // ShowState write the label. ShowState uses the item pointers without null checks, so this has
  // to stay after the Build calls.
  KeepTranslated(size_, SelectionWords, [this](const QString&) { ShowState(); });
}

// Nothing is deleted here: the overlay, the label and the actions are children of the paint area,
// the status bar, the menus and the map.
RegionTool::~RegionTool() = default;

void RegionTool::BuildEditItems(QMenu& edit, QAction* after, QWidget& window, QWidget& map) {
  // After `after`: before the item that follows it.
  const QList<QAction*> items = edit.actions();
  // indexOf gives -1 when `after` is not in the menu. With five items and `after` at index 2, the
  // new ones go before index 3; with `after` last or not found, `before` is null and they go at
  // the end.
  const qsizetype at = items.indexOf(after);
  QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
  for (const RegionItem& item : EditItems) {
    if (item.caption == nullptr) {
      edit.insertSeparator(before);
      continue;
    }
    QAction* action = AddKeys(AddItem(edit, before, item.caption, item.name), item.keys, item.where, window, map);
    const auto run = item.run;
    connect(action, &QAction::triggered, this, [this, run] { (this->*run)(); });
  }
  // These lookups need the items made by the loop above. findChild gives null for an unknown name,
  // and ShowState would then dereference it.
  copy_ = edit.findChild<QAction*>(QStringLiteral("Copy1"));
  cut_ = edit.findChild<QAction*>(QStringLiteral("Cut1"));
  delete_ = edit.findChild<QAction*>(QStringLiteral("Delete1"));

  RegionModel& regions = session_.Regions();
  // Each insertion goes before the same item, so the menu shows these entries in the order of the
  // calls.
  edit.insertSeparator(before);
  QAction* all = AddKeys(AddItem(edit, before, QT_TRANSLATE_NOOP("Tarnwick", "Select All"), "SelectAll1"), "Ctrl+A",
                         KeysIn::Window, window, map);
  connect(all, &QAction::triggered, &regions, &RegionModel::SelectAll);
  selectNone_ = AddKeys(AddItem(edit, before, QT_TRANSLATE_NOOP("Tarnwick", "Select None"), "SelectNone1"),
                        "Ctrl+Shift+A", KeysIn::Window, window, map);
  connect(selectNone_, &QAction::triggered, &regions, &RegionModel::ClearSelection);

  auto* layers = new QMenu(&edit);
  layers->setObjectName(QStringLiteral("PasteLayers1"));
  KeepTranslated(layers, QT_TRANSLATE_NOOP("Tarnwick", "Paste Layers"), [layers](const QString& text) { layers->setTitle(text); });
  edit.insertMenu(before, layers);
  BuildLayerItems(*layers);
}

void RegionTool::BuildLayerItems(QMenu& layers) {
  RegionModel& regions = session_.Regions();
  for (int i = 0; i < CellLayerCount; ++i) {
    QAction* item = AddItem(layers, nullptr, LayerCaptions[i], LayerNames[i]);
    item->setCheckable(true);
    const CellLayer layer = AllCellLayers[static_cast<std::size_t>(i)];
    // The model's set is read anew at each toggle and one layer is changed in it, so the others
    // keep their state: clearing Marks while all seven are on leaves six.
    connect(item, &QAction::toggled, &regions, [&regions, layer](bool on) {
      regions.SetLayers(on ? regions.Layers().With(layer) : regions.Layers().Without(layer));
    });
    layerItems_.push_back(item);
  }
  const auto showLayers = [this, &regions] {
    for (int i = 0; i < CellLayerCount; ++i) {
      QAction* item = layerItems_[static_cast<std::size_t>(i)];
      const bool on = regions.Layers().Has(AllCellLayers[static_cast<std::size_t>(i)]);
      // Setting a differing item emits toggled, which calls SetLayers with the state the model
      // already has for that layer. Items that agree are left alone, so the two sides settle.
      if (item->isChecked() != on) item->setChecked(on);
    }
  };
  connect(&regions, &RegionModel::layersChanged, this, showLayers);
  // The first run takes the check marks from the model, and needs layerItems_ to be filled.
  showLayers();
}

void RegionTool::BuildToolItem(QMenu& tools, QWidget& window) {
  tools.addSeparator();
  // The window stands in for the map as well, since AddKeys does not use the map for
  // KeysIn::Window.
  select_ = AddKeys(AddItem(tools, nullptr, QT_TRANSLATE_NOOP("Tarnwick", "&Select"), "Select1"), "S", KeysIn::Window,
                    window, window);
  select_->setCheckable(true);
  ToolController& controller = session_.Tools();
  // QAction emits triggered when the user picks the item, not on setChecked, so the check mark set
  // by ShowState does not come back here as a mode change.
  connect(select_, &QAction::triggered, &controller, [&controller] { controller.SetToolMode(ToolMode::Select); });
}

void RegionTool::BuildMapKeys(QWidget& map) {
  RegionModel& regions = session_.Regions();
  // These actions are in no menu; adding them to the map is what makes their keys work. They are
  // kept in moves_ so that ShowState can switch them off together.
  for (const MoveKey& move : MoveKeys) {
    auto* action = new QAction(QString::fromLatin1(move.name), &map);
    action->setObjectName(QString::fromLatin1(move.name));
    action->setShortcut(QKeySequence(move.key));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    map.addAction(action);
    const std::int32_t dx = move.dx;
    const std::int32_t dy = move.dy;
    connect(action, &QAction::triggered, &regions, [&regions, dx, dy] { (void)regions.MoveBy(dx, dy); });
    moves_.push_back(action);
  }
  cancel_ = new QAction(QStringLiteral("Stop"), &map);
  cancel_->setObjectName(QStringLiteral("StopRegion"));
  cancel_->setShortcut(QKeySequence(Qt::Key_Escape));
  cancel_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  map.addAction(cancel_);
  connect(cancel_, &QAction::triggered, &regions, &RegionModel::Cancel);
}

std::optional<ToolCell> RegionTool::CellAt(QPoint at) const {
  ToolCell cell;
  // The tool dispatcher turns the position into a cell; a false answer means there is no cell to
  // work with.
  if (!session_.Tools().Dispatch().CellAt(at.x(), at.y(), cell)) return std::nullopt;
  return cell;
}

void RegionTool::FollowMouse() {
  const MapPaint& paint = view_.Paint();
  RegionModel& regions = session_.Regions();
  // The tool mode is read at each mouse event, not once when the links are made.
  const auto selecting = [this] { return session_.Tools().State().Tool == ToolMode::Select; };
  connect(&paint, &MapPaint::mousePressed, this,
          [this, &regions, selecting](MouseButton button, const ShiftState& shift, int x, int y) {
            // The position is noted whatever the tool or button, because PasteCell needs it in
            // other modes as well.
            pointer_ = QPoint(x, y);
            const std::optional<ToolCell> cell = CellAt(*pointer_);
            if (button == MouseButton::Left && selecting() && cell) regions.Press(cell->col, cell->row, shift.Shift, shift.Ctrl);
          });
  connect(&paint, &MapPaint::mouseMoved, this, [this, &regions, selecting](const ShiftState& shift, int x, int y) {
    pointer_ = QPoint(x, y);
    // Dragged left of or above the map, the drag stays at its last cell.
    const std::optional<ToolCell> cell = CellAt(*pointer_);
    if (!cell || !selecting()) return;
    // With the left button held a move extends the drag; without it the model just learns which
    // cell the pointer is over.
    if (shift.Left) {
      regions.DragTo(cell->col, cell->row);
    } else {
      regions.PointerAt(cell->col, cell->row);
    }
  });
  connect(&paint, &MapPaint::mouseReleased, this, [&regions](MouseButton button, const ShiftState&, int, int) {
    // The release is passed on without asking for the tool or a cell, so a drag also ends when the
    // button comes up outside the map or after a change of tool.
    if (button == MouseButton::Left) regions.Release();
  });
}

ToolCell RegionTool::PasteCell() const {
  const QRect visible = view_.Paint().VisibleRect();
  // The noted position may be old, or missing if the mouse has not been over the map yet. It
  // counts only while it lies in the visible part and has a cell.
  if (pointer_ && visible.contains(*pointer_))
    if (const std::optional<ToolCell> cell = CellAt(*pointer_)) return *cell;
  return CellAt(visible.topLeft()).value_or(ToolCell{});
}

void RegionTool::Copy() { PutOnClipboard(*QGuiApplication::clipboard(), session_.Regions().Copy()); }

void RegionTool::Cut() {
  // The clip starts empty, and PutOnClipboard ignores an empty one, so a cut that yields no cells
  // leaves the clipboard's earlier contents in place.
  CellClip clip;
  (void)session_.Regions().Cut(clip);
  PutOnClipboard(*QGuiApplication::clipboard(), std::move(clip));
}

void RegionTool::Paste() {
  CellClip piece;
  const Result read = ReadClipboardPiece(QGuiApplication::clipboard()->mimeData(), piece);
  // A refused piece ends here with its reason shown, before the model is touched.
  if (!read) {
    prompter_.Warning(Reasoned(Translated(NothingToPaste), read.Reason()));
    return;
  }
  const ToolCell at = PasteCell();
  session_.Regions().StartPaste(std::move(piece), at.col, at.row);
}

void RegionTool::Delete() { (void)session_.Regions().Delete(); }

// Works everything out from the model and the tool mode, keeping nothing from the last call, so
// any signal may lead here in any order.
void RegionTool::ShowState() {
  const RegionModel& regions = session_.Regions();
  const MapDocument& doc = session_.Map().Document();
  const bool selects = regions.SelectsCells();
  const bool selecting = session_.Tools().State().Tool == ToolMode::Select;
  copy_->setEnabled(selects);
  cut_->setEnabled(selects);
  delete_->setEnabled(selects);
  selectNone_->setEnabled(!regions.Selection().Empty());
  // The arrows need the Select tool, selected cells and no floating piece. Copy, Cut and Delete do
  // without the first and last of these.
  for (QAction* move : moves_) move->setEnabled(selecting && selects && !regions.Floating());
  // While this is disabled its shortcut does not fire, so Esc is taken only when there is a piece,
  // a drag or a selection to end.
  cancel_->setEnabled(regions.Floating() || regions.Dragging() || !regions.Selection().Empty());
  if (select_->isChecked() != selecting) select_->setChecked(selecting);
  // A paste takes the label over and returns early, so the items must be updated above this point.
  // A piece 12 wide and 8 high reads "Pasting 12 x 8", followed by the hint.
  if (regions.Pasting()) {
    size_->setText(Translated(PastingWords).arg(regions.FloatingPiece().Width()).arg(regions.FloatingPiece().Height()));
    return;
  }
  const std::string size = regions.Selection().SizeText(doc.MapWidth(), doc.MapHeight());
  // An empty size clears the label instead of leaving the word without a number.
  size_->setText(size.empty() ? QString() : Translated(SelectionWords).arg(QString::fromStdString(size)));
}

}  // namespace tarnwick
