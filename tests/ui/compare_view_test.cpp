// The compare view: File > Compare With... and Open Conflicts..., the Differences dock, F7 and
// Shift+F7, taking a side's values, and the outlines over the map.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include "core/compare/change_outlines.h"
#include "core/compare/conflict_list.h"
#include "core/render/view_state.h"
#include "core/tools/tool_state.h"
#include "editor_fixture.h"
#include "ui/commands/document_commands.h"
#include "ui/compare/compare_commands.h"
#include "ui/compare/compare_view.h"
#include "ui/compare/difference_list_model.h"
#include "ui/compare/differences_dock.h"
#include "ui/models/compare_model.h"

namespace tarnwick::testing {
namespace {

class CompareViewTest : public EditorTest {
 protected:
  QAction* Action(const char* name) { return MainNamed<QAction>(name); }
  DifferencesDock& Dock() { return App().Compare().Dock(); }
  CompareModel& Compare() { return Session().Compare(); }
  // Each row's cell and layers.
  QStringList Rows() {
    QStringList rows;
    QAbstractItemModel* model = Dock().List().model();
    for (int row = 0; row < model->rowCount(); ++row)
      rows << model->index(row, 0).data().toString() + " " + model->index(row, 1).data().toString();
    return rows;
  }
  QString Summary() { return Dock().Summary().text(); }
  void F7(Qt::KeyboardModifiers keys = {}) { TypeKey(&Paint(), Qt::Key_F7, keys); }
  std::optional<CellPoint> Current() { return Compare().Current(); }

