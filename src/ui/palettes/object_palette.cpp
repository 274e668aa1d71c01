#include "ui/palettes/object_palette.h"

#include "ui/palettes/tool_window.h"

namespace tarnwick {

TFrmObj::TFrmObj(QWidget* parent) : QWidget(parent, Qt::Tool) {
  SetUpToolWindow(*this, QStringLiteral("Objects"), QSize(468, 166), WindowBorder::Dialog);
}

}  // namespace tarnwick
