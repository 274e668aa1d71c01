#include "ui/objects/object_editor_window.h"

#include "ui/palettes/tool_window.h"

namespace tarnwick {

ObjectEditorWindow::ObjectEditorWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TFrmObjEdit"));
  setModal(true);
  SetUpToolWindow(*this, QStringLiteral("???????     (+[Ctrl] ???\?)"), QSize(815, 584), WindowBorder::Sizeable);
}

}  // namespace tarnwick
