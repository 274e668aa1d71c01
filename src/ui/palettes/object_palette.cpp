#include "ui/palettes/object_palette.h"

#include "ui/palettes/tool_window.h"

namespace tarnwick {

ObjectPalette::ObjectPalette(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("TFrmObj"));
  SetUpToolWindow(*this, QStringLiteral("Objects"), QSize(468, 166), WindowBorder::Dialog);
}

}  // namespace tarnwick
