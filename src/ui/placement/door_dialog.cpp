/*
 * Asks for a door's values in a fixed-size modal dialog. Ask turns the two bytes into field texts,
 * runs the dialog and, if it was accepted, turns the texts back into bytes; the conversions both
 * ways are in core/tools/placement. The layout depends on the language in force, which decides
 * whether a Cancel button is shown.
 */
#include "ui/placement/door_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/tools/placement.h"
#include "ui/common/labelled_field.h"
#include "ui/common/language.h"

namespace tarnwick {

namespace {
// The dialog's outer size, counting the frame of the window it was designed for.
constexpr QSize OuterSize{261, 135};
// Taken off the outer size, this leaves a fixed inner size of 253 x 101.
constexpr QSize Frame{8, 34};
constexpr QRect LowerButton{156, 60, 85, 27};
// Ends at y = 53, above the lower button's top at 60, so the two do not overlap when both are
// shown.
constexpr QRect UpperButton{156, 26, 85, 27};
}  // namespace

DoorDialog::DoorDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFrmDoorDlg"));
  KeepCaptionTranslated(this, QT_TRANSLATE_NOOP("Tarnwick", "FrmDoorDlg"));
  setModal(true);
  setFixedSize(OuterSize - Frame);
  coreBox_ = new QCheckBox(this);
  KeepCaptionTranslated(coreBox_, QT_TRANSLATE_NOOP("Tarnwick", "巩娄"));
  coreBox_->setObjectName(QStringLiteral("CkDoor"));
  coreBox_->setGeometry(16, 8, 120, 20);
  indexEdit_ = AddLabelledField(this, "&Index", {16, 36, 48, 16}, "Label1", "EdIndex", {64, 32, 73, 23});
  offsetEdit_ =
      AddLabelledField(this, "O&ffset", {16, 66, 48, 16}, "Label2", "EdOffset", {64, 62, 73, 23});
  auto* okButton = new QPushButton(this);
  KeepCaptionTranslated(okButton, QT_TRANSLATE_NOOP("Tarnwick", "确定(&O)"));
  okButton->setObjectName(QStringLiteral("BitBtn1"));
  okButton->setGeometry(LowerButton);
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  // The original offers OK alone (closing the box cancels); in English a Cancel goes under it.
  auto* cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  cancelButton->setObjectName(QStringLiteral("BtnCancel"));
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  FollowLanguage(cancelButton, [okButton, cancelButton] {
    const bool english = LanguageInForce() == Language::English;
    // In English OK moves up and Cancel takes the lower place. Otherwise OK returns to the lower
    // place, and Cancel, on the same spot, must be hidden so as not to cover it.
    okButton->setGeometry(english ? UpperButton : LowerButton);
    cancelButton->setGeometry(LowerButton);
    cancelButton->setVisible(english);
  });
  hide();
}

// The dialog is reused from call to call, so each field is filled again before it opens and
// nothing typed earlier remains.
bool DoorDialog::Ask(std::uint8_t& doorByte, std::uint8_t& offset) {
  DoorDialogFields fields = DoorDialogFromValues(doorByte, offset);
  coreBox_->setChecked(fields.CkDoor);
  indexEdit_->setText(QString::fromStdString(fields.EdIndex));
  offsetEdit_->setText(QString::fromStdString(fields.EdOffset));
  // Cancel, Escape and the close box all end here, before either reference has been written.
  if (exec() != QDialog::Accepted) return false;
  fields.CkDoor = coreBox_->isChecked();
  fields.EdIndex = indexEdit_->text().toStdString();
  fields.EdOffset = offsetEdit_->text().toStdString();
  DoorValuesFromDialog(fields, doorByte, offset);
  return true;
}

}  // namespace tarnwick
