#pragma once

#include <cstdint>

#include <QDialog>

class QLineEdit;

namespace tarnwick {

// "Edit Light": asks for a cell's light value, centred on the screen. Its only button is OK, and
// the value typed counts however the dialog is closed.
class LightDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LightDialog(QWidget* parent);

  // Opens on `value`, selected so that typing replaces it; answers what was typed (0 for text
  // that is not a number).
  std::int32_t Ask(std::int32_t value);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLineEdit* valueEdit_;
};

}  // namespace tarnwick
