#include "ui/common/window_setup.h"

#include <QWidget>

namespace tarnwick {

void SetUpWindow(QWidget& window, const QString& caption, QSize clientSize, WindowBorder border) {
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
