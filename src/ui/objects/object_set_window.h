#pragma once

#include <QWidget>

namespace tarnwick {

// "Object Sets": the list of object sets. Filled in later.
class TFrmObjSet : public QWidget {
  Q_OBJECT

 public:
  explicit TFrmObjSet(QWidget* parent);
};

}  // namespace tarnwick
