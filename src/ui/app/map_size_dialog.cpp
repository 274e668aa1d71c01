/*
 * Builds a fixed-size modal form with two text boxes and runs it. Run fills the boxes, waits for
 * the user, and turns the text into numbers only when the dialog was accepted.
 */
#include "ui/app/map_size_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/document/bulk_commands.h"

#include "ui/app/labelled_field.h"

namespace tarnwick {

TFrmMapSize::TFrmMapSize(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Map Size (999x999)");
  setFixedSize(219, 129);
  setModal(true);

  AddLabelledField(this, "Width:", {16, 18, 60, 16}, Label1, "EdWidth", {80, 14, 121, 23}, EdWidth);
  AddLabelledField(this, "Height:", {16, 50, 60, 16}, Label2, "EdHeight", {80, 46, 121, 23}, EdHeight);

  BitBtn1 = new QPushButton("Go/Save/Done", this);
  BitBtn1->setGeometry(16, 86, 100, 28);
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(tr("Cancel"), this);
  BitBtn2->setGeometry(124, 86, 77, 28);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFrmMapSize::Run() {
  // Resetting both the numbers and the boxes before exec means a cancelled run leaves 20 x 20, not
  // the size typed in an earlier run.
  width_ = 20;
  height_ = 20;
  EdWidth->setText("20");
  EdHeight->setText("20");
  if (exec() != QDialog::Accepted) return false;
  width_ = MapSizeFromText(EdWidth->text().toStdString());
  height_ = MapSizeFromText(EdHeight->text().toStdString());
  return true;
}

void TFrmMapSize::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // One dialog object serves many runs, so the focus is put back on the width at each show.
  EdWidth->setFocus();
}

}  // namespace tarnwick
