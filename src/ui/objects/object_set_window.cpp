/*
 * Shows the object sets in a one-column grid, with a blank row after the last set, and turns
 * clicks and keys into changes of the list. A change is not drawn where it is made: the list
 * announces it, and ShowList then fits the rows, renews the spoken description and repaints. The
 * chosen row is held by the grid alone, so the methods ask it for the row each time, and the
 * session's tools must be told whenever that row changes.
 */
#include "ui/objects/object_set_window.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

#include "core/objects/set_grid.h"
#include "ui/models/editor_session.h"
#include "ui/objects/object_set_commands.h"
#include "ui/palettes/palette_grid.h"
#include "ui/common/window_setup.h"
#include "ui/common/text_surface_canvas.h"

namespace tarnwick {

namespace {

SetGridKey KeyOf(const QKeyEvent& event) {
  // As the map's own keys: Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z.
  const Qt::KeyboardModifiers held = event.modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  // The held modifiers must match exactly, so Ctrl+Alt+Z is no undo and a plain Z falls through to
  // Other. The mask above drops the remaining modifiers, such as the keypad flag, before the
  // comparison.
  if (held == Qt::ControlModifier && event.key() == Qt::Key_Z) return SetGridKey::Undo;
  if ((held == Qt::ControlModifier && event.key() == Qt::Key_Y) ||
      (held == (Qt::ControlModifier | Qt::ShiftModifier) && event.key() == Qt::Key_Z))
    return SetGridKey::Redo;
  // These keys are matched whatever is held with them; HeldOf passes Shift, Ctrl and Alt on
  // separately.
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return SetGridKey::Enter;
    case Qt::Key_Insert: return SetGridKey::Insert;
    case Qt::Key_Delete: return SetGridKey::Delete;
    case Qt::Key_F5: return SetGridKey::F5;
    default: return SetGridKey::Other;
  }
}

// A screen reader reads this many sets of the list and counts the rest.
constexpr int ListedSets = 100;

ShiftState HeldOf(const QKeyEvent& event) {
  ShiftState held;
  held.Shift = event.modifiers().testFlag(Qt::ShiftModifier);
  held.Ctrl = event.modifiers().testFlag(Qt::ControlModifier);
  held.Alt = event.modifiers().testFlag(Qt::AltModifier);
  return held;
}

// What a screen reader hears of the set grid: the row chosen, then the sets one by one with
// their pieces, the first hundred of them.
QString ChosenRowWords(const ObjectSetList& list, int row) {
  // Rows count from 0 and spoken numbers from 1. With 5 sets, row 4 is "Set 5 of 5", and row 5 is
  // the blank row.
  return row < list.Count() ? QStringLiteral("Set %1 of %2 chosen.").arg(row + 1).arg(list.Count())
                            : QStringLiteral("The blank row for a new set chosen; %1 sets.").arg(list.Count());
}

// Returns an empty string for an empty list, which DescribeList tests for.
QString ListWords(const ObjectSetList& list) {
  QStringList parts;
  const int listed = std::min(list.Count(), ListedSets);
  for (int slot = 0; slot < listed; ++slot) {
    const std::optional<PackedEntries> entries = list.Store().Entries(static_cast<std::size_t>(slot));
    parts << (entries ? QStringLiteral("Set %1: %2 pieces.").arg(slot + 1).arg(entries->size())
                      : QStringLiteral("Set %1: an empty slot.").arg(slot + 1));
  }
  // With 130 sets the first 100 are described and this adds "And 30 sets more."
  if (list.Count() > listed) parts << QStringLiteral("And %1 sets more.").arg(list.Count() - listed);
  return parts.join(QLatin1Char(' '));
}

}  // namespace

