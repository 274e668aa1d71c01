#include <exception>
#include <iostream>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

#include "ui/models/editor_session.h"
#include "ui/shell/main_window.h"
#include "ui/shell/start_options.h"
#include "ui/shell/startup_trace.h"
#include "ui/shell/tarnwick_application.h"

namespace {

// An error that escapes an event handler ends the editor with a message, not an abort.
class EditorQApplication : public QApplication {
 public:
  using QApplication::QApplication;

  bool notify(QObject* receiver, QEvent* event) override {
    try {
      return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
      Fail(error.what());
    } catch (...) {
      Fail("unknown error");
    }
    return false;
  }

 private:
  static void Fail(const char* what) {
    std::cerr << "tarnwick: unexpected error: " << what << "\n";
    QMessageBox::critical(nullptr, QStringLiteral("Tarnwick"),
                          QStringLiteral("Tarnwick has to close after an unexpected error:\n%1").arg(QString::fromLocal8Bit(what)));
    QCoreApplication::exit(1);
  }
};

// For the start-up trace: the run ends once the map view has painted, after the named map is in.
class QuitAfterMapPaint : public QObject {
 public:
  QuitAfterMapPaint(QWidget& mapPaint, tarnwick::EditorSession& session, bool waitForMap)
      : QObject(&mapPaint), mapIn_(!waitForMap) {
    mapPaint.installEventFilter(this);
    connect(&session.Map(), &tarnwick::DocumentModel::fileNameChanged, this, [this] {
      tarnwick::MarkStartupPhase("map-read");
      mapIn_ = true;
    });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && mapIn_ && !quitting_) {
      quitting_ = true;
      // Queued, so that it comes once this paint is done.
      QMetaObject::invokeMethod(this, [] {
        tarnwick::MarkStartupPhase("first-paint");
        QCoreApplication::quit();
      }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool mapIn_;
  bool quitting_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  tarnwick::MarkStartupPhase("main");
  try {
    tarnwick::StartOptions options;
    {
      // Read without a window system, so --help and --version work with no display at all.
      const QCoreApplication commandLine(argc, argv);
      options = tarnwick::ParseStartOptions(QCoreApplication::arguments());
    }
    if (options.exitNow) {
      (options.toStandardError ? std::cerr : std::cout) << options.text.toLocal8Bit().constData() << std::flush;
      return options.exitCode;
    }
    EditorQApplication app(argc, argv);
    tarnwick::MarkStartupPhase("qapplication");
    tarnwick::TarnwickApplication editor(nullptr, options.file, options.language);
    tarnwick::MarkStartupPhase("windows-built");
    if (auto* mapPaint = editor.Main().findChild<QWidget*>(QStringLiteral("MapPaint")); mapPaint && tarnwick::StartupTraceOn())
      new QuitAfterMapPaint(*mapPaint, editor.Session(), !options.file.isEmpty());
    editor.Main().show();
    tarnwick::MarkStartupPhase("window-shown");
    editor.StartCrashRecovery();
    tarnwick::MarkStartupPhase("recovery-checked");
    const int code = QApplication::exec();
    // An unexpected error ends with 1 and leaves the recovery file for the next start.
    if (code == 0) editor.EndCleanly();
    return code;
  } catch (const std::exception& error) {
    std::cerr << "tarnwick: unexpected error: " << error.what() << "\n";
  } catch (...) {
    std::cerr << "tarnwick: unexpected error\n";
  }
  return 1;
}
