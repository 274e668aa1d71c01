/*
 * Gives a window its caption and client size, fixed for a dialog border and only a starting size
 * otherwise, and hides it.
 */
#include "ui/palettes/tool_window.h"

#include <QWidget>

namespace tarnwick {

void SetUpToolWindow(QWidget& window, const QString& caption, QSize clientSize, WindowBorder border) {
  window.setWindowTitle(caption);
  if (border == WindowBorder::Dialog) {
    window.setFixedSize(clientSize);
    window.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  } else {
    window.resize(clientSize);
  }
  window.hide();
}

}  // namespace tarnwick
