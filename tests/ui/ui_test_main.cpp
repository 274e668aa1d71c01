#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Offscreen unless a platform was asked for (the screenshot runs under a real X server).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Tests close and reopen the editor many times in one process.
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
