#pragma once

#include <QDialog>

namespace tarnwick {

// Asks for a cell's door values. Created hidden at start-up; the door tool arrives with it.
class DoorDialog : public QDialog {
  Q_OBJECT

 public:
  explicit DoorDialog(QWidget* parent);
};

}  // namespace tarnwick
