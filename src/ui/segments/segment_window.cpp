/*
 * Lays out the plan window and turns its buttons into calls on the session's plan or on the
 * segment commands. The plan answers through signals: one refills the grid of names, the other
 * scrolls it to the window being edited. The grid's scroll position is also an input, since its
 * visible top-left cell is the segment where editing starts, both for the button here and for the
 * arrows, which read it through the attached grid interface. The text boxes are passed on as
 * typed, and the plan's results are reported through the commands.
 */
#include "ui/segments/segment_window.h"

#include <algorithm>
#include <filesystem>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "core/segments/segment_plan.h"
#include "ui/models/editor_session.h"
#include "ui/common/file_paths.h"
#include "ui/common/labelled_field.h"
#include "ui/common/language.h"
#include "ui/common/prompter.h"
#include "ui/common/window_setup.h"
#include "ui/segments/segment_commands.h"

namespace tarnwick {

namespace {

// Three cells take 360 by 120 pixels of the grid's 383 by 145, which leaves 23 and 25 for the
// frame and the scroll bars.
constexpr int GridCellWidth = 120;
constexpr int GridCellHeight = 40;

// The result is UTF-8, so an identifier outside ASCII keeps its characters.
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

}  // namespace

SegmentWindow::SegmentWindow(EditorSession& session, SegmentCommands& commands, Prompter& prompter,
                             QWidget* parent)
    : QWidget(parent, Qt::Tool),
      session_(session),
      commands_(commands),
      prompter_(prompter) {
  setObjectName(QStringLiteral("TFrmSegment"));
  SetUpWindow(*this, QString(), QSize(418, 372), WindowBorder::Dialog);
  KeepCaptionTranslated(this, QT_TRANSLATE_NOOP("Tarnwick", "Map方案设置"));

  identEdit_ = AddLabelledField(this, QT_TRANSLATE_NOOP("Tarnwick", "识别号"), {24, 11, 50, 16}, "Label1", "EdIdent", {80, 8, 105, 23});
  columnsEdit_ = AddLabelledField(this, QT_TRANSLATE_NOOP("Tarnwick", "列数目"), {24, 43, 50, 16}, "Label2", "EdCol", {80, 40, 105, 23});
  rowsEdit_ = AddLabelledField(this, QT_TRANSLATE_NOOP("Tarnwick", "行数目"), {224, 43, 50, 16}, "Label3", "EdRow", {280, 40, 105, 23});
  // The starting texts agree with the 3 by 3 table made below.
  identEdit_->setText(QStringLiteral("A"));
  columnsEdit_->setText(QStringLiteral("3"));
  rowsEdit_->setText(QStringLiteral("3"));

  segmentGrid_ = new QTableWidget(3, 3, this);
  segmentGrid_->setObjectName(QStringLiteral("SegGrid"));
  segmentGrid_->setAccessibleName(QStringLiteral("Segments of the plan"));
  segmentGrid_->setGeometry(13, 76, 383, 145);
  segmentGrid_->horizontalHeader()->hide();
  segmentGrid_->verticalHeader()->hide();
  segmentGrid_->horizontalHeader()->setDefaultSectionSize(GridCellWidth);
  segmentGrid_->verticalHeader()->setDefaultSectionSize(GridCellHeight);
  segmentGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab goes on to the buttons; the arrow keys go from name to name.
  segmentGrid_->setTabKeyNavigation(false);
  // Whole cells a step, so the scroll position names the visible top-left segment.
  segmentGrid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  segmentGrid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);

  // The buttons are made in this order, which is also the order in which Tab visits them.
  const struct {
    const char* caption;
    const char* name;
    QRect geometry;
    void (SegmentWindow::*handler)();
  } buttons[] = {
      {QT_TRANSLATE_NOOP("Tarnwick", "新建"), "BtnNew", {24, 232, 75, 25}, &SegmentWindow::NewPlan},
      {QT_TRANSLATE_NOOP("Tarnwick", "打开"), "BtnOpen", {208, 232, 75, 25}, &SegmentWindow::OpenPlan},
      {QT_TRANSLATE_NOOP("Tarnwick", "保存"), "BtnSave", {308, 232, 75, 25}, &SegmentWindow::SavePlan},
      {QT_TRANSLATE_NOOP("Tarnwick", "进行编辑"), "BtnEdit", {16, 296, 80, 25}, &SegmentWindow::EditSegments},
      {QT_TRANSLATE_NOOP("Tarnwick", "保存编辑方案"), "BtnSaveSegs", {104, 296, 120, 25}, &SegmentWindow::SaveSegments},
      {QT_TRANSLATE_NOOP("Tarnwick", "取消数据编辑"), "BtnCancel", {240, 296, 120, 25}, &SegmentWindow::CancelEditing},
  };
  for (const auto& entry : buttons) {
    auto* button = new QPushButton(this);
    KeepCaptionTranslated(button, entry.caption);
    button->setObjectName(QString::fromLatin1(entry.name));
    button->setGeometry(entry.geometry);
    connect(button, &QPushButton::clicked, this, entry.handler);
  }

