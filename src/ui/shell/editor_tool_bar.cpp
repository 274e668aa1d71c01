/*
 * Builds a strip of buttons and lays them out in rows to suit its width. Every button goes through
 * AddButton, which records its design rectangle in placed_; each resize works the positions out
 * again from those records, so shifts never add up. Tool clicks travel as button-group ids to the
 * session's ToolController, and its toolModeChanged signal comes back to press the matching
 * button. Zoom clicks go straight to the ViewModel, while the segment arrows are only passed on as
 * the bar's own signals.
 */
#include "ui/shell/editor_tool_bar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QToolButton>

#include "ui/models/editor_session.h"

namespace tarnwick {

namespace {

// Also the distance between rows: LayOutButtons sets row n down by n * 37 pixels, so no design
// rectangle may reach below y = 37.
constexpr int BarHeight = 37;
// Room kept left of the first button of a row, and right of its last.
constexpr int RowMargin = 8;
// The groups that move on to a row of their own when the bar is too narrow for them.
constexpr int FirstTools = 0;
constexpr int LastTools = 1;
// Select sits between the zoom buttons and the arrows, and moves with them.
constexpr int ZoomAndArrows = 2;
// Bounds the loop in LayOutButtons. A group numbered 3 or more would stay at its design rectangle,
// whatever the width, until this is raised.
constexpr int GroupCount = 3;

struct ToolButtonEntry {
  const char* caption;
  const char* name;
  QRect geometry;
  ToolMode mode;
  int group;
  const char* tip;
};

constexpr ToolButtonEntry ToolButtonTable[] = {
    {"Auto", "SpeedButton1", {8, 4, 80, 31}, ToolMode::Auto, FirstTools, "Auto: tiles join their neighbours; Ctrl+drag paints big tiles"},
    {"Normal", "SpeedButton2", {89, 4, 80, 31}, ToolMode::Normal, FirstTools, "Normal: places what the drawing mode chooses; Ctrl or Alt+drag paints"},
    {"Fill", "SpeedButton3", {169, 4, 80, 31}, ToolMode::Fill, FirstTools, "Fill: fills a connected area with the chosen big-tile set"},
    {"Fill Attribute", "SpeedButton6", {251, 4, 80, 31}, ToolMode::FillAttribute, LastTools, "Fill Attribute: marks a connected area (left: back mark, right: front mark)"},
    {"Attribute", "SpeedButton4", {333, 3, 80, 31}, ToolMode::Attribute, LastTools, "Attribute: sets or clears the marks of the cells the mouse moves over"},
    {"Eraser", "SpeedButton5", {415, 3, 80, 31}, ToolMode::Eraser, LastTools, "Eraser: clears objects, animation and doors (Alt: small tiles)"},
    {QT_TRANSLATE_NOOP("Tarnwick", "Select"), "SpeedButtonSelect", {624, 3, 44, 31}, ToolMode::Select, ZoomAndArrows,
     "Select (S): drag over cells (Shift adds, Ctrl takes out); drag inside the selection to move what it holds"},
};

}  // namespace

EditorToolBar::EditorToolBar(EditorSession& session, QWidget* parent)
    : QWidget(parent), toolButtons_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("Panel1"));
  setFixedHeight(BarHeight);

  toolButtons_->setExclusive(true);
  for (const ToolButtonEntry& tool : ToolButtonTable) {
    QToolButton* button = AddButton(tool.caption, tool.name, tool.geometry, tool.group);
    button->setCheckable(true);
    button->setToolTip(QString::fromLatin1(tool.tip));
    // The id is the ToolMode value itself, which lets the click handler and ToolButton convert
    // with a plain cast.
    toolButtons_->addButton(button, static_cast<int>(tool.mode));
  }
  ToolButton(ToolMode::Normal)->setChecked(true);
  connect(toolButtons_, &QButtonGroup::idClicked, this,
          [&session](int id) { session.Tools().SetToolMode(static_cast<ToolMode>(id)); });
  // setChecked does not emit idClicked, so following the session here cannot send the mode back to
  // it. A mode without a button gives null and leaves the pressed button as it is.
  connect(&session.Tools(), &ToolController::toolModeChanged, this, [this](ToolMode mode) {
    if (QToolButton* button = ToolButton(mode); !button->isChecked()) button->setChecked(true);
  });

  // The names are crossed on purpose: the button named ZoomIn reads "Zoom Out" and does that.
  QToolButton* zoomOutButton = AddButton("Zoom Out", "ZoomIn", {501, 3, 61, 31}, ZoomAndArrows);
  QToolButton* zoomInButton = AddButton("Zoom In", "ZoomOut", {562, 3, 61, 31}, ZoomAndArrows);
  zoomOutButton->setToolTip(QStringLiteral("Zoom out: show the map smaller (Ctrl+-, Ctrl+wheel)"));
  zoomInButton->setToolTip(QStringLiteral("Zoom in: show the map larger (Ctrl++, Ctrl+wheel)"));
  connect(zoomOutButton, &QToolButton::clicked, &session.View(), &ViewModel::ZoomOut);
  connect(zoomInButton, &QToolButton::clicked, &session.View(), &ViewModel::ZoomIn);

  const struct {
    const char* caption;
    const char* name;
    QRect geometry;
    void (EditorToolBar::*clicked)();
    const char* tip;
    const char* does;
  } segmentArrows[] = {
      {"<", "BtnLeftSeg", {669, 3, 19, 31}, &EditorToolBar::segmentLeftClicked,
       "Move the segment window one segment left", "Segment window left"},
      {"/\\", "BtnUpSeg", {689, 0, 25, 15}, &EditorToolBar::segmentUpClicked, "Move the segment window one segment up",
       "Segment window up"},
      {"\\/", "BtnDownSeg", {689, 16, 25, 21}, &EditorToolBar::segmentDownClicked,
       "Move the segment window one segment down", "Segment window down"},
      {">", "BtnRightSeg", {715, 3, 19, 31}, &EditorToolBar::segmentRightClicked,
       "Move the segment window one segment right", "Segment window right"},
  };
  for (const auto& arrow : segmentArrows) {
    QToolButton* button = AddButton(arrow.caption, arrow.name, arrow.geometry, ZoomAndArrows);
    button->setToolTip(QString::fromLatin1(arrow.tip));
    // The caption is an arrow: a screen reader says what it does.
    button->setAccessibleName(QString::fromLatin1(arrow.does));
    // Signal to signal: the bar moves nothing itself.
    connect(button, &QToolButton::clicked, this, arrow.clicked);
  }
}

