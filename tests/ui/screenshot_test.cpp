#include <filesystem>
#include <functional>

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
#include "ui/palettes/small_tile_palette.h"
#include "ui/palettes/tile_set_palette.h"
#include "ui/view/map_paint.h"

namespace tarnwick::testing {
namespace {

void Settle(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The screen as the X server shows it, or a grab of the window where there is no X.
bool TakeScreenshot(QWidget& window, const QRect& area, const QString& output) {
  const QString import = QStandardPaths::findExecutable("import");
  if (!import.isEmpty() && QGuiApplication::platformName() == "xcb") {
    const QString crop = QString("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    if (QProcess::execute(import, {"-window", "root", "-crop", crop, "+repage", output}) == 0) return true;
  }
  return window.grab().save(output);
}

void Press(TFrmMain& main, int col, int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
  const QPointF at(col * 48 + 2, row * 32 + 2);
  const QPointF global = main.MapPaintArea->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, keys);
  QApplication::sendEvent(main.MapPaintArea, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, keys);
  QApplication::sendEvent(main.MapPaintArea, &release);
}

// Runs `photograph` on a real editor started in the demo workspace that scripts/screenshot.sh
// made, and checks that it wrote the picture named by `outputVariable`. Skipped otherwise.
void WithDemoEditor(const char* outputVariable,
                    const std::function<void(TarnwickApplication&, FakePrompter&, const QString&)>& photograph) {
  const QString workspace = qEnvironmentVariable("TARNWICK_SCREENSHOT_WORKSPACE");
  const QString output = qEnvironmentVariable(outputVariable);
  if (workspace.isEmpty() || output.isEmpty()) GTEST_SKIP() << "run by scripts/screenshot.sh";

  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(workspace.toStdString());
  {
    FakePrompter prompter;
    TarnwickApplication editor(&prompter);
    editor.FrmMain().show();
    Settle(300);
    photograph(editor, prompter, output);
  }
  std::filesystem::current_path(previous);
  EXPECT_FALSE(QImage(output).isNull());
}

// The editor with the demo map open at 100:100.
TEST(Screenshot, EditorWithTheDemoMap) {
  WithDemoEditor("TARNWICK_SCREENSHOT_OUT", [](TarnwickApplication& editor, FakePrompter& prompter,
                                               const QString& output) {
    TFrmMain& main = editor.FrmMain();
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
    EXPECT_TRUE(TakeScreenshot(main, main.frameGeometry(), output));
  });
}

// Paints the demo sets through the real mouse dispatch: a grass fill, sand and water patches with
// Auto, and small-tile strokes, with the two set palettes open beside the map.
TEST(Screenshot, PaintingWithAuto) {
  WithDemoEditor("TARNWICK_SCREENSHOT_PAINT_OUT", [](TarnwickApplication& editor, FakePrompter&,
                                                     const QString& output) {
    TFrmMain& main = editor.FrmMain();
    main.move(8, 8);  // the window centres itself when first shown; leave room for the palettes
    for (int i = 0; i < 3; ++i) main.ZoomOut->click();
    ToolState& tools = main.Tools();

    main.SpeedButton3->click();  // Fill: grass over the whole empty map
    tools.SelectedTileSet = 0;
    Press(main, 0, 0);

    main.SpeedButton1->click();  // Auto
    tools.SelectedTileSet = 1;   // sand: three presses grow one patch with one border
    for (const auto& [col, row] : {std::pair{2, 2}, {6, 2}, {6, 6}}) Press(main, col, row);
    tools.SelectedTileSet = 2;  // water in the middle of the sand
    Press(main, 6, 4);

    tools.Draw = DrawMode::SmallTile;  // small-tile Auto: a few strokes side by side
    tools.SelectedSmallTileSet = 0;
    for (const auto& [col, row] : {std::pair{12, 3}, {13, 3}, {13, 4}, {12, 8}}) Press(main, col, row);
    tools.SelectedSmallTileSet = 1;
    for (const auto& [col, row] : {std::pair{3, 11}, {4, 11}, {5, 11}}) Press(main, col, row);
    main.Timer1Timer();

    TFrmMainPal& tileSets = editor.FrmMainPal();
    TFrmSmTile& smallSets = editor.FrmSmTile();
    tileSets.move(main.frameGeometry().right() + 8, 8);
    tileSets.show();
    smallSets.move(main.frameGeometry().right() + 8, tileSets.frameGeometry().bottom() + 8);
    smallSets.show();
    Settle(800);

    const QRect screen = main.frameGeometry().united(tileSets.frameGeometry()).united(smallSets.frameGeometry());
    EXPECT_TRUE(TakeScreenshot(main, screen, output));
  });
}

}  // namespace
}  // namespace tarnwick::testing
