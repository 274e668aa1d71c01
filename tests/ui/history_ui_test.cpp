// The edit history in the window: the Edit menu's Undo and Redo, their keys, and the History
// dock.
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QtTest/QTest>

#include "core/document/map_document.h"
#include "core/tools/tool_state.h"
#include "editor_fixture.h"
#include "ui/history/history_dock.h"
#include "ui/shell/main_window.h"
#include "ui/palettes/palette_grid.h"
#include "ui/palettes/tile_set_palette.h"

namespace tarnwick::testing {
namespace {

class HistoryUiTest : public EditorTest {
 protected:
  QAction* Action(const char* name) { return MainNamed<QAction>(name); }
  QAbstractItemView& List() { return Main().History().List(); }
  QStringList Rows() {
    QStringList rows;
    for (int row = 0; row < List().model()->rowCount(); ++row) rows << List().model()->index(row, 0).data().toString();
    return rows;
  }
  int CurrentRow() { return List().currentIndex().row(); }
  QPoint RowCentre(int row) { return List().visualRect(List().model()->index(row, 0)).center(); }
  // Three steps at zoom 0.4, and a press between them that changes nothing.
  void ThreeSteps() {
    Session().Tools().SetDrawMode(DrawMode::Object);
    Session().Tools().ChooseObject(4);
    PressMouse({100, 50});                               // cell (5, 3)
    PressMouse({150, 50}, Qt::LeftButton, Qt::AltModifier);  // erases no object: no step
    Session().Tools().ChooseObject(6);
    PressMouse({150, 50});  // cell (7, 3)
    PressMouse({200, 50});  // cell (10, 3)
  }
};

TEST_F(HistoryUiTest, TheEditMenuNamesTheStepsAndFollowsTheHistory) {
  Start();
  EXPECT_EQ(Action("Undo1")->text(), "&Undo");
  EXPECT_FALSE(Action("Undo1")->isEnabled());
  EXPECT_FALSE(Action("Redo1")->isEnabled());

  Session().Tools().SetToolMode(ToolMode::Auto);
  PressMouse({100, 50});
  EXPECT_EQ(Action("Undo1")->text(), "&Undo Auto");
  EXPECT_TRUE(Action("Undo1")->isEnabled());
  EXPECT_EQ(Action("Redo1")->text(), "&Redo");

  Action("Undo1")->trigger();
  EXPECT_EQ(Doc().GetBackImage(4, 0), -1);
  EXPECT_FALSE(Action("Undo1")->isEnabled());
  EXPECT_EQ(Action("Redo1")->text(), "&Redo Auto");
  Action("Redo1")->trigger();
  EXPECT_GE(Doc().GetBackImage(4, 0), 0);
  EXPECT_FALSE(Action("Redo1")->isEnabled());
}

TEST_F(HistoryUiTest, UndoAndRedoKeysWorkFromTheMapAndFromAPalette) {
  Start();
  Action("Tile1")->trigger();
  ASSERT_TRUE(App().TileSets().isVisible());
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers keys;
    int objectAfter;  // the object of cell (5, 3) after the key: 3 placed, -1 undone
  };
  const std::vector<Case> table = {
      {Qt::Key_Z, Qt::ControlModifier, -1},
      {Qt::Key_Y, Qt::ControlModifier, 3},
      {Qt::Key_F11, Qt::ControlModifier, -1},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 3},
  };
  for (QWidget* target : {static_cast<QWidget*>(&Paint()), static_cast<QWidget*>(App().TileSets().Grid())}) {
    Doc().NewMap(200, 200);
    Session().Tools().SetDrawMode(DrawMode::Object);
    Session().Tools().ChooseObject(3);
    PressMouse({100, 50});
    ASSERT_EQ(Doc().GetObjectNumber(5, 3), 3);
    for (const Case& c : table) {
      TypeKey(target, c.key, c.keys);
      EXPECT_EQ(Doc().GetObjectNumber(5, 3), c.objectAfter)
          << target->objectName().toStdString() << " "
          << QKeySequence(QKeyCombination(c.keys, c.key)).toString().toStdString();
    }
  }
}

