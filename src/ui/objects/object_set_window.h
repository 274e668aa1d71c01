#pragma once

#include <QWidget>

namespace tarnwick {

// "Object Sets": the list of object sets. Created hidden at start-up; the sets arrive with it.
class ObjectSetWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ObjectSetWindow(QWidget* parent);
};

}  // namespace tarnwick
