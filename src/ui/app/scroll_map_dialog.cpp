/*
 * Shows a small modal form for a map shift and reads the two numbers once it closes. The
 * constructor creates the widgets and Run resets and reuses them, so the public members point at
 * the same boxes throughout.
 */
#include "ui/app/scroll_map_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/util/text_helpers.h"

#include "ui/app/labelled_field.h"

namespace tarnwick {

TFrmScrollMap::TFrmScrollMap(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Edit Map X,Y");
  setFixedSize(213, 134);
  setModal(true);

  Label1 = new QLabel("Edit map X and Y", this);
  Label1->setGeometry(16, 10, 180, 16);
  AddLabelledField(this, "Map X:", {16, 40, 50, 16}, Label2, "EdX", {72, 36, 121, 23}, EdX);
  AddLabelledField(this, "Map Y:", {16, 70, 50, 16}, Label3, "EdY", {72, 66, 121, 23}, EdY);
  Button1 = new QPushButton("Save", this);
  Button1->setGeometry(72, 98, 75, 28);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

MapShift TFrmScrollMap::Run() {
  EdX->clear();
  EdY->clear();
  EdX->setFocus();
  // The result code is dropped, so Escape gives the typed numbers just as Save does.
  exec();
  return {ParseIntDef(EdX->text().toStdString(), 0), ParseIntDef(EdY->text().toStdString(), 0)};
}

}  // namespace tarnwick
