// The editor on 1920 x 1080 at a scale factor of 2 (the screen its ctest entries name), with
// every tool window open: the main window whole on the screen, and the tool bar whole inside it.
#include <QAction>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>

#include "editor_fixture.h"
#include "ui/shell/editor_tool_bar.h"

namespace tarnwick::testing {
namespace {

class ScreenFitTest : public EditorTest {};

TEST_F(ScreenFitTest, TheMainWindowAndItsToolBarStayWholeWithEveryToolWindowDocked) {
  Start();
  for (const char* item : {"Tile1", "TileDetail1", "ObjectSet1", "Object1", "SmallTile1", "NewSegmentMap1", "CellMove1"})
    MainNamed<QAction>(item)->trigger();
  QCoreApplication::sendPostedEvents();
  Main().layout()->activate();
  const QRect available = Main().screen()->availableGeometry();
  ASSERT_EQ(available.size(), QSize(960, 540)) << "the screen of 1920 x 1080 at a scale factor of 2";
  EXPECT_TRUE(available.contains(Main().frameGeometry()))
      << "the title bar and the status bar are on the screen: " << Main().frameGeometry().width() << "x"
      << Main().frameGeometry().height() << " on " << available.width() << "x" << available.height();
  const QWidget& client = *Main().centralWidget();
  const QRect clientArea = client.rect();
  for (const QToolButton* button : Main().ToolBar().findChildren<QToolButton*>()) {
    const QRect inClient(button->mapTo(&client, QPoint(0, 0)), button->size());
    EXPECT_TRUE(clientArea.contains(inClient)) << button->objectName().toStdString() << " is clipped";
  }
  EXPECT_TRUE(Main().statusBar()->isVisible());
}

}  // namespace
}  // namespace tarnwick::testing
