#include "ui/segments/segment_window.h"

#include "ui/palettes/tool_window.h"

namespace tarnwick {

TFrmSegment::TFrmSegment(QWidget* parent) : QWidget(parent, Qt::Tool) {
  SetUpToolWindow(*this, QStringLiteral("Map方案设置"), QSize(418, 372), WindowBorder::Dialog);
}

}  // namespace tarnwick
