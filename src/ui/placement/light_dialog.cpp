#include "ui/placement/light_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/tools/placement.h"
#include "ui/common/labelled_field.h"
#include "ui/common/window_setup.h"

namespace tarnwick {

namespace {

// On the screen of the window that owns the dialog, not over that window.
void CentreOnScreen(QWidget& window) {
  const QWidget* owner = window.parentWidget() != nullptr ? window.parentWidget() : &window;
  // The frame counts: its size is known once the window exists in the window system.
  (void)window.winId();
  QRect frame = window.frameGeometry();
  frame.moveCenter(owner->screen()->availableGeometry().center());
  window.move(frame.topLeft());
}

}  // namespace

LightDialog::LightDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFrmGetLight"));
  setModal(true);
  SetUpWindow(*this, QStringLiteral("Edit Light"), QSize(228, 78), WindowBorder::Dialog);
  valueEdit_ =
      AddLabelledField(this, "&Light Value (0..4)", {8, 12, 120, 16}, "Label1", "Edit1", {8, 36, 121, 23});
  valueEdit_->setText(QStringLiteral("0"));
  auto* okButton = new QPushButton(QStringLiteral("&OK"), this);
  okButton->setObjectName(QStringLiteral("BitBtn1"));
  okButton->setGeometry(144, 34, 75, 27);
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

std::int32_t LightDialog::Ask(std::int32_t value) {
  valueEdit_->setText(QString::fromStdString(LightDialogText(value)));
  CentreOnScreen(*this);
  exec();
  return LightFromDialog(valueEdit_->text().toStdString());
}

void LightDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  valueEdit_->setFocus();
  valueEdit_->setSelection(0, 100);
}

}  // namespace tarnwick
