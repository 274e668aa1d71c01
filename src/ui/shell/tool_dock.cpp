#include "ui/shell/tool_dock.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScrollArea>

#include "ui/common/window_setup.h"

namespace tarnwick {

namespace {

// The dock asks for the size its window was made for; smaller, the window scrolls.
class ToolWindowArea : public QScrollArea {
 public:
  ToolWindowArea(QSize designed, QWidget* parent) : QScrollArea(parent), designed_(designed) {}
  QSize sizeHint() const override {
    const int frame = 2 * frameWidth();
    return designed_ + QSize(frame, frame);
  }

 private:
  QSize designed_;
};

// The first control of the window that the keyboard reaches.
QWidget* FirstFocusable(QWidget& window) {
  for (QWidget* widget = window.nextInFocusChain(); widget != nullptr && widget != &window;
       widget = widget->nextInFocusChain()) {
    if (window.isAncestorOf(widget) && widget->isEnabled() && widget->isVisibleTo(&window) &&
        (widget->focusPolicy() & Qt::TabFocus) != 0)
      return widget;
  }
  return nullptr;
}

}  // namespace

ToolDock::ToolDock(QWidget& window, Qt::DockWidgetArea home, QMainWindow& main, QWidget& focusHome)
    : QDockWidget(window.windowTitle(), &main),
      window_(window),
      home_(home),
      focusHome_(focusHome),
      designed_(window.size()),
      area_(new ToolWindowArea(designed_, this)) {
  setObjectName(window.objectName() + QStringLiteral("Dock"));
  // Out of the main window's arrangement until it is first shown: a dock never shown has no place.
  hide();
  // A child now, with no window hint of its own: a floating dock stays above the main window
  // alone, never above a modal window.
  window.setWindowFlags(Qt::Widget);
  // Made for a fixed size, the window keeps at least what its controls need; one with a layout
  // shrinks as the layout allows.
  if (window.layout() == nullptr) window.setMinimumSize(SmallestSize(window));
  window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  area_->setFrameShape(QFrame::NoFrame);
  area_->setWidgetResizable(true);
  area_->setWidget(&window);
  window.show();
  setWidget(area_);
  connect(&window, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
  window.installEventFilter(this);
}

void ToolDock::Present() {
  show();
  raise();
  if (isFloating()) activateWindow();
  if (QWidget* first = FirstFocusable(window_)) first->setFocus(Qt::OtherFocusReason);
}

void ToolDock::Lend() {
  if (area_->widget() != &window_) return;
  (void)area_->takeWidget();
  window_.resize(designed_);
}

void ToolDock::TakeBack() {
  if (area_->widget() == &window_) return;
  area_->setWidget(&window_);
  window_.show();
}

void ToolDock::CloseToHome() {
  const bool hadFocus = isAncestorOf(QApplication::focusWidget());
  close();
  if (!hadFocus) return;
  focusHome_.activateWindow();
  focusHome_.setFocus(Qt::OtherFocusReason);
}

// Esc reaches the dock when no control inside it took it for itself.
void ToolDock::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    CloseToHome();
    event->accept();
    return;
  }
  QDockWidget::keyPressEvent(event);
}

bool ToolDock::eventFilter(QObject* watched, QEvent* event) {
  // The window closing itself (the segment window after "进行编辑") closes its dock instead.
  if (watched == &window_ && event->type() == QEvent::Close) {
    event->ignore();
    CloseToHome();
    return true;
  }
  return QDockWidget::eventFilter(watched, event);
}

}  // namespace tarnwick
