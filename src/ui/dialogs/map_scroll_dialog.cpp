/*
 * Asks for a map shift in two boxes and returns what they hold once the dialog closes. One dialog
 * serves call after call: Run resets it, blocks in exec and only then reads the text.
 */
#include "ui/dialogs/map_scroll_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/util/text_helpers.h"
#include "ui/common/labelled_field.h"

namespace tarnwick {

MapScrollDialog::MapScrollDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFrmScrollMap"));
  setWindowTitle(QStringLiteral("Edit Map X,Y"));
  setFixedSize(213, 134);
  setModal(true);

  auto* caption = new QLabel(QStringLiteral("Edit map X and Y"), this);
  caption->setObjectName(QStringLiteral("Label1"));
  caption->setGeometry(16, 10, 180, 16);
  xEdit_ = AddLabelledField(this, "Map &X:", {16, 40, 50, 16}, "Label2", "EdX", {72, 36, 121, 23});
  yEdit_ = AddLabelledField(this, "Map &Y:", {16, 70, 50, 16}, "Label3", "EdY", {72, 66, 121, 23});
  auto* saveButton = new QPushButton(QStringLiteral("&Save"), this);
  saveButton->setObjectName(QStringLiteral("Button1"));
  saveButton->setGeometry(72, 98, 75, 28);
  saveButton->setDefault(true);
  connect(saveButton, &QPushButton::clicked, this, &QDialog::accept);
}

MapShift MapScrollDialog::Run() {
  // The text outlives a closing; left in place, the last shift would be answered again.
  xEdit_->clear();
  yEdit_->clear();
  xEdit_->setFocus();
  // The result is not looked at: with 5 typed in X alone, Escape and Save both give 5, 0.
  exec();
  return {ParseIntDef(xEdit_->text().toStdString(), 0), ParseIntDef(yEdit_->text().toStdString(), 0)};
}

}  // namespace tarnwick