TEST_F(HistoryUiTest, TheHistoryDockListsTheStepsAndAClickGoesToOne) {
  Start();
  EXPECT_EQ(Main().History().objectName(), "HistoryDock");
  EXPECT_FALSE(Main().History().isVisible());
  Action("History1")->trigger();
  EXPECT_TRUE(Main().History().isVisible());
  EXPECT_EQ(Rows(), QStringList{"<empty>"});

  ThreeSteps();
  EXPECT_EQ(Rows(), QStringList({"<empty>", "Place Object", "Place Object", "Place Object"}))
      << "the press that changed nothing made no step";
  EXPECT_EQ(CurrentRow(), 3);

  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowCentre(1));
  EXPECT_EQ(Doc().History().Current(), 1u);
  EXPECT_EQ(Doc().GetObjectNumber(5, 3), 4);
  EXPECT_EQ(Doc().GetObjectNumber(7, 3), -1);
  EXPECT_EQ(Doc().GetObjectNumber(10, 3), -1);

  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowCentre(3));
  EXPECT_EQ(Doc().GetObjectNumber(10, 3), 6);

  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowCentre(0));
  EXPECT_EQ(Doc().GetObjectNumber(5, 3), -1);
  EXPECT_FALSE(Doc().Modified()) << "back at the map as it started";

  // A new step drops the ones after the current row.
  PressMouse({250, 50});
  EXPECT_EQ(Rows(), QStringList({"<empty>", "Place Object"}));
  EXPECT_EQ(CurrentRow(), 1);
}

// A Ctrl-drag of Auto at zoom 0.4: a press and three blocks to its right, four steps of one
// stroke, the blocks at columns 0, 4, 8 and 12. A block's border reaches into the next one, so
// each is seen by the cell its own patch alone covers, two columns in.
TEST_F(HistoryUiTest, AStrokeIsOneEntryThatOpensToItsBlocksAndAClickOnItTakesItAllBack) {
  Start();
  Action("History1")->trigger();
  Session().Tools().SetToolMode(ToolMode::Auto);
  PressMouse({5, 5});
  for (const int x : {82, 159, 236}) MoveMouse({x, 5}, Qt::LeftButton, Qt::ControlModifier);
  ASSERT_EQ(Doc().History().Count(), 4u);
  const auto painted = [this](int block) { return Doc().GetBackImage(block + 2, 0) >= 0; };
  EXPECT_EQ(Rows(), QStringList({"<empty>", "Auto stroke \u00B7 4 blocks"}));
  EXPECT_EQ(CurrentRow(), 1);

  TypeKey(&Paint(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(painted(8));
  EXPECT_FALSE(painted(12)) << "one Ctrl+Z takes back the last block";
  EXPECT_EQ(Rows().at(1), "Auto stroke \u00B7 3 of 4 blocks");

  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowCentre(1));
  EXPECT_EQ(Doc().History().Current(), 0u) << "back to before the whole stroke";
  EXPECT_FALSE(painted(0));
  EXPECT_EQ(CurrentRow(), 0);
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowCentre(1));
  EXPECT_EQ(Doc().History().Current(), 4u) << "a stroke taken back is made again whole";
  EXPECT_TRUE(painted(12));

  // The arrow before its name opens it; a block's row goes to that block.
  const QRect strokeRow = List().visualRect(List().model()->index(1, 0));
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, QPoint(strokeRow.left() + 4, strokeRow.center().y()));
  EXPECT_EQ(Doc().History().Current(), 4u) << "the arrow goes nowhere";
  ASSERT_EQ(Rows().size(), 6);
  EXPECT_TRUE(Rows().at(3).endsWith("Auto, block 2"));
  EXPECT_EQ(CurrentRow(), 5);
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowCentre(3));
  EXPECT_EQ(Doc().History().Current(), 2u);
  EXPECT_TRUE(painted(4));
  EXPECT_FALSE(painted(8));
  EXPECT_EQ(CurrentRow(), 3);
  QTest::keyClick(&List(), Qt::Key_Up);
  EXPECT_EQ(Doc().History().Current(), 1u);
  QTest::keyClick(&List(), Qt::Key_Left);
  EXPECT_EQ(Rows().size(), 2) << "Left closes the stroke";
  EXPECT_EQ(CurrentRow(), 1);

  // A new press begins a stroke of its own.
  PressMouse({5, 100});
  EXPECT_EQ(Rows(), QStringList({"<empty>", "Auto"}) + QStringList{"Auto"})
      << "the rest of the stroke went; the press is a step of its own";
}

