#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Offscreen unless a platform was asked for (the screenshot runs under a real X server).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef TARNWICK_TEST_SCREEN
  // Tests of the window on a screen of their own, at a scale factor of their own.
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TARNWICK_TEST_SCREEN);
  qputenv("QT_SCALE_FACTOR", TARNWICK_TEST_SCALE);
#endif
  // Settings and the user's data folder live in a folder of this run, never in the user's own.
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
  qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
  // Qt makes a runtime folder of its own in the system's temporary folder when none is named.
  const QString runtime = home.filePath(QStringLiteral("runtime"));
  if (!QDir().mkpath(runtime) || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
    return 1;
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  // A first start follows the system's language: the tests start as on a system whose locale
  // names none (Original), and name one where they mean to.
  qputenv("LC_ALL", "C.UTF-8");
  qunsetenv("LANGUAGE");
  QApplication app(argc, argv);
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, home.filePath(QStringLiteral("config")));
  // Tests close and reopen the editor many times in one process.
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
