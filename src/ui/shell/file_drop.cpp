/*
 * Turns drops of local files on a window into calls of a callback. An event filter on the window
 * accepts drags that carry at least one local file, and a drop queues one call that opens its
 * files in turn. KindOfFile sorts files by suffix.
 */
#include "ui/shell/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace tarnwick {

namespace {

QStringList LocalFiles(const QMimeData* data) {
  QStringList files;
  if (data == nullptr || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

}  // namespace

FileKind KindOfFile(const QString& file) {
  // Only the part after the last dot counts: "a.MP" is a plan, while "a.set.bak" and a name
  // without a dot are maps.
  const QString suffix = QFileInfo(file).suffix().toLower();
  if (suffix == QStringLiteral("mp")) return FileKind::Plan;
  if (suffix == QStringLiteral("set")) return FileKind::ObjectSets;
  return FileKind::Map;
}

// The window becomes the parent, so it owns the filter and deletes it.
FileDropTarget::FileDropTarget(QWidget& window, std::function<void(const QString&)> open)
    : QObject(&window), open_(std::move(open)) {
  window.setAcceptDrops(true);
  window.installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDropEvent*>(event);
      if (LocalFiles(drag->mimeData()).isEmpty()) return false;
      drag->acceptProposedAction();
      // True keeps the event from the window's own handlers.
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QStringList files = LocalFiles(drop->mimeData());
      if (files.isEmpty()) return false;
      drop->acceptProposedAction();
      // After the drop has ended: opening may ask questions, which must not hold the drag.
      QMetaObject::invokeMethod(
          this, [this, files] { for (const QString& file : files) open_(file); }, Qt::QueuedConnection);
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}

}  // namespace tarnwick
