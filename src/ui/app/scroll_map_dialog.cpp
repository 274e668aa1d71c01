#include "ui/app/scroll_map_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/util/text_helpers.h"

namespace tarnwick {

TFrmScrollMap::TFrmScrollMap(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Edit Map X,Y");
  setFixedSize(213, 134);
  setModal(true);

  Label1 = new QLabel("Edit map X and Y", this);
  Label1->setGeometry(16, 10, 180, 16);
  Label2 = new QLabel("Map X:", this);
  Label2->setGeometry(16, 40, 50, 16);
  EdX = new QLineEdit(this);
  EdX->setObjectName("EdX");
  EdX->setGeometry(72, 36, 121, 23);
  Label3 = new QLabel("Map Y:", this);
  Label3->setGeometry(16, 70, 50, 16);
  EdY = new QLineEdit(this);
  EdY->setObjectName("EdY");
  EdY->setGeometry(72, 66, 121, 23);
  Button1 = new QPushButton("Save", this);
  Button1->setGeometry(72, 98, 75, 28);
  Button1->setDefault(true);
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

MapShift TFrmScrollMap::Run() {
  EdX->clear();
  EdY->clear();
  EdX->setFocus();
  exec();
  return {ParseIntDef(EdX->text().toStdString(), 0), ParseIntDef(EdY->text().toStdString(), 0)};
}

}  // namespace tarnwick
