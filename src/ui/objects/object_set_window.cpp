#include "ui/objects/object_set_window.h"

#include "ui/palettes/tool_window.h"

namespace tarnwick {

TFrmObjSet::TFrmObjSet(QWidget* parent) : QWidget(parent, Qt::Tool) {
  SetUpToolWindow(*this, QStringLiteral("Object Sets"), QSize(159, 455), WindowBorder::Dialog);
}

}  // namespace tarnwick
