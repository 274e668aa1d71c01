#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest/QTest>

#include "core/document/bulk_commands.h"
#include "core/objects/object_set.h"
#include "core/tools/tile_palette_rules.h"
#include "core/tools/tool_state.h"
#include "editor_fixture.h"
#include "support/library_fixture.h"
#include "ui/models/workspace_model.h"
#include "ui/palettes/object_palette.h"
#include "ui/palettes/object_strip.h"
#include "ui/palettes/palette_grid.h"
#include "ui/palettes/tile_palette.h"
#include "ui/palettes/tile_set_palette.h"

namespace tarnwick::testing {
namespace {

class StatusZoomTest : public EditorTest {
 protected:
  MapView& View() { return Main().View(); }
  QPoint Scroll() { return {View().horizontalScrollBar()->value(), View().verticalScrollBar()->value()}; }
  // A scroll bar limits a value to its range, so a position too far out for the current map size
  // and zoom is not reached.
  void ScrollTo(QPoint to) {
    View().horizontalScrollBar()->setValue(to.x());
    View().verticalScrollBar()->setValue(to.y());
  }
  QString StatusText(const char* name) { return Named<QLabel>(*Main().statusBar(), name)->text(); }

  // The map point (in pixels at zoom 1) that a viewport position shows.
  QPointF MapPointAt(QPoint viewportPos) {
    return QPointF(Scroll() + viewportPos) / Session().View().State().ZoomFactor;
  }