ObjectSetWindow::ObjectSetWindow(EditorSession& session, ObjectSetCommands& commands, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      session_(session),
      commands_(commands),
      setGrid_(new PaletteGrid(1, 1, this, QSize(SetGridColWidth, SetGridRowHeight))) {
  setObjectName(QStringLiteral("TFrmObjSet"));
  SetUpWindow(*this, QStringLiteral("Object Sets"), QSize(159, 455), WindowBorder::Dialog);

  const struct {
    const char* caption;
    const char* name;
    QRect geometry;
  } buttons[] = {{"&Save", "BtnSave", {8, 8, 71, 25}}, {"&Load", "BtnLoad", {80, 8, 71, 25}}};
  for (const auto& entry : buttons) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(entry.name));
    button->setText(QString::fromLatin1(entry.caption));
    button->setGeometry(entry.geometry);
    // Reached by Tab; a click leaves the focus in the grid, where the keys edit the list.
    button->setFocusPolicy(Qt::TabFocus);
  }
  // The buttons are found again by object name, so these strings must match the names in the table
  // above.
  connect(findChild<QToolButton*>(QStringLiteral("BtnSave")), &QToolButton::clicked, this,
          [this] { (void)commands_.Save(); });
  connect(findChild<QToolButton*>(QStringLiteral("BtnLoad")), &QToolButton::clicked, this, [this] { commands_.Load(); });

  setGrid_->setObjectName(QStringLiteral("SetGrid"));
  setGrid_->setAccessibleName(QStringLiteral("Object sets"));
  setGrid_->setGeometry(8, 42, 142, 405);
  setGrid_->setFrameShape(QFrame::NoFrame);
  StretchWithWindow(*setGrid_, Qt::Vertical);
  setGrid_->SetRowsPainter([this](QPainter& painter, int first, int last) { DrawRows(painter, first, last); });
  setGrid_->SetKeyHook([this](QKeyEvent& event) { return SetGridKeyDown(event); },
                       {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F5, Qt::Key_Z, Qt::Key_Y});
  connect(setGrid_, &PaletteGrid::CellClicked, this, &ObjectSetWindow::ChooseCurrentRow);
  connect(setGrid_, &PaletteGrid::CellDoubleClicked, this, &ObjectSetWindow::OpenInEditor);
  connect(&session_.Workspace(), &WorkspaceModel::objectSetsChanged, this, &ObjectSetWindow::ShowList);
  // Newly opened libraries change how the sets look but not the list, so a repaint is enough.
  connect(&session_.Workspace(), &WorkspaceModel::librariesOpened, this, [this] { setGrid_->viewport()->update(); });
  ShowList();
}

const ObjectSet* ObjectSetWindow::CurrentObjectSet() const {
  return session_.Workspace().ObjectSets().GetObjectSet(setGrid_->Row());
}

void ObjectSetWindow::AddAfterCurrent(ObjectSet set) {
  // The list answers with the row the set really got, which is used from here on; a negative
  // answer means nothing was inserted, and the selection stays.
  const int row = session_.Workspace().ObjectSets().InsertObjectSet(setGrid_->Row() + 1, std::move(set));
  if (row < 0) return;
  // The list was shown again as it announced the set, with the row chosen before it.
  setGrid_->SetCurrentCell(row, 0);
  // ShowList has already reported the former row to the tools and the description, so both are
  // told again.
  session_.Tools().FollowObjectSetRow(row);
  DescribeList();
}

void ObjectSetWindow::ShowList() {
  // The row count comes first, so that the row read below is the one the grid has after the list
  // grew or shrank.
  setGrid_->SetRowCount(session_.Workspace().ObjectSets().RowCount());
  // Kept until the list changes next, because building it reads the entries of up to 100 sets;
  // choosing another row only renews the sentence about that row.
  listWords_ = ListWords(session_.Workspace().ObjectSets());
  session_.Tools().FollowObjectSetRow(setGrid_->Row());
  DescribeList();
  setGrid_->viewport()->update();
}

// A row picked by the user goes to the tools as a choice, while ShowList and AddAfterCurrent only
// let them follow the row.
void ObjectSetWindow::ChooseCurrentRow() {
  session_.Tools().ChooseObjectSet(setGrid_->Row());
  DescribeList();
}

