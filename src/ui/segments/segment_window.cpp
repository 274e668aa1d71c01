#include "ui/segments/segment_window.h"

#include "ui/palettes/tool_window.h"

namespace tarnwick {

SegmentWindow::SegmentWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("TFrmSegment"));
  SetUpToolWindow(*this, QStringLiteral("Map方案设置"), QSize(418, 372), WindowBorder::Dialog);
}

}  // namespace tarnwick
