#include "ui/dialogs/map_size_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/document/bulk_commands.h"
#include "ui/common/labelled_field.h"

namespace tarnwick {

MapSizeDialog::MapSizeDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFrmMapSize"));
  setWindowTitle(QStringLiteral("Map Size (999x999)"));
  setFixedSize(219, 129);
  setModal(true);

  widthEdit_ = AddLabelledField(this, "Width:", {16, 18, 60, 16}, "Label1", "EdWidth", {80, 14, 121, 23});
  heightEdit_ =
      AddLabelledField(this, "Height:", {16, 50, 60, 16}, "Label2", "EdHeight", {80, 46, 121, 23});

  auto* okButton = new QPushButton(QStringLiteral("Go/Save/Done"), this);
  okButton->setObjectName(QStringLiteral("BitBtn1"));
  okButton->setGeometry(16, 86, 100, 28);
  okButton->setDefault(true);
  auto* cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  cancelButton->setObjectName(QStringLiteral("BitBtn2"));
  cancelButton->setGeometry(124, 86, 77, 28);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<MapSize> MapSizeDialog::Run() {
  widthEdit_->setText(QStringLiteral("20"));
  heightEdit_->setText(QStringLiteral("20"));
  if (exec() != QDialog::Accepted) return std::nullopt;
  return MapSize{MapSizeFromText(widthEdit_->text().toStdString()), MapSizeFromText(heightEdit_->text().toStdString())};
}

void MapSizeDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  widthEdit_->setFocus();
}

}  // namespace tarnwick