void ObjectSetWindow::DescribeList() {
  const QString row = ChosenRowWords(session_.Workspace().ObjectSets(), setGrid_->Row());
  setGrid_->setAccessibleDescription(listWords_.isEmpty() ? row : row + QLatin1Char(' ') + listWords_);
}

void ObjectSetWindow::DrawRows(QPainter& painter, int firstRow, int lastRow) {
  // One picture for all rows: a set's drawing is not cut at its cell, and the next row's
  // background and drawing go over what reaches into it.
  QWidget* viewport = setGrid_->viewport();
  const QPalette& colours = setGrid_->palette();
  const std::uint32_t window = 0xFF000000u | colours.color(QPalette::Window).rgb();
  // The surface is as large as the viewport, so cell rectangles serve as drawing positions without
  // an offset. It must have its size before the image is taken from it.
  rowsSurface_.Resize(viewport->width(), viewport->height(), window);
  QImage image = SurfaceImage(rowsSurface_);
  const ObjectSetList& list = session_.Workspace().ObjectSets();
  for (int row = firstRow; row <= lastRow; ++row) {
    const QRect cell = setGrid_->CellRect(row, 0);
    const QColor background = colours.color(row == setGrid_->Row() ? QPalette::Highlight : QPalette::Base);
    {
      // The inner block ends this painter before the canvas gets the same image, since a QImage
      // can have only one active painter at a time.
      QPainter fill(&image);
      fill.fillRect(cell, background);
    }
    TextSurfaceCanvas canvas(rowsSurface_, session_.Workspace().Libraries(), cache_, QPoint(0, 0), image, setGrid_->font(),
                             background);
    DrawObjectSetCell(list.GetObjectSet(row), cell.left(), cell.top(), canvas);
  }
  painter.drawImage(0, 0, image);
}

bool ObjectSetWindow::SetGridKeyDown(QKeyEvent& event) {
  const int count = session_.Workspace().ObjectSets().Count();
  // End is dealt with before the shared key handler: with 5 sets it goes to row 4. On an empty
  // list there is no last set, and the key goes on to that handler.
  if (event.key() == Qt::Key_End && !event.modifiers().testFlag(Qt::ControlModifier) && count > 0) {
    // The last set; the blank row after it is one Down (or Ctrl+End) further.
    setGrid_->SetCurrentCell(count - 1, 0);
    // Moving the cell from code is followed by the same step as a click, so the tools and the
    // description learn of the new row.
    ChooseCurrentRow();
    return true;
  }
  const int row = setGrid_->Row();
  // The namespace is needed because this method has the same name and would hide the free
  // function.
  switch (tarnwick::SetGridKeyDown(session_.Workspace().ObjectSets(), row, KeyOf(event), HeldOf(event))) {
    case SetGridKeyResult::NotHandled:
      return false;
    case SetGridKeyResult::Handled:
    case SetGridKeyResult::RepaintGrid:  // the list announces its own changes; the grid follows
      return true;
    case SetGridKeyResult::OpenEditor:
      OpenInEditor();
      return true;
    case SetGridKeyResult::RepaintMap:
      session_.View().RepaintMap();
      return true;
  }
  return false;
}

// Reached by a double click and by the key handler's OpenEditor result. Does nothing while no
// editor callback is set.
void ObjectSetWindow::OpenInEditor() {
  if (!setEditor_) return;
  // The row is read once, before the editor runs, so the result goes back to the row that was
  // opened.
  const int row = setGrid_->Row();
  std::optional<ObjectSet> stored = setEditor_(session_.Workspace().ObjectSets().GetObjectSet(row));
  // No value means the editor was left without storing, and the list stays untouched.
  if (!stored) return;
  session_.Workspace().ObjectSets().ReplaceObjectSet(row, std::move(*stored));
}

}  // namespace tarnwick