QToolButton* EditorToolBar::ToolButton(ToolMode mode) const {
  return static_cast<QToolButton*>(toolButtons_->button(static_cast<int>(mode)));
}

void EditorToolBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutButtons(width());
}

// Widths worked through: the last button ends at x = 734, so 742 pixels hold one row. At 741 the
// third group drops to row 1 with shift 8 - 501 = -493. At 502 the second group needs 495 + 8 =
// 503 and drops with shift -243; the third then needs 734 - 243 + 8 = 499 and stays beside it.
// Below 499 there are three rows.
void EditorToolBar::LayOutButtons(int width) {
  int row = 0;
  int shift = 0;
  for (int group = 0; group < GroupCount; ++group) {
    QRect extent;
    for (const Placed& placed : placed_)
      if (placed.group == group) extent = extent.united(placed.designed);
    // Each group keeps its place beside the one before while it fits, else starts a row.
    if (group != FirstTools && extent.right() + 1 + shift + RowMargin > width) {
      ++row;
      shift = RowMargin - extent.left();
    }
    for (const Placed& placed : placed_)
      if (placed.group == group) placed.button->setGeometry(placed.designed.translated(shift, row * BarHeight));
  }
  // This may cause another resize, but the rows depend on the width alone, so the second pass
  // finds the same height and it ends there.
  setFixedHeight((row + 1) * BarHeight);
}

QToolButton* EditorToolBar::AddButton(const char* caption, const char* name, const QRect& geometry, int group) {
  auto* button = new QToolButton(this);
  // Keeps the unshifted rectangle; the setGeometry below is only the position until the first
  // layout.
  placed_.push_back({button, geometry, group});
  button->setObjectName(QString::fromLatin1(name));
  button->setText(QString::fromLatin1(caption));
  button->setGeometry(geometry);
  button->setAutoRaise(false);
  // Reached by Tab; a click leaves the focus on the map, where Space pans.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

}  // namespace tarnwick
