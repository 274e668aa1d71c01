#include "ui/tools/door_dialog.h"

#include "ui/palettes/tool_window.h"

namespace tarnwick {

TFrmDoorDlg::TFrmDoorDlg(QWidget* parent) : QDialog(parent) {
  setModal(true);
  SetUpToolWindow(*this, QStringLiteral("FrmDoorDlg"), QSize(261, 135), WindowBorder::Dialog);
}

}  // namespace tarnwick