TEST_F(HistoryUiTest, OpenAndNewStartAFreshHistorySoUndoKeepsTheMap) {
  WriteMarkedMap(Dir("forest.map"), 30, 20);
  Start();
  ThreeSteps();
  prompter.answers = {PromptAnswer::No};
  prompter.openChoices = {{QDir("forest.map")}};
  Action("Open1")->trigger();
  ASSERT_EQ(Doc().MapWidth(), 30);
  EXPECT_FALSE(Action("Undo1")->isEnabled());
  Main().History().show();
  EXPECT_EQ(Rows(), QStringList{"<empty>"});
  TypeKey(&Paint(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Doc().MapGrid().At(1, 1).BackImage, 7) << "an undo right after Open leaves the map";

  Session().Tools().ChooseObject(2);
  Session().Tools().SetDrawMode(DrawMode::Object);
  PressMouse({0, 0});
  EXPECT_EQ(Session().Map().NameLabel(), "Map Name: forest");
  TypeKey(&Paint(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Session().Map().NameLabel(), "forest") << "undone back to the file: nothing unsaved";
}

TEST_F(HistoryUiTest, TheSessionAnnouncesTheChangedCellsOnce) {
  Start();
  QSignalSpy changed(&Session().Map(), &DocumentModel::cellsChanged);
  Session().Tools().SetDrawMode(DrawMode::Object);
  Session().Tools().ChooseObject(5);
  PressMouse({100, 50});
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).value<CellRegion>(), CellRegion{CellRect::OfCell(5, 3)});
  Action("Undo1")->trigger();
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(changed.at(1).at(0).value<CellRegion>(), CellRegion{CellRect::OfCell(5, 3)});
  PressMouse({100, 50}, Qt::RightButton);
  EXPECT_EQ(changed.count(), 2) << "a press that changes nothing announces nothing";
}

// Rows far more than the dock shows: the current one is kept in view as steps come and go, and
// the row under a click is the one chosen, wherever the list is scrolled.
TEST_F(HistoryUiTest, ALongHistoryKeepsTheCurrentRowInViewAndAClickChoosesTheRowUnderIt) {
  Start();
  Main().History().show();
  for (int i = 0; i < 300; ++i) {
    MapEdit edit = Doc().BeginEdit("Light " + std::to_string(i));
    edit.SetLight(i % 40, i / 40, 1 + i % 200);
  }
  QApplication::processEvents();
  const QRect shown = List().viewport()->rect();
  ASSERT_EQ(CurrentRow(), 300);
  EXPECT_TRUE(shown.contains(List().visualRect(List().currentIndex()))) << "the newest step in view";
  EXPECT_EQ(List().indexAt(RowCentre(299)).row(), 299);
  // A click on the row above the current one undoes the newest step.
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowCentre(299));
  EXPECT_EQ(Doc().History().Current(), 299u);
  // Far back: the current row scrolls into view from the other end.
  Doc().GoToStep(5);
  QApplication::processEvents();
  ASSERT_EQ(CurrentRow(), 5);
  EXPECT_TRUE(shown.contains(List().visualRect(List().currentIndex())));
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowCentre(7));
  EXPECT_EQ(Doc().History().Current(), 7u);
  EXPECT_EQ(Rows().at(7), "Light 6");
}

}  // namespace
}  // namespace tarnwick::testing
