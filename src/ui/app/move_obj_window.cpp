/*
 * Lays out a floating window with two forms, one to move objects and one to remove them, and turns
 * button presses into signals. It changes no map itself: that is left to whoever receives
 * MoveRequested or RemoveRequested. The window stays open after a press, and its boxes are cleared
 * only by Open.
 */
#include "ui/app/move_obj_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "core/util/text_helpers.h"

#include "ui/app/labelled_field.h"

namespace tarnwick {

TFrmMoveObj::TFrmMoveObj(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle("Cell Move");
  setFixedSize(300, 196);

  auto* moveGroup = new QGroupBox("Move objects down", this);
  moveGroup->setGeometry(8, 6, 284, 100);
  AddLabelledField(moveGroup, "Object image number:", {10, 24, 140, 16}, Label1, "Edit1", {156, 20, 118, 23}, Edit1);
  AddLabelledField(moveGroup, "Rows down (0-9):", {10, 54, 140, 16}, Label3, "Edit3", {156, 50, 60, 23}, Edit3);
  Button1 = new QPushButton("Move", moveGroup);
  Button1->setGeometry(222, 50, 52, 26);

  auto* removeGroup = new QGroupBox("Remove objects", this);
  removeGroup->setGeometry(8, 112, 284, 76);
  AddLabelledField(removeGroup, "Object image number:", {10, 24, 140, 16}, Label4, "Edit4", {156, 20, 118, 23}, Edit4);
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
    // move sets the top left corner, so half the window's size is taken off the screen's centre:
    // with a 1920 x 1040 area at 0,0 that is (959, 519) - (149, 97) = (810, 422).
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
