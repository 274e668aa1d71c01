/*
 * Lays out the tool, zoom and segment buttons at fixed places and ties them to the session. The
 * tool mode travels both ways: a click sends the button's id to the session as a mode, and the
 * session's toolModeChanged checks the matching button. Zoom clicks go straight to the session,
 * while the segment arrows only raise the bar's own signals for others to act on.
 */
#include "ui/app/editor_tool_bar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QToolButton>

#include "ui/app/editor_session.h"

namespace tarnwick {

namespace {

constexpr int BarHeight = 37;

struct ToolButtonEntry {
  const char* caption;
  const char* name;
  QRect geometry;
  ToolMode mode;
};

constexpr ToolButtonEntry ToolButtonTable[] = {
    {"Auto", "SpeedButton1", {8, 4, 80, 31}, ToolMode::Auto},
    {"Normal", "SpeedButton2", {89, 4, 80, 31}, ToolMode::Normal},
    {"Fill", "SpeedButton3", {169, 4, 80, 31}, ToolMode::Fill},
    {"Fill Attribute", "SpeedButton6", {251, 4, 80, 31}, ToolMode::FillAttribute},
    {"Attribute", "SpeedButton4", {333, 3, 80, 31}, ToolMode::Attribute},
    {"Eraser", "SpeedButton5", {415, 3, 80, 31}, ToolMode::Eraser},
};

}  // namespace

EditorToolBar::EditorToolBar(EditorSession& session, QWidget* parent)
    : QWidget(parent), toolButtons_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("Panel1"));
  setFixedHeight(BarHeight);

  toolButtons_->setExclusive(true);
  for (const ToolButtonEntry& tool : ToolButtonTable) {
    QToolButton* button = AddButton(tool.caption, tool.name, tool.geometry);
    button->setCheckable(true);
    // The mode serves as the button's id, so idClicked and ToolButton can turn one into the other
    // without a second table.
    toolButtons_->addButton(button, static_cast<int>(tool.mode));
  }
  // The session is not told of this: the connections come later, and idClicked answers clicks, not
  // setChecked.
  ToolButton(ToolMode::Normal)->setChecked(true);
  connect(toolButtons_, &QButtonGroup::idClicked, &session,
          [&session](int id) { session.SetToolMode(static_cast<ToolMode>(id)); });
  // Checking a button from code does not raise idClicked, so no loop back to the session arises. A
  // new mode needs an entry in the table, as the button found here is used directly.
  connect(&session, &EditorSession::toolModeChanged, this, [this](ToolMode mode) {
    if (QToolButton* button = ToolButton(mode); !button->isChecked()) button->setChecked(true);
  });

  // The names are crossed on purpose: the button named ZoomIn reads "Zoom Out" and does that.
  QToolButton* zoomOutButton = AddButton("Zoom Out", "ZoomIn", {501, 3, 61, 31});
  QToolButton* zoomInButton = AddButton("Zoom In", "ZoomOut", {562, 3, 61, 31});
  connect(zoomOutButton, &QToolButton::clicked, &session, &EditorSession::ZoomOut);
  connect(zoomInButton, &QToolButton::clicked, &session, &EditorSession::ZoomIn);

  connect(AddButton("<", "BtnLeftSeg", {669, 3, 19, 31}), &QToolButton::clicked, this,
          &EditorToolBar::segmentLeftClicked);
  connect(AddButton("/\\", "BtnUpSeg", {689, 0, 25, 15}), &QToolButton::clicked, this,
          &EditorToolBar::segmentUpClicked);
  // The two arrows share one column: this one starts at 16 and is 21 high, ending at 37, the bar's
  // height.
  connect(AddButton("\\/", "BtnDownSeg", {689, 16, 25, 21}), &QToolButton::clicked, this,
          &EditorToolBar::segmentDownClicked);
  connect(AddButton(">", "BtnRightSeg", {715, 3, 19, 31}), &QToolButton::clicked, this,
          &EditorToolBar::segmentRightClicked);
}

QToolButton* EditorToolBar::ToolButton(ToolMode mode) const {
  // The cast holds because only buttons made by AddButton join the group.
  return static_cast<QToolButton*>(toolButtons_->button(static_cast<int>(mode)));
}

QToolButton* EditorToolBar::AddButton(const char* caption, const char* name, const QRect& geometry) {
  auto* button = new QToolButton(this);
  button->setObjectName(QString::fromLatin1(name));
  button->setText(QString::fromLatin1(caption));
  button->setGeometry(geometry);
  button->setAutoRaise(false);
  // A click leaves the keyboard focus where it was.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace tarnwick
