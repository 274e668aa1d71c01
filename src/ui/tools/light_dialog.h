#pragma once

#include <QDialog>

namespace tarnwick {

// "Edit Light": asks for a cell's light value. Created hidden at start-up; the light tool
// arrives with it.
class LightDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LightDialog(QWidget* parent);
};

}  // namespace tarnwick
