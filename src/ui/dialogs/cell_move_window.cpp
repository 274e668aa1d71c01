/*
 * Builds a small tool window for moving or removing objects and turns its button presses into
 * signals. A press reads the boxes at that moment through NumberIn; the window changes no map
 * itself, so whoever receives the signals does the work.
 */
#include "ui/dialogs/cell_move_window.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/util/text_helpers.h"
#include "ui/common/labelled_field.h"

namespace tarnwick {

namespace {

// The caller picks the fallback, because what an unreadable box should mean differs from box to
// box.
std::int32_t NumberIn(const QLineEdit* edit, std::int32_t otherwise) {
  return ParseIntDef(edit->text().toStdString(), otherwise);
}

}  // namespace

CellMoveWindow::CellMoveWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {
  setObjectName(QStringLiteral("TFrmMoveObj"));
  setWindowTitle(QStringLiteral("Cell Move"));
  setFixedSize(300, 196);

  auto* moveGroup = new QGroupBox(QStringLiteral("Move objects down"), this);
  moveGroup->setGeometry(8, 6, 284, 100);
  moveImageEdit_ = AddLabelledField(moveGroup, "Object image &number:", {10, 24, 140, 16}, "Label1",
                                    "Edit1", {156, 20, 118, 23});
  moveRowsEdit_ = AddLabelledField(moveGroup, "&Rows down (0-9):", {10, 54, 140, 16}, "Label3",
                                   "Edit3", {156, 50, 60, 23});
  auto* moveButton = new QPushButton(QStringLiteral("&Move"), moveGroup);
  moveButton->setObjectName(QStringLiteral("Button1"));
  // Counted from the group box's corner, not the window's: x 222 lies at 230 in the window.
  moveButton->setGeometry(222, 50, 52, 26);

  auto* removeGroup = new QGroupBox(QStringLiteral("Remove objects"), this);
  removeGroup->setGeometry(8, 112, 284, 76);
  removeImageEdit_ = AddLabelledField(removeGroup, "Object &image number:", {10, 24, 140, 16},
                                      "Label4", "Edit4", {156, 20, 118, 23});
  auto* removeButton = new QPushButton(QStringLiteral("R&emove"), removeGroup);
  removeButton->setObjectName(QStringLiteral("Button2"));
  removeButton->setGeometry(200, 46, 74, 26);

  // With 12 typed above an empty rows box, the signal carries 12 and 0.
  connect(moveButton, &QPushButton::clicked, this,
          [this] { emit moveRequested(NumberIn(moveImageEdit_, -1), NumberIn(moveRowsEdit_, 0)); });
  connect(removeButton, &QPushButton::clicked, this, [this] { emit removeRequested(NumberIn(removeImageEdit_, -1)); });
}

// Closing the window does not clear its boxes, so old numbers would otherwise still be there at
// the next opening.
void CellMoveWindow::EmptyBoxes() {
  moveImageEdit_->clear();
  moveRowsEdit_->clear();
  removeImageEdit_->clear();
}

}  // namespace tarnwick
