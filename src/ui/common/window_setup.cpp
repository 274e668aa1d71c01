/*
 * Sets a window's title, size and border, and lets chosen children grow and shrink with it.
 * StretchWithWindow attaches an EdgeKeeper to the child's parent; SmallestSize later finds the
 * keepers among the window's children and subtracts what each can give up. Child and parent need
 * their laid-out sizes before StretchWithWindow, since the keeper records them when constructed.
 */
#include "ui/common/window_setup.h"

#include <algorithm>

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace tarnwick {

namespace {

// Resizes a child of the window it watches as the window is resized.
class EdgeKeeper : public QObject {
 public:
  // The margins are the space right of and below the child: in a parent 400 wide, a child at x 10
  // and 300 wide leaves 90. QRect::right() is x + width - 1, hence the + 1.
  EdgeKeeper(QWidget& child, Qt::Orientations directions)
      : QObject(child.parentWidget()),
        child_(&child),
        directions_(directions),
        made_(child.size()),
        smallest_(child.minimumSizeHint().expandedTo(child.minimumSize()).boundedTo(child.size())),
        margins_(child.parentWidget()->size() - QSize(child.geometry().right() + 1, child.geometry().bottom() + 1)) {}

  // How much smaller than it was laid out for the window may become.
  QSize GivesUp() const {
    // Never negative, because smallest_ is bounded by the size the child had at construction.
    return QSize(directions_.testFlag(Qt::Horizontal) ? made_.width() - smallest_.width() : 0,
                 directions_.testFlag(Qt::Vertical) ? made_.height() - smallest_.height() : 0);
  }

  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    // The keeper lives as long as the parent, so the child may be gone first; QPointer is then
    // null.
    if (event->type() != QEvent::Resize || child_ == nullptr) return false;
    const QSize room = child_->parentWidget()->size() - margins_ - QSize(child_->x(), child_->y());
    child_->resize(directions_.testFlag(Qt::Horizontal) ? std::max(smallest_.width(), room.width()) : child_->width(),
                   directions_.testFlag(Qt::Vertical) ? std::max(smallest_.height(), room.height()) : child_->height());
    return false;
  }

 private:
  QPointer<QWidget> child_;
  Qt::Orientations directions_;
  QSize made_;
  QSize smallest_;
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

void StretchWithWindow(QWidget& child, Qt::Orientations directions) {
  if (child.parentWidget() == nullptr) return;
  child.parentWidget()->installEventFilter(new EdgeKeeper(child, directions));
}

QSize SmallestSize(const QWidget& window) {
  QSize smallest = window.size();
  for (const QObject* child : window.children()) {
    // EdgeKeeper declares no Q_OBJECT, which qobject_cast would need.
    if (const auto* keeper = dynamic_cast<const EdgeKeeper*>(child)) smallest -= keeper->GivesUp();
  }
  return smallest;
}

}  // namespace tarnwick
