/*
 * Sets up an empty modal tool window with a sizeable border and a size of 815 by 584.
 */
#include "ui/objects/object_editor.h"

#include "ui/palettes/tool_window.h"

namespace tarnwick {

TFrmObjEdit::TFrmObjEdit(QWidget* parent) : QDialog(parent) {
  setModal(true);
  SetUpToolWindow(*this, QStringLiteral("???????     (+[Ctrl] ???\?)"), QSize(815, 584),
                  WindowBorder::Sizeable);
}

}  // namespace tarnwick
