#include <QApplication>

#include "ui/app/main_window.h"
#include "ui/app/tarnwick_application.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  tarnwick::TarnwickApplication editor;
  editor.FrmMain().show();
  return QApplication::exec();
}
