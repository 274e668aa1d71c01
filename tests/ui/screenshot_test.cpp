#include <filesystem>

#include <QApplication>
#include <QElapsedTimer>
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "support/fake_prompter.h"
#include "ui/app/main_window.h"
#include "ui/app/tarnwick_application.h"
#include "ui/view/map_paint.h"

namespace tarnwick::testing {
namespace {

void Settle(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Photographs the real editor with the demo map open at 100:100 (scripts/screenshot.sh runs it
// under a virtual X server). Skipped unless that script asks for it.
TEST(Screenshot, EditorWithTheDemoMap) {
  const QString workspace = qEnvironmentVariable("TARNWICK_SCREENSHOT_WORKSPACE");
  const QString output = qEnvironmentVariable("TARNWICK_SCREENSHOT_OUT");
  if (workspace.isEmpty() || output.isEmpty()) GTEST_SKIP() << "run by scripts/screenshot.sh";

  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(workspace.toStdString());
  {
    FakePrompter prompter;
    TarnwickApplication editor(&prompter);
    TFrmMain& main = editor.FrmMain();
    main.show();
    Settle(300);
    prompter.openChoices = {{QStringLiteral("demo.map")}};
    main.Open1->trigger();
    ASSERT_TRUE(prompter.warnings.empty()) << prompter.warnings.front().toStdString();
    for (int i = 0; i < 3; ++i) main.ZoomOut->click();
    ASSERT_EQ(main.Label1->text(), "100:100");
    main.Timer1Timer();
    // A full repaint wipes the cursor preview: let the zoom's repaint happen first.
    Settle(500);
    // The pointer over a tree: the status line and the cursor preview show.
    const QPointF pointer(520, 330);
    QMouseEvent move(QEvent::MouseMove, pointer, main.MapPaintArea->mapToGlobal(pointer), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(main.MapPaintArea, &move);
    Settle(800);

    // The screen as the X server shows it, cut to the window; a grab where there is no X.
    const QRect frame = main.frameGeometry();
    const QString import = QStandardPaths::findExecutable("import");
    bool taken = false;
    if (!import.isEmpty() && QGuiApplication::platformName() == "xcb") {
      const QString crop = QString("%1x%2+%3+%4").arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y());
      taken = QProcess::execute(import, {"-window", "root", "-crop", crop, "+repage", output}) == 0;
    }
    if (!taken) taken = main.grab().save(output);
    EXPECT_TRUE(taken);
  }
  std::filesystem::current_path(previous);
  EXPECT_FALSE(QImage(output).isNull());
}

}  // namespace
}  // namespace tarnwick::testing
