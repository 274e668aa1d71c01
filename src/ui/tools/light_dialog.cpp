/*
 * Only configures the window and never shows it; whoever opens it gets a modal 228 by 78 dialog.
 */
#include "ui/tools/light_dialog.h"

#include "ui/palettes/tool_window.h"

namespace tarnwick {

LightDialog::LightDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFrmGetLight"));
  setModal(true);
  SetUpToolWindow(*this, QStringLiteral("Edit Light"), QSize(228, 78), WindowBorder::Dialog);
}

}  // namespace tarnwick
