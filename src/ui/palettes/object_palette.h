#pragma once

#include <QWidget>

namespace tarnwick {

// "Objects": the object library strip. Created hidden at start-up; filled in later.
class TFrmObj : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmObj(QWidget* parent);
};

}  // namespace tarnwick
