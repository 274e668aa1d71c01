#include "ui/app/move_obj_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/util/text_helpers.h"

namespace tarnwick {

TFrmMoveObj::TFrmMoveObj(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle("Cell Move");
  setFixedSize(300, 196);

  auto* moveGroup = new QGroupBox("Move objects down", this);
  moveGroup->setGeometry(8, 6, 284, 100);
  Label1 = new QLabel("Object image number:", moveGroup);
  Label1->setGeometry(10, 24, 140, 16);
  Edit1 = new QLineEdit(moveGroup);
  Edit1->setObjectName("Edit1");
  Edit1->setGeometry(156, 20, 118, 23);
  Label3 = new QLabel("Rows down (0-9):", moveGroup);
  Label3->setGeometry(10, 54, 140, 16);
  Edit3 = new QLineEdit(moveGroup);
  Edit3->setObjectName("Edit3");
  Edit3->setGeometry(156, 50, 60, 23);
  Button1 = new QPushButton("Move", moveGroup);
  Button1->setGeometry(222, 50, 52, 26);

  auto* removeGroup = new QGroupBox("Remove objects", this);
  removeGroup->setGeometry(8, 112, 284, 76);
  Label4 = new QLabel("Object image number:", removeGroup);
  Label4->setGeometry(10, 24, 140, 16);
  Edit4 = new QLineEdit(removeGroup);
  Edit4->setObjectName("Edit4");
  Edit4->setGeometry(156, 20, 118, 23);
  Button2 = new QPushButton("Remove", removeGroup);
  Button2->setGeometry(200, 46, 74, 26);

  connect(Button1, &QPushButton::clicked, this, &TFrmMoveObj::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFrmMoveObj::Button2Click);
}

void TFrmMoveObj::Open() {
  Edit1->clear();
  Edit3->clear();
  Edit4->clear();
  if (!placed_) {
    placed_ = true;
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
  }
  show();
  raise();
}

void TFrmMoveObj::Button1Click() {
  emit MoveRequested(ParseIntDef(Edit1->text().toStdString(), -1), ParseIntDef(Edit3->text().toStdString(), 0));
}

void TFrmMoveObj::Button2Click() { emit RemoveRequested(ParseIntDef(Edit4->text().toStdString(), -1)); }

}  // namespace tarnwick
