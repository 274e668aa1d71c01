#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tarnwick");
  QMainWindow window;
  window.setWindowTitle("Tarnwick");
  window.show();
  return QApplication::exec();
}
