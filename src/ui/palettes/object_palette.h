#pragma once

#include <QWidget>

namespace tarnwick {

// "Objects": the object library strip. Created hidden at start-up; the object tools arrive
// with it.
class ObjectPalette : public QWidget {
  Q_OBJECT

 public:
  explicit ObjectPalette(QWidget* parent);
};

}  // namespace tarnwick
