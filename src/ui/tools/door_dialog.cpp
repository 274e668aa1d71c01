/*
 * The constructor sets modality while the window is still hidden; a parent, if given, deletes the
 * dialog.
 */
#include "ui/tools/door_dialog.h"

#include "ui/palettes/tool_window.h"

namespace tarnwick {

DoorDialog::DoorDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFrmDoorDlg"));
  setModal(true);
  SetUpToolWindow(*this, QStringLiteral("FrmDoorDlg"), QSize(261, 135), WindowBorder::Dialog);
}

}  // namespace tarnwick
