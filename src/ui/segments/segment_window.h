#pragma once

#include <QWidget>

namespace tarnwick {

// "Map方案设置", the segment plan window. Created hidden at start-up; segment editing arrives
// with it.
class SegmentWindow : public QWidget {
  Q_OBJECT

 public:
  explicit SegmentWindow(QWidget* parent);
};

}  // namespace tarnwick