  connect(&session_.Map(), &DocumentModel::segmentPlanChanged, this, &SegmentWindow::ShowPlan);
  connect(&session_.Map(), &DocumentModel::segmentWindowChanged, this, &SegmentWindow::ScrollToWindow);
  // From here on the commands may ask this window for its position or close it, so the grid must
  // already exist.
  commands_.AttachGrid(this);
}

// The commands hold a plain pointer to this window, so it is cleared before the window goes. They
// must therefore outlive it.
SegmentWindow::~SegmentWindow() { commands_.AttachGrid(nullptr); }

// With scrolling by whole items the bar's value is a column number: two columns to the right gives
// 2, not 240 pixels.
std::int32_t SegmentWindow::LeftColumn() const { return segmentGrid_->horizontalScrollBar()->value(); }

std::int32_t SegmentWindow::TopRow() const { return segmentGrid_->verticalScrollBar()->value(); }

void SegmentWindow::NewPlan() {
  // The column and row counts go over as text, so judging whether they are numbers is left to the
  // plan, and a refusal comes back in the result.
  const Result made = session_.Map().Segments().NewPlan(Text(identEdit_), Text(columnsEdit_), Text(rowsEdit_));
  commands_.Report(made);
}

void SegmentWindow::OpenPlan() {
  const QStringList files = prompter_.ChooseOpenFiles(FileKind::Plan);
  // An empty list means that no file was chosen. If there are several, the first is opened.
  if (!files.isEmpty()) OpenPlanFile(files.constFirst());
}

void SegmentWindow::OpenPlanFile(const QString& file) {
  const Result opened = session_.Map().Segments().OpenPlan(PathOf(file));
  commands_.Report(opened);
  // After a failure the boxes keep what was typed.
  if (!opened) return;
  // The boxes show the plan file; after "新建" they stay as typed.
  const SegmentPlan& plan = session_.Map().Segments();
  identEdit_->setText(QString::fromStdString(plan.Ident()));
  columnsEdit_->setText(QString::number(plan.Columns()));
  rowsEdit_->setText(QString::number(plan.Rows()));
}

void SegmentWindow::SavePlan() {
  const QString file = prompter_.ChooseSaveFile(FileKind::Plan);
  if (file.isEmpty()) return;
  // The boxes' present texts go along with the path, so changes typed since the plan was made or
  // opened are handed over too.
  const Result saved = session_.Map().Segments().SavePlan(PathOf(file), Text(identEdit_), Text(columnsEdit_), Text(rowsEdit_));
  commands_.Report(saved);
}

void SegmentWindow::EditSegments() {
  // The window stays open when EditWindow returns false, for example when the user cancels the
  // save question.
  if (commands_.EditWindow(LeftColumn(), TopRow())) close();
}

void SegmentWindow::SaveSegments() { commands_.SaveSegments(); }

void SegmentWindow::CancelEditing() {
  commands_.CancelEditing();
  close();
}

void SegmentWindow::ShowPlan() {
  const SegmentPlan& plan = session_.Map().Segments();
  // The grid keeps at least one cell, and its scroll position as far as the new size allows.
  const int columns = std::max(1, plan.Columns());
  const int rows = std::max(1, plan.Rows());
  segmentGrid_->clearContents();
  segmentGrid_->setColumnCount(columns);
  segmentGrid_->setRowCount(rows);
  // The loops run over the plan's own counts, not the raised ones: a plan with no columns leaves
  // one blank cell and asks for no name. The table takes row then column, the plan column then
  // row, and the table owns the items.
  for (int c = 0; c < plan.Columns(); ++c)
    for (int r = 0; r < plan.Rows(); ++r)
      segmentGrid_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(plan.SegmentNameAt(c, r))));
}

void SegmentWindow::ScrollToWindow() {
  const SegmentPlan& plan = session_.Map().Segments();
  // A scroll bar limits the value to its range, so the grid must already have the plan's size for
  // this position to be reached.
  segmentGrid_->horizontalScrollBar()->setValue(plan.LeftColumn());
  segmentGrid_->verticalScrollBar()->setValue(plan.TopRow());
}

}  // namespace tarnwick
