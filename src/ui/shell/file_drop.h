#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "ui/common/prompter.h"

class QWidget;

namespace tarnwick {

// The kind of a file by its name: "*.mp" a segment plan, "*.set" object sets (either case),
// anything else a map.
FileKind KindOfFile(const QString& file);

// Lets local files be dropped onto a window: each dropped file goes to `open`, in order.
class FileDropTarget : public QObject {
  Q_OBJECT

 public:
  FileDropTarget(QWidget& window, std::function<void(const QString&)> open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const QString&)> open_;
};

}  // namespace tarnwick
