#pragma once

#include <QDialog>

namespace tarnwick {

// "Edit Light": asks for a cell's light value. Filled in later.
class TFrmGetLight : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmGetLight(QWidget* parent);
};

}  // namespace tarnwick