  // Writes a map of 60 x 50 cells, the cells set by `fill`.
  void WriteMap(const std::string& name, const std::function<void(MapSetup&)>& fill) {
    MapValue map;
    {
      MapSetup setup{map};
      setup.Size(60, 50);
      fill(setup);
    }
    ASSERT_TRUE(WriteMapFile(map, Dir(name)));
  }
  // This map and the other: they differ in the light of (3, 2), the tiles of (10, 4) and the
  // object of (40, 30), which lies out of sight at the start.
  void WriteTwoMaps() {
    WriteMap("mine.map", [](MapSetup& map) {
      map(3, 2).Light = 1;
      map(10, 4).BackImage = 5;
      map(20, 20).Light = 4;
    });
    WriteMap("other.map", [](MapSetup& map) {
      map(3, 2).Light = 6;
      map(10, 4).BackImage = 9;
      map(20, 20).Light = 4;
      map(40, 30).FrontImage = 2;
    });
  }
  void CompareWithOther() {
    App().Commands().OpenFile(QDir("mine.map"));
    prompter.openChoices.push_back({QDir("other.map")});
    Action("CompareWith1")->trigger();
    ASSERT_TRUE(Compare().Active());
  }
  // The pixels the window shows of the view, the overlay included: what the last paints left
  // on screen, not a drawing made afresh.
  QImage Screen() {
    const QRect visible = Paint().visibleRegion().boundingRect();
    const QPoint at = Paint().mapTo(&Main(), visible.topLeft());
    return Main().screen()->grabWindow(Main().winId(), at.x(), at.y(), visible.width(), visible.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  // The paint-area pixels of a cell at the current zoom, with one more on every side: where its
  // outline lies.
  QRect OutlineBox(int x, int y) {
    const double zoom = Session().View().State().ZoomFactor;
    const auto at = [zoom](int mapCoordinate) { return static_cast<int>(mapCoordinate * zoom); };
    return QRect(QPoint(at(x * 48) - 1, at(y * 32) - 1), QPoint(at((x + 1) * 48), at((y + 1) * 32)));
  }
  // Whether the screen shows exactly the map's backing image over `box`.
  bool ShowsTheMapAlone(const QRect& box) {
    Session().View().State().PreviewShown = false;
    const QImage screen = Screen();
    const QRect visible = Paint().visibleRegion().boundingRect();
    const QImage backing = Paint().BackingImage().convertToFormat(QImage::Format_RGB32);
    for (int y = box.top(); y <= box.bottom(); ++y)
      for (int x = box.left(); x <= box.right(); ++x)
        if (screen.pixel(x - visible.x(), y - visible.y()) != backing.pixel(x - Paint().BackingOrigin().x(), y - Paint().BackingOrigin().y()))
          return false;
    return true;
  }
};

TEST_F(CompareViewTest, ComparingWalksTakesUndoesAndFollowsEdits) {
  WriteTwoMaps();
  Start();
  CompareWithOther();
  EXPECT_TRUE(Dock().isVisible());
  EXPECT_EQ(Rows(), (QStringList{"3, 2 lights", "10, 4 tiles", "40, 30 objects"}));
  EXPECT_EQ(Summary(), "3 cells differ from other.map.");
  QAbstractItemModel* model = Dock().List().model();
  EXPECT_EQ(model->index(0, 2).data().toString(), "light 1");
  EXPECT_EQ(model->index(0, 3).data().toString(), "light 6");
  EXPECT_FALSE(Dock().TakeButton(ComparedSide::Ours)->isVisible());

  // The light's outline is drawn over the map, in the lights' colour.
  const QRect light = OutlineBox(3, 2);
  EXPECT_TRUE(WaitUntil(
      [&] { return Screen().pixel(light.topLeft()) == DiffOutlineColours[static_cast<int>(CellLayer::Light)]; }));
  EXPECT_FALSE(ShowsTheMapAlone(light));

  // F7 and Shift+F7 walk the differences in order, round the ends, and the view follows.
  const struct {
    Qt::KeyboardModifiers keys;
    CellPoint to;
  } walk[] = {{{}, {3, 2}}, {{}, {10, 4}}, {{}, {40, 30}}, {{}, {3, 2}}, {Qt::ShiftModifier, {40, 30}},
              {Qt::ShiftModifier, {10, 4}}};
  for (const auto& step : walk) {
    F7(step.keys);
    ASSERT_TRUE(Current());
    EXPECT_EQ(*Current(), step.to);
    EXPECT_EQ(Dock().List().currentIndex().row(), Dock().Rows().RowOf(step.to));
    const QRect seen(QPoint(Main().View().horizontalScrollBar()->value(), Main().View().verticalScrollBar()->value()),
                     Main().View().viewport()->size());
    EXPECT_TRUE(seen.contains(OutlineBox(step.to.X, step.to.Y).center())) << step.to.X << ", " << step.to.Y;
  }

  // A click on a row goes there; Take Other takes the other's light as one named step.
  Dock().List().setCurrentIndex(model->index(0, 0));
  ASSERT_EQ(*Current(), (CellPoint{3, 2}));
  Dock().TakeButton(ComparedSide::Other)->click();
  EXPECT_EQ(Doc().MapGrid().At(3, 2).Light, 6);
  EXPECT_EQ(Rows(), (QStringList{"10, 4 tiles", "40, 30 objects"}));
  EXPECT_EQ(Action("Undo1")->text(), "&Undo Take Other (3, 2)");
  EXPECT_FALSE(Dock().TakeButton(ComparedSide::Other)->isEnabled()) << "the difference gone to is resolved";
  // The outline went without a trail.
  F7();
  EXPECT_EQ(*Current(), (CellPoint{10, 4}));
  ASSERT_TRUE(WaitUntil([&] { return ShowsTheMapAlone(light); }));

  Action("Undo1")->trigger();
  EXPECT_EQ(Doc().MapGrid().At(3, 2).Light, 1);
  EXPECT_EQ(Rows(), (QStringList{"3, 2 lights", "10, 4 tiles", "40, 30 objects"}));

  // An edit is compared as it is made: an object where the other map has none.
  Main().View().horizontalScrollBar()->setValue(0);
  Main().View().verticalScrollBar()->setValue(0);
  Session().Tools().SetDrawMode(DrawMode::Object);
  Session().Tools().ChooseObject(4);
  PressMouse({100, 50});  // cell (5, 3) at zoom 0.4
  EXPECT_EQ(Rows(), (QStringList{"3, 2 lights", "5, 3 objects", "10, 4 tiles", "40, 30 objects"}));
  EXPECT_EQ(Summary(), "4 cells differ from other.map.");
  ASSERT_TRUE(WaitUntil([&] { return !ShowsTheMapAlone(OutlineBox(5, 3)); }));

  // Closing the comparison takes the outlines away and empties the dock.
  Action("CloseComparison1")->trigger();
  EXPECT_FALSE(Compare().Active());
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_FALSE(Action("NextDifference1")->isEnabled());
  ASSERT_TRUE(WaitUntil([&] { return ShowsTheMapAlone(Paint().visibleRegion().boundingRect()); }));
}

TEST_F(CompareViewTest, AnotherMapEndsTheComparisonAndAResizeComparesAgain) {
  WriteTwoMaps();
  Start();
  CompareWithOther();
  Doc().Resize(8, 8);
  EXPECT_TRUE(Compare().Active()) << "the same map resized";
  EXPECT_EQ(Rows(), (QStringList{"3, 2 lights", "10, 4 tiles", "20, 20 lights", "40, 30 objects"}))
      << "cells beyond the size are empty";
  prompter.answers.push_back(PromptAnswer::No);  // the resize is not saved
  App().Commands().OpenFile(QDir("other.map"));
  EXPECT_FALSE(Compare().Active());
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_TRUE(Dock().Summary().text().startsWith("Nothing is compared."));
}

// What a merge leaves: OUT with its list beside it, each conflict keeping ours.
class ConflictsTest : public CompareViewTest {
 protected:
  void WriteMerge(const std::string& listText = std::string()) {
    WriteMap("town.map", [](MapSetup& map) {
      map(2, 2).Light = 2;
      map(4, 1).BackImage = 5;
    });
    ConflictList list;
    list.Base = list.Ours = list.Theirs = list.Out = {60, 50};
    list.Conflicts = {{4, 1, CellLayer::BigTile, 0, 5, 6}, {2, 2, CellLayer::Light, 0, 2, 3}};
    std::string json;
    AppendConflictListJson(json, list);
    std::ofstream(Dir("town.map.conflicts.json")) << (listText.empty() ? json : listText);
  }
};

TEST_F(ConflictsTest, TheListBesideTheMapIsShownAndResolvedOneByOne) {
  WriteMerge();
  Start();
  App().Commands().OpenFile(QDir("town.map"));
  Action("OpenConflicts1")->trigger();
  EXPECT_EQ(prompter.openDialogs, 0) << "the list beside the map needs no dialog";
  ASSERT_EQ(Compare().Shown(), CompareModel::Kind::Conflicts);
  EXPECT_EQ(Rows(), (QStringList{"2, 2 lights", "4, 1 tiles"}));
  EXPECT_EQ(Summary(), "2 cells with conflicts left, from town.map.conflicts.json.");
  EXPECT_TRUE(Dock().TakeButton(ComparedSide::Ours)->isVisibleTo(&Dock()));
  EXPECT_TRUE(Dock().TakeButton(ComparedSide::Theirs)->isVisibleTo(&Dock()));
  EXPECT_FALSE(Dock().TakeButton(ComparedSide::Other)->isVisibleTo(&Dock()));
  QAbstractItemModel* model = Dock().List().model();
  EXPECT_EQ(model->index(0, 3).data().toString(), "light 2");
  EXPECT_EQ(model->index(0, 4).data().toString(), "light 3");
  ASSERT_TRUE(WaitUntil([&] { return Screen().pixel(OutlineBox(2, 2).topLeft()) == MergeOutlineColours[ConflictKind - 1]; }));

  F7();
  Dock().TakeButton(ComparedSide::Theirs)->click();
  EXPECT_EQ(Doc().MapGrid().At(2, 2).Light, 3);
  EXPECT_EQ(Rows(), (QStringList{"4, 1 tiles"}));
  F7();
  EXPECT_EQ(*Current(), (CellPoint{4, 1}));
  // With the dock hidden, and the view grown into its place, so that nothing but the outline
  // changes on screen.
  const int repaints = Paint().FullRepaintCount();
  Dock().hide();
  ASSERT_TRUE(WaitUntil([&] { return Paint().FullRepaintCount() > repaints && !ShowsTheMapAlone(OutlineBox(4, 1)); }));
  App().Compare().Commands().TakeCurrent(ComparedSide::Ours);
  EXPECT_EQ(Doc().MapGrid().At(4, 1).BackImage, 5);
  EXPECT_TRUE(Rows().isEmpty());
  // Nothing of the map changed, yet the outline goes from the screen.
  EXPECT_TRUE(WaitUntil([&] { return ShowsTheMapAlone(OutlineBox(4, 1)); }));
  EXPECT_EQ(Summary(), "Every conflict of town.map.conflicts.json is resolved.");

  // Ours was already there: the one step is the take of theirs, and undoing it opens that
  // conflict again.
  EXPECT_EQ(Action("Undo1")->text(), "&Undo Take Theirs (2, 2)");
  Action("Undo1")->trigger();
  EXPECT_EQ(Rows(), (QStringList{"2, 2 lights"}));
}

TEST_F(ConflictsTest, AListThatCannotBeUsedIsRefusedAndChangesNothing) {
  const struct {
    const char* what;
    std::function<void()> spoil;
    const char* reason;  // in the warning
  } cases[] = {
      {"damaged JSON", [this] { WriteMerge("{\"sizes\": {\"base\": 5"); }, "cannot be used"},
      {"another map's list",
       [this] {
         WriteMerge("{\"sizes\":{\"base\":{\"width\":9,\"height\":9},\"ours\":{\"width\":9,\"height\":9},"
                      "\"theirs\":{\"width\":9,\"height\":9},\"out\":{\"width\":9,\"height\":9}},\"fromTheirs\":0,"
                      "\"conflicts\":[]}");
       },
       "9 x 9"},
      {"a folder in its place",
       [this] {
         WriteMerge();
         std::filesystem::remove(Dir("town.map.conflicts.json"));
         std::filesystem::create_directory(Dir("town.map.conflicts.json"));
       },
       "cannot be used"},
  };
  WriteTwoMaps();
  Start();
  for (const auto& c : cases) {
    std::error_code ignored;
    std::filesystem::remove_all(Dir("town.map.conflicts.json"), ignored);
    c.spoil();
    App().Commands().OpenFile(QDir("town.map"));
    // A comparison is open when the list is refused: it stays.
    prompter.openChoices.push_back({QDir("other.map")});
    Action("CompareWith1")->trigger();
    const QStringList before = Rows();
    const std::size_t warnings = prompter.warnings.size();
    Action("OpenConflicts1")->trigger();
    ASSERT_EQ(prompter.warnings.size(), warnings + 1) << c.what;
    EXPECT_TRUE(prompter.warnings.back().contains(c.reason)) << c.what << ": " << prompter.warnings.back().toStdString();
    EXPECT_EQ(Compare().Shown(), CompareModel::Kind::OtherMap) << c.what;
    EXPECT_EQ(Rows(), before) << c.what;
  }
}

TEST_F(ConflictsTest, WithoutAListBesideTheMapOneIsChosen) {
  WriteMerge();
  std::filesystem::rename(Dir("town.map.conflicts.json"), Dir("merge.json"));
  Start();
  App().Commands().OpenFile(QDir("town.map"));
  prompter.openChoices.push_back({QDir("merge.json")});
  Action("OpenConflicts1")->trigger();
  EXPECT_EQ(prompter.fileKinds.back(), FileKind::ConflictList);
  EXPECT_EQ(Rows(), (QStringList{"2, 2 lights", "4, 1 tiles"}));
}

}  // namespace
}  // namespace tarnwick::testing
