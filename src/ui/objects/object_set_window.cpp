#include "ui/objects/object_set_window.h"

#include "ui/palettes/tool_window.h"

namespace tarnwick {

ObjectSetWindow::ObjectSetWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("TFrmObjSet"));
  SetUpToolWindow(*this, QStringLiteral("Object Sets"), QSize(159, 455), WindowBorder::Dialog);
}

}  // namespace tarnwick
