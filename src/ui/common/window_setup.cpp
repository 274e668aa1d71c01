#include "ui/common/window_setup.h"

#include <algorithm>

#include <QEvent>
#include <QWidget>

namespace tarnwick {

namespace {

// Resizes its child as the child's window is resized.
class EdgeKeeper : public QObject {
 public:
  EdgeKeeper(QWidget& child, Qt::Orientations directions)
      : QObject(&child),
        child_(child),
        directions_(directions),
        made_(child.size()),
        margins_(child.parentWidget()->size() - QSize(child.geometry().right() + 1, child.geometry().bottom() + 1)) {}

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() != QEvent::Resize) return false;
    const QSize room = child_.parentWidget()->size() - margins_ - QSize(child_.x(), child_.y());
    child_.resize(directions_.testFlag(Qt::Horizontal) ? std::max(made_.width(), room.width()) : child_.width(),
                  directions_.testFlag(Qt::Vertical) ? std::max(made_.height(), room.height()) : child_.height());
    return false;
  }

 private:
  QWidget& child_;
  Qt::Orientations directions_;
  QSize made_;
  QSize margins_;
};

}  // namespace

void SetUpWindow(QWidget& window, const QString& caption, QSize clientSize, WindowBorder border) {
  window.setWindowTitle(caption);
  if (border == WindowBorder::Dialog) {
    window.setFixedSize(clientSize);
    window.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  } else {
    window.resize(clientSize);
  }
  window.hide();
}

void GrowWithWindow(QWidget& child, Qt::Orientations directions) {
  if (child.parentWidget() == nullptr) return;
  child.parentWidget()->installEventFilter(new EdgeKeeper(child, directions));
}

}  // namespace tarnwick
