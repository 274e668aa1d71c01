#include "ui/tools/light_dialog.h"

#include "ui/palettes/tool_window.h"

namespace tarnwick {

TFrmGetLight::TFrmGetLight(QWidget* parent) : QDialog(parent) {
  setModal(true);
  SetUpToolWindow(*this, QStringLiteral("Edit Light"), QSize(228, 78), WindowBorder::Dialog);
}

}  // namespace tarnwick
