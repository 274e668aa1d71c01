#pragma once

#include <QWidget>

namespace tarnwick {

// The segment plan window. Filled in later.
class TFrmSegment : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmSegment(QWidget* parent);
};

}  // namespace tarnwick