  void Wheel(QPoint viewportPos, int angle, Qt::KeyboardModifiers keys) {
    // To the viewport: only the window system's own wheel events travel up from the paint area.
    const QPointF at(viewportPos);
    // The empty point is the pixel delta, so the view has just the angle to go by. An angle of 120
    // is one notch of an ordinary wheel, and positive means forward.
    QWheelEvent event(at, View().viewport()->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, keys,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(View().viewport(), &event);
  }

  // Position and global position are passed separately because a pan shifts the paint area under a
  // pointer that stays where it is on the screen.
  void SendMouse(QEvent::Type type, QPoint paintPos, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(paintPos), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(&Paint(), &event);
  }

  // A drag on the paint area by `by` screen pixels.
  void Drag(QPoint from, QPoint by, Qt::MouseButton button) {
    const QPoint global = Paint().mapToGlobal(from);
    SendMouse(QEvent::MouseButtonPress, from, global, button, button);
    // A move names no button as its cause but reports the one still held. The release does the
    // opposite.
    SendMouse(QEvent::MouseMove, from + by, global + by, Qt::NoButton, button);
    // The move may have scrolled the paint area, so the release point is worked out again from the
    // screen position. Reusing from + by would describe a different place on the screen.
    const QPoint end = Paint().mapFromGlobal(global + by);
    SendMouse(QEvent::MouseButtonRelease, end, global + by, button, Qt::NoButton);
  }
};

TEST_F(StatusZoomTest, EveryWayOfZoomingKeepsTheAnchoredMapPointInPlace) {
  Start();
  const QPoint centre = View().viewport()->rect().center();
  const QPoint pointer(120, 90);
  struct Case {
    const char* what;
    double expectedZoom;
    QPoint anchor;
    std::function<void()> act;
  };
  const std::vector<Case> table = {
      {"the button that enlarges", 1.2, centre, [this] { Named<QToolButton>(Main(), "ZoomOut")->click(); }},
      {"the button that shrinks", 0.8, centre, [this] { Named<QToolButton>(Main(), "ZoomIn")->click(); }},
      {"View > Zoom In", 1.2, centre, [this] { Named<QAction>(Main(), "ViewZoomIn1")->trigger(); }},
      {"Ctrl+-", 0.8, centre,
       [this] {
         QApplication::setActiveWindow(&Main());
         QTest::keyClick(&View(), Qt::Key_Minus, Qt::ControlModifier);
       }},
      {"Ctrl+wheel forward", 1.2, pointer, [this, pointer] { Wheel(pointer, 120, Qt::ControlModifier); }},
      {"Ctrl+wheel back", 0.8, pointer, [this, pointer] { Wheel(pointer, -120, Qt::ControlModifier); }},
  };
  for (const Case& c : table) {
    Session().View().SetZoom(1.0);
    ScrollTo({3000, 2000});
    ASSERT_EQ(Scroll(), QPoint(3000, 2000));
    const QPointF before = MapPointAt(c.anchor);
    c.act();
    EXPECT_DOUBLE_EQ(Session().View().State().ZoomFactor, c.expectedZoom) << c.what;
    const QPointF after = MapPointAt(c.anchor);
    // A scroll position is a whole pixel at the new zoom.
    EXPECT_NEAR(after.x(), before.x(), 1.0 / c.expectedZoom) << c.what;
    EXPECT_NEAR(after.y(), before.y(), 1.0 / c.expectedZoom) << c.what;
  }
}

TEST_F(StatusZoomTest, CtrlWheelWalksTheLadderAndAPlainWheelScrolls) {
  Start();
  Wheel({50, 50}, 120, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(Session().View().State().ZoomFactor, 0.6);
  // Half notches add up to one step.
  Wheel({50, 50}, -60, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(Session().View().State().ZoomFactor, 0.6);
  Wheel({50, 50}, -60, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(Session().View().State().ZoomFactor, 0.4);
  Wheel({50, 50}, -240, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(Session().View().State().ZoomFactor, 0.15) << "0.4, 0.2, 0.15: the buttons' ladder";

  Session().View().SetZoom(1.0);
  ScrollTo({0, 0});
  Wheel({50, 50}, -120, Qt::NoModifier);
  EXPECT_DOUBLE_EQ(Session().View().State().ZoomFactor, 1.0);
  EXPECT_GT(Scroll().y(), 0) << "without Ctrl the wheel scrolls";
}

TEST_F(StatusZoomTest, SpaceDragPansWithoutEditingAndMiddleDragPans) {
  Start();
  Session().View().SetZoom(1.0);
  Named<QToolButton>(Main(), "SpeedButton2")->click();  // Normal: a left press would place a tile
  ScrollTo({1000, 1000});
  View().setFocus();
  QTest::keyPress(&View(), Qt::Key_Space);
  Drag(QPoint(1200, 1200), {-100, -60}, Qt::LeftButton);
  QTest::keyRelease(&View(), Qt::Key_Space);
  EXPECT_EQ(Scroll(), QPoint(1100, 1060));
  EXPECT_FALSE(Doc().Modified()) << "a Space drag never draws";

  Drag(QPoint(1300, 1300), {40, 30}, Qt::MiddleButton);
  EXPECT_EQ(Scroll(), QPoint(1060, 1030));

  // With Space released a left drag is the tool's again, and does not pan.
  Drag(QPoint(1300, 1300), {-40, -30}, Qt::LeftButton);
  EXPECT_EQ(Scroll(), QPoint(1060, 1030));
}

TEST_F(StatusZoomTest, StatusBarNamesCellToolZoomAndSize) {
  Start();
  ASSERT_EQ(Main().statusBar()->objectName(), "StatusBar");
  EXPECT_EQ(StatusText("StatusZoom"), "Zoom 100:40");
  EXPECT_EQ(StatusText("StatusMapSize"), "200 x 200 cells");
  EXPECT_EQ(StatusText("StatusTool"), QString::fromUtf8("Normal tool \u00B7 drawing big tiles"));

  Named<QToolButton>(Main(), "SpeedButton1")->click();
  Session().Tools().ChooseObjectSet(0);  // what a click in the set window does
  EXPECT_TRUE(Named<QToolButton>(Main(), "SpeedButton1")->isChecked()) << "the tool bar still shows Auto";
  EXPECT_EQ(StatusText("StatusTool"), QString::fromUtf8("Auto tool \u00B7 placing object sets"));

  // At zoom 0.4 a cell is 19.2 x 12.8 pixels: (100, 50) lies in cell (5, 3).
  MoveMouse({100, 50});
  EXPECT_EQ(StatusText("StatusCell"), "Cell 5, 3");
  EXPECT_TRUE(Named<QLabel>(Main(), "LbXY")->text().startsWith("Map Information: ")) << "the old line stays";
  Doc().SetSegmentEditing(true);
  MoveMouse({100, 50});
  EXPECT_EQ(StatusText("StatusCell"), "Cell 5, 3 (whole map 5, 3)");
  Doc().SetSegmentEditing(false);

  Session().View().ZoomIn();
  EXPECT_EQ(StatusText("StatusZoom"), "Zoom 100:60");
  ASSERT_TRUE(ResizeMap(Doc(), 20, 30));
  EXPECT_EQ(StatusText("StatusMapSize"), "20 x 30 cells");
}

// Whichever window chose it, the status bar names what the next press puts down.
TEST_F(StatusZoomTest, StatusBarNamesWhatTheNextPressPutsDown) {
  Start();
  ToolController& tools = Session().Tools();
  struct Case {
    const char* what;
    std::function<void()> choose;
    const char* words;
  };
  const Case cases[] = {
      {"a big-tile set", [&] { tools.SelectTileSet(3); }, "set 3"},
      {"a tile of Tiles", [&] { tools.ChooseTile(57); }, "tile 57"},
      {"Auto keeps the set", [&] { tools.SetToolMode(ToolMode::Auto); }, "set 3"},
      {"a small-tile set", [&] {
         tools.SetDrawMode(DrawMode::SmallTile);
         tools.SelectSmallTileSet(2);
       }, "small set 2"},
      {"an object", [&] {
         tools.SetDrawMode(DrawMode::Object);
         tools.ChooseObject(65535 + 4);
       }, "Objects2.qbl image 4"},
      {"lights ask", [&] { tools.SetDrawMode(DrawMode::Light); }, ""},
      {"an object set", [&] {
         (void)Session().Workspace().ObjectSets().InsertObjectSet(0, ObjectSet{{ObjectSetEntry{}, ObjectSetEntry{}}});
         tools.ChooseObjectSet(0);
       }, "a set of 2 entries"},
      {"the chosen set changed in the list",
       [&] { Session().Workspace().ObjectSets().ReplaceObjectSet(0, ObjectSet{{ObjectSetEntry{}}}); }, "a set of 1 entries"},
  };
  for (const Case& c : cases) {
    c.choose();
    EXPECT_EQ(StatusText("StatusChoice"), QString::fromLatin1(c.words)) << c.what;
  }
}

// A drag with the left button alone, from (5, 5) to the right at zoom 0.4.
TEST_F(StatusZoomTest, APlainDragThatPaintsNothingSaysThatCtrlDragPaintsUnlessPaintingWhileDragging) {
  Start();
  QAction* option = MainNamed<QAction>("PaintWhileDragging1");
  ASSERT_NE(option, nullptr);
  EXPECT_FALSE(option->isChecked()) << "off at first";
  QStatusBar& bar = *Main().statusBar();
  for (const ToolMode tool : {ToolMode::Auto, ToolMode::Normal}) {
    SCOPED_TRACE(static_cast<int>(tool));
    Session().Tools().SetToolMode(tool);
    Session().Tools().ChooseTile(0);
    bar.clearMessage();
    MoveMouse({100, 5}, Qt::LeftButton);
    EXPECT_EQ(Doc().History().Count(), 0u);
    EXPECT_TRUE(bar.currentMessage().contains("Ctrl+drag paints")) << bar.currentMessage().toStdString();
    bar.clearMessage();
    MoveMouse({100, 5}, Qt::NoButton);
    EXPECT_TRUE(bar.currentMessage().isEmpty()) << "a move without a button is no drag";
  }

  option->trigger();
  EXPECT_TRUE(Session().Tools().State().PaintWhileDragging);
  Session().Tools().SetToolMode(ToolMode::Auto);
  MoveMouse({100, 5}, Qt::LeftButton);
  MoveMouse({180, 5}, Qt::LeftButton);
  EXPECT_EQ(Doc().History().Count(), 2u) << "a plain drag paints, a step a block";
  EXPECT_TRUE(bar.currentMessage().isEmpty());
  EXPECT_EQ(Doc().History().StrokeAt(1), Doc().History().StrokeAt(0)) << "one stroke";
}

TEST_F(StatusZoomTest, EveryToolBarButtonExplainsItself) {
  Start();
  const auto* bar = Named<QWidget>(Main(), "Panel1");
  // The search also reaches buttons nested deeper in the panel, so a new button without a tooltip
  // fails here, with its name in the message.
  for (const QToolButton* button : bar->findChildren<QToolButton*>())
    EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
  const std::vector<std::pair<const char*, const char*>> table = {
      {"BtnLeftSeg", "Move the segment window one segment left"},
      {"BtnRightSeg", "Move the segment window one segment right"},
      {"BtnUpSeg", "Move the segment window one segment up"},
      {"BtnDownSeg", "Move the segment window one segment down"},
  };
  for (const auto& [name, tip] : table) EXPECT_EQ(Named<QToolButton>(Main(), name)->toolTip(), tip);
  // The crossed names: the button named ZoomIn makes the map smaller.
  EXPECT_TRUE(Named<QToolButton>(Main(), "ZoomIn")->toolTip().startsWith("Zoom out"));
  EXPECT_TRUE(Named<QToolButton>(Main(), "ZoomOut")->toolTip().startsWith("Zoom in"));
}

// The tooltip a hover over a viewport point shows; empty when none.
QString TipAt(QAbstractScrollArea& area, QPoint at) {
  // A hidden tip lingers a moment before it goes.
  QToolTip::hideText();
  // Without this wait a tip left over from the previous hover would be taken for the answer to
  // this one.
  EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
  QHelpEvent event(QEvent::ToolTip, at, area.viewport()->mapToGlobal(at));
  QApplication::sendEvent(area.viewport(), &event);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(StatusZoomTest, PaletteCellsExplainThemselvesAndTheChosenCellIsFramed) {
  WriteFixtureLibrary(Dir("Tiles.qbl"), std::vector<LibraryImage>(120, SolidImage(2, 2, FixGrey)));
  WriteFixtureLibrary(Dir("Objects.qbl"), std::vector<LibraryImage>(4, SolidImage(2, 2, FixGrey)));
  Start();
  for (const char* item : {"TileDetail1", "Tile1", "Object1"}) MainNamed<QAction>(item)->trigger();

  PaletteGrid& tiles = *Named<PaletteGrid>(App().Tiles(), "TileGrid");
  const std::int32_t image = SelectedTile(0, 1, Session().Workspace().Libraries().Tiles().ImageCount());
  ASSERT_GE(image, 0);
  EXPECT_EQ(TipAt(tiles, tiles.CellRect(0, 1).center()), QStringLiteral("Image %1").arg(image));

  PaletteGrid& sets = *Named<PaletteGrid>(App().TileSets(), "MainPalGrid");
  const QString setTip = TipAt(sets, sets.CellRect(1, 0).center());
  EXPECT_TRUE(setTip.startsWith("Set 1, image ")) << setTip.toStdString();
  EXPECT_FALSE(setTip.contains("attribute"));
  sets.SetCurrentCell(1, 0);
  QTest::keyClick(&sets, Qt::Key_F1);  // flags set 1
  EXPECT_TRUE(TipAt(sets, sets.CellRect(1, 0).center()).endsWith("attribute flag # (F1)"));
  EXPECT_EQ(TipAt(sets, sets.CellRect(sets.RowCount() - 1, 0).center()), "") << "the empty row";

  ObjectStrip& strip = *App().Objects().Strip();
  EXPECT_TRUE(TipAt(strip, strip.CellRect(1).center()).startsWith("Image 1, object number "));
  EXPECT_EQ(TipAt(strip, strip.CellRect(3).center() + QPoint(strip.ColumnWidth() * 3, 0)), "") << "past the last image";
  EXPECT_EQ(Named<QComboBox>(App().Objects(), "CbQblIndexList")->itemText(0), "0~9999  Objects.qbl");

  // The chosen cell is framed whether or not the grid has the focus.
  tiles.SetCurrentCell(1, 2);
  const QColor highlight = tiles.palette().color(QPalette::Highlight);
  for (const bool focused : {false, true}) {
    if (focused) {
      QApplication::setActiveWindow(&Main());
      tiles.setFocus();
      ASSERT_TRUE(WaitUntil([&] { return tiles.hasFocus(); }));
    }
    const QImage shot = tiles.viewport()->grab().toImage();
    const QRect cell = tiles.CellRect(1, 2);
    EXPECT_EQ(QColor(shot.pixel(cell.left() + 1, cell.center().y())), highlight) << "focused " << focused;
    EXPECT_NE(QColor(shot.pixel(tiles.CellRect(1, 1).left() + 1, cell.center().y())), highlight);
  }

  // And the focus shows on it: the chosen cell looks other with the focus than without.
  const std::vector<std::pair<QAbstractScrollArea*, QRect>> grids = {{&tiles, tiles.CellRect(1, 2)},
                                                                     {&strip, strip.CellRect(strip.Col())}};
  for (const auto& [grid, cell] : grids) {
    SCOPED_TRACE(grid->objectName().toStdString());
    Main().View().setFocus();
    ASSERT_TRUE(WaitUntil([&] { return !grid->hasFocus(); }));
    const QImage unfocused = grid->viewport()->grab(cell).toImage();
    grid->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return grid->hasFocus(); }));
    EXPECT_NE(grid->viewport()->grab(cell).toImage(), unfocused);
  }
}

}  // namespace
}  // namespace tarnwick::testing
