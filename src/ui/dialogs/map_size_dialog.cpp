/*
 * Asks for a map's width and height and returns them only when the dialog is accepted. For each
 * opening Run refills the boxes and picks the default button, then blocks in exec and reads the
 * boxes. Typing makes the accept button the default, so Run's choice holds until the first edit.
 */
#include "ui/dialogs/map_size_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/document/bulk_commands.h"
#include "ui/common/labelled_field.h"

namespace tarnwick {

namespace {

// What the dialog offers each time it opens.
constexpr std::int32_t OfferedSide = 20;

}  // namespace

MapSizeDialog::MapSizeDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFrmMapSize"));
  setWindowTitle(QStringLiteral("Map Size (999x999)"));
  setFixedSize(219, 129);
  setModal(true);

  widthEdit_ = AddLabelledField(this, "&Width:", {16, 18, 60, 16}, "Label1", "EdWidth", {80, 14, 121, 23});
  heightEdit_ =
      AddLabelledField(this, "&Height:", {16, 50, 60, 16}, "Label2", "EdHeight", {80, 46, 121, 23});

  okButton_ = new QPushButton(QStringLiteral("&Go/Save/Done"), this);
  okButton_->setObjectName(QStringLiteral("BitBtn1"));
  okButton_->setGeometry(16, 86, 100, 28);
  cancelButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cancelButton_->setObjectName(QStringLiteral("BitBtn2"));
  cancelButton_->setGeometry(124, 86, 77, 28);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
  // A size typed is what Enter means to take.
  for (QLineEdit* edit : {widthEdit_, heightEdit_})
    connect(edit, &QLineEdit::textEdited, okButton_, [this] { okButton_->setDefault(true); });
}

std::optional<MapSize> MapSizeDialog::Run(std::optional<MapSize> resizing) {
  // setText does not emit textEdited, so filling the boxes leaves the default button alone.
  widthEdit_->setText(QString::number(OfferedSide));
  heightEdit_->setText(QString::number(OfferedSide));
  // One larger side is enough: a 100 x 10 map makes Cancel the default, a 15 x 10 one does not.
  const bool offerShrinks = resizing && (resizing->Width > OfferedSide || resizing->Height > OfferedSide);
  (offerShrinks ? cancelButton_ : okButton_)->setDefault(true);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return MapSize{MapSizeFromText(widthEdit_->text().toStdString()), MapSizeFromText(heightEdit_->text().toStdString())};
}

void MapSizeDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A reused dialog may still have its focus on the button last pressed, and a focused button here
  // would take Enter ahead of the default Run chose.
  widthEdit_->setFocus();
}

}  // namespace tarnwick
