#include "ui/shell/main_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "core/render/view_state.h"
#include "ui/commands/document_commands.h"
#include "ui/models/editor_session.h"
#include "ui/shell/editor_tool_bar.h"
#include "ui/history/history_dock.h"
#include "ui/shell/status_bar.h"
#include "ui/overview/overview_dock.h"
#include "ui/segments/segment_commands.h"
#include "ui/view/map_view.h"

namespace tarnwick {

namespace {

constexpr int ClientWidth = 762;
constexpr int ClientHeight = 568;
// The labels take the client area's bottom 130 pixels; the map keeps at least 150 above them,
// and room for the status text beside the zoom.
constexpr int MinimumClientWidth = 400;
constexpr int MinimumClientHeight = 280;
// The frame around the client area of the window the design was made for, which the layout
// and drawing rules count in.
constexpr int FrameWidth = 8;
constexpr int FrameHeight = 34;
// The map's top lies this far below the tool bar, and its bottom this far above the outer
// frame's, where the labels are.
constexpr int MapBelowToolBar = 6;
constexpr int LabelsBelowMap = 117;

QLabel* AddLabel(QWidget* parent, const QString& text, const char* name, const QRect& geometry) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  return label;
}

}  // namespace

MainWindow::MainWindow(MenuTargets targets) : session_(targets.session), commands_(targets.commands) {
  EditorSession& session = targets.session;
  setObjectName(QStringLiteral("TFrmMain"));
  setWindowTitle(QStringLiteral("Tarnwick"));
  QFont font(QStringLiteral("Segoe UI"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  setFont(font);

  auto* client = new QWidget(this);
  setCentralWidget(client);
  toolBar_ = new EditorToolBar(session, client);
  toolBar_->setGeometry(0, 0, ClientWidth, toolBar_->height());
  SegmentCommands& segments = targets.segments;
  connect(toolBar_, &EditorToolBar::segmentLeftClicked, this, [&segments] { segments.MoveLeft(); });
  connect(toolBar_, &EditorToolBar::segmentRightClicked, this, [&segments] { segments.MoveRight(); });
  connect(toolBar_, &EditorToolBar::segmentUpClicked, this, [&segments] { segments.MoveUp(); });
  connect(toolBar_, &EditorToolBar::segmentDownClicked, this, [&segments] { segments.MoveDown(); });
  mapView_ = new MapView(session, client);
  mapView_->setGeometry(8, 43, 471, 319);
  BuildLabels(client);
  targets.exit = [this] { close(); };
  menus_ = new MainMenus(*this, std::move(targets));
  BuildOverview();
  setStatusBar(new EditorStatusBar(session, mapView_->Paint(), this));
  // Shown from the Edit menu; it does not take room from the map until asked for.
  historyDock_ = new HistoryDock(session, this);
  addDockWidget(Qt::RightDockWidgetArea, historyDock_);
  historyDock_->hide();
  QAction* showHistory = historyDock_->toggleViewAction();
  showHistory->setObjectName(QStringLiteral("History1"));
  menus_->EditMenu()->addSeparator();
  menus_->EditMenu()->addAction(showHistory);
  // The client area shrinks when the history dock is shown, and grows when it goes; the tool bar
  // takes more rows or fewer as its width changes.
  client->installEventFilter(this);
  toolBar_->installEventFilter(this);
  // The labels along the bottom and the map above them need this much room, however the window
  // is sized or whatever place the settings name.
  client->setMinimumSize(MinimumClientWidth, MinimumClientHeight);
  // The status bar and the overview lie outside the client area, which keeps the design's size.
  resize(ClientWidth + overview_->sizeHint().width(),
         ClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildLabels(QWidget* client) {
  statusLabel_ = AddLabel(client, QStringLiteral("Map Information: "), "LbXY", {12, 491, ClientWidth - 24, 16});
  // Wider than the design's 61 pixels, so that "Map Name: " and a name fit.
  mapNameLabel_ = AddLabel(client, QStringLiteral("Map Name: "), "LbMapName", {12, 510, 400, 16});
  zoomCaptionLabel_ = AddLabel(client, QStringLiteral("Zoom Ratio:"), "Label2", {12, 529, 0, 0});
  zoomCaptionLabel_->adjustSize();
  zoomLabel_ = AddLabel(client, QString::fromStdString(ZoomLabel(session_.View().State().ZoomFactor)), "Label1",
                        {90, 529, 100, 16});

  connect(&session_.Tools(), &ToolController::statusChanged, statusLabel_, &QLabel::setText);
  connect(&session_.View(), &ViewModel::zoomChanged, zoomLabel_,
          [this](double zoom) { zoomLabel_->setText(QString::fromStdString(ZoomLabel(zoom))); });
  // The label follows the map's names as they change: the prefix that marks unsaved work shows
  // as soon as the work is done.
  connect(&session_.Map(), &DocumentModel::namesChanged, this, &MainWindow::ShowMapName);
  ShowMapName();
  // Its tick ends the "Untitled.map" a new map shows.
  nameTimer_ = new QTimer(this);
  nameTimer_->setObjectName(QStringLiteral("Timer1"));
  nameTimer_->setInterval(1000);
  connect(nameTimer_, &QTimer::timeout, this, &MainWindow::RefreshMapName);
  nameTimer_->start();
}

void MainWindow::BuildOverview() {
  overview_ = new OverviewDock(session_, *mapView_, this);
  addDockWidget(Qt::RightDockWidgetArea, overview_);
  QAction* toggle = overview_->toggleViewAction();
  toggle->setObjectName(QStringLiteral("ViewOverview1"));
  menus_->ViewMenu()->addAction(toggle);
  connect(&session_.Map(), &DocumentModel::cellsChanged, overview_, &OverviewDock::CellsChanged);
  connect(&session_.Map(), &DocumentModel::mapReplaced, overview_, &OverviewDock::MapReplaced);
}

void MainWindow::RefreshMapName() {
  session_.Map().EndUntitled();
  ShowMapName();
}

void MainWindow::ShowMapName() { mapNameLabel_->setText(session_.Map().NameLabel()); }

QSize MainWindow::OuterSize() const {
  const QWidget* client = centralWidget();
  return QSize(client->width() + FrameWidth, client->height() + FrameHeight);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  emit firstShown();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closeCheck_ ? closeCheck_() : commands_.AskToSave()) {
    event->accept();
  } else {
    event->ignore();
  }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == centralWidget() || watched == toolBar_) && event->type() == QEvent::Resize) LayOut();
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayOut();
}

void MainWindow::LayOut() {
  const QSize outer = OuterSize();
  const int h = outer.height();
  const int w = outer.width();
  // First the tool bar, which takes more rows when the window is too narrow for one; the map
  // starts below it.
  toolBar_->resize(centralWidget()->width(), toolBar_->height());
  const int mapTop = toolBar_->height() + MapBelowToolBar;
  mapView_->setGeometry(mapView_->x(), mapTop, std::max(0, w - 20), std::max(0, h - LabelsBelowMap - mapTop));
  statusLabel_->setGeometry(statusLabel_->x(), h - 111, std::max(0, w - 24 - FrameWidth), statusLabel_->height());
  mapNameLabel_->move(mapNameLabel_->x(), h - 92);
  zoomLabel_->move(zoomLabel_->x(), h - 73);
  zoomCaptionLabel_->move(zoomCaptionLabel_->x(), h - 73);
}

}  // namespace tarnwick
