// The segment window and the main window's segment controls, on the whole editor.
#include <filesystem>
#include <string>
#include <vector>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest/QTest>

#include "core/segments/segment_file.h"
#include "core/segments/segment_plan.h"
#include "editor_fixture.h"
#include "ui/commands/document_commands.h"
#include "ui/segments/segment_window.h"

namespace tarnwick::testing {
namespace {

// The save question, roughly "Save the map you are working on?". Tests compare it word for word,
// so a change of wording in the editor must be repeated here.
const QString SaveWorkQuestion = QString::fromUtf8("작업중인 맵을 저장하시겠습니까?");

// Each test starts a whole editor and drives its segment window through widgets found by object
// name. The usual path is MakePlan, which fills the boxes, clicks New and saves a plan, then
// BtnEdit, which loads three by three segments of the plan into the document as one map; the
// arrows then shift that window over the plan. File choices and answers are queued on the prompter
// before the click that asks for them.
class SegmentsTest : public EditorTest {
 protected:
  void SetUp() override {
    Start();
    // Borrowed from the application, which has to be started first; the fixture does not own it.
    window_ = &App().Segments();
  }

  SegmentWindow& Window() { return *window_; }
  QLineEdit* Edit(const char* name) { return Named<QLineEdit>(Window(), name); }
  QTableWidget* Grid() { return Named<QTableWidget>(Window(), "SegGrid"); }
  void Click(const char* button) { Named<QPushButton>(Window(), button)->click(); }
  void Arrow(const char* button) { MainNamed<QToolButton>(button)->click(); }

  // A plan saved as plan.mp in the test's folder, shown in the window.
  void MakePlan(const char* ident, const char* cols, const char* rows) {
    Edit("EdIdent")->setText(QString::fromUtf8(ident));
    Edit("EdCol")->setText(cols);
    Edit("EdRow")->setText(rows);
    // New has to come before Save, since it is what turns the three boxes into the grid's plan.
    // The last saved plan's folder is also where the tests look for its .sem files.
    Click("BtnNew");
    prompter.saveChoices = {QDir("plan.mp")};
    Click("BtnSave");
  }

  // A segment file holding one marked cell at (x, y) of its 40 x 40.
  void WriteSegment(const std::string& name, int x, int y, std::uint8_t light) {
    MapValue map;
    // The light value is only a marker: after loading, it shows which segment landed where. x and
    // y must stay below 40, or the mark falls outside the part that is saved.
    MapSetup{map}(x, y).Light = light;
    // A failed ASSERT in a helper returns from the helper only; the calling test runs on and its
    // own checks then fail too.
    ASSERT_TRUE(SaveSegmentFile(map, 0, 0, Dir(name + ".sem")));
  }

 private:
  SegmentWindow* window_ = nullptr;
};

TEST_F(SegmentsTest, WindowCarriesItsTextsAndShowsFromTheMenu) {
  EXPECT_EQ(Window().windowTitle(), QString::fromUtf8("Map方案设置"));
  EXPECT_EQ(Window().size(), QSize(418, 372));
  EXPECT_EQ(Window().window(), &Main()) << "inside the main window, in its dock";
  const std::vector<std::pair<const char*, const char*>> labels = {
      {"Label1", "识别号"}, {"Label2", "列数目"}, {"Label3", "行数目"}};
  for (const auto& [name, text] : labels) EXPECT_EQ(Named<QLabel>(Window(), name)->text(), QString::fromUtf8(text));
  const std::vector<std::pair<const char*, const char*>> buttons = {
      {"BtnNew", "新建"},       {"BtnOpen", "打开"},           {"BtnSave", "保存"},
      {"BtnEdit", "进行编辑"}, {"BtnSaveSegs", "保存编辑方案"}, {"BtnCancel", "取消数据编辑"}};
  for (const auto& [name, text] : buttons)
    EXPECT_EQ(Named<QPushButton>(Window(), name)->text(), QString::fromUtf8(text)) << name;
  EXPECT_EQ(Edit("EdIdent")->text(), "A");
  EXPECT_EQ(Edit("EdCol")->text(), "3");
  EXPECT_EQ(Edit("EdRow")->text(), "3");

  EXPECT_FALSE(Window().isVisible());
  MainNamed<QAction>("NewSegmentMap1")->trigger();
  EXPECT_TRUE(Window().isVisible());
}

// A segment's name is the identifier, then 100 plus the row, then 100 plus the column. Cell (1, 2)
// gives Z101102, and cell (4, 11) gives Z104111.
TEST_F(SegmentsTest, NewFillsTheGridWithTheSegmentNames) {
  Edit("EdIdent")->setText("Z");
  Edit("EdCol")->setText("12");
  Edit("EdRow")->setText("5");
  Click("BtnNew");
  ASSERT_EQ(Grid()->columnCount(), 12);
  ASSERT_EQ(Grid()->rowCount(), 5);
  EXPECT_EQ(Grid()->item(0, 0)->text(), "Z100100");
  EXPECT_EQ(Grid()->item(1, 2)->text(), "Z101102");
  EXPECT_EQ(Grid()->item(4, 11)->text(), "Z104111");

  // Counts that are not positive do nothing; a path in the identifier is refused with a reason.
  Edit("EdCol")->setText("abc");
  // "abc" yields no positive count, so the grid keeps its 12 columns and the user sees no message.
  // The bad identifier below also leaves the grid alone, but with one warning.
  Click("BtnNew");
  EXPECT_EQ(Grid()->columnCount(), 12);
  EXPECT_TRUE(prompter.warnings.empty() && prompter.notices.empty());
  Edit("EdCol")->setText("3");
  Edit("EdIdent")->setText("../x");
  Click("BtnNew");
  EXPECT_EQ(Grid()->columnCount(), 12);
  EXPECT_EQ(prompter.warnings.size(), 1u);
}

// New alone fills the grid without a plan file behind it, and editing needs the saved plan. The
// light value 9 would be lost if the refused edit still replaced the map.
TEST_F(SegmentsTest, EditWithoutAPlanSaysSaveFirstAndLeavesTheMap) {
  Click("BtnNew");
  MapSetup{Doc()}(5, 5).Light = 9;
  MainNamed<QAction>("NewSegmentMap1")->trigger();
  Click("BtnEdit");
  EXPECT_EQ(prompter.notices, std::vector<QString>{QString::fromUtf8(SaveProjectFirstText)});
  EXPECT_FALSE(Doc().SegmentEditing());
  EXPECT_EQ(Doc().MapGrid().At(5, 5).Light, 9);
  EXPECT_TRUE(Window().isVisible());
}

TEST_F(SegmentsTest, SaveOpenAndEditLoadTheWindowOfNineSegments) {
  MakePlan("A", "5", "4");
  EXPECT_EQ(prompter.fileKinds.back(), FileKind::Plan);
  EXPECT_TRUE(std::filesystem::exists(Dir("plan.mp")));
  WriteSegment("A100100", 1, 2, 7);
  WriteSegment("A101102", 3, 4, 8);

  // Opening the plan again fills the boxes and the grid.
  Edit("EdIdent")->setText("Q");
  // The identifier was changed to Q above, so reading A again proves that the box was filled from
  // the file.
  prompter.openChoices = {{QDir("plan.mp")}};
  Click("BtnOpen");
  EXPECT_EQ(Edit("EdIdent")->text(), "A");
  EXPECT_EQ(Grid()->columnCount(), 5);

  MainNamed<QAction>("NewSegmentMap1")->trigger();
  Click("BtnEdit");
  EXPECT_FALSE(Window().isVisible()) << "editing began: the window closes";
  EXPECT_TRUE(Doc().SegmentEditing());
  // Three segments of 40 cells make 120. Files need not exist for the whole window: just two were
  // written, and the others load as empty cells.
  EXPECT_EQ(Doc().MapWidth(), 120);
  EXPECT_EQ(Doc().MapGrid().At(1, 2).Light, 7);
  // A101102 is row 1, column 2 of the plan, so its cell (3, 4) lands at x = 2 * 40 + 3 and y = 1 *
  // 40 + 4.
  EXPECT_EQ(Doc().MapGrid().At(80 + 3, 40 + 4).Light, 8);
  // One pixel more than 120 cells of 19.2 by 12.8 pixels, which is 2304 by 1536. At that size the
  // mouse at (100, 50) below is over cell 5 : 3, as 100 / 19.2 and 50 / 12.8 round down to these.
  EXPECT_EQ(Paint().size(), QSize(2305, 1537));
  Main().RefreshMapName();
  // The label names the segment at the window's top left, not the one under the pointer.
  EXPECT_EQ(MainNamed<QLabel>("LbMapName")->text(), "A100100");

  // The status line counts cells of the whole plan.
  MoveMouse({100, 50});
  EXPECT_EQ(MainNamed<QLabel>("LbXY")->text(), "Map Information: 5 : 3");
}

TEST_F(SegmentsTest, ArrowsMoveTheWindowAndSaveQuestionCancelMeansCancel) {
  MakePlan("A", "5", "5");
  Click("BtnEdit");
  ASSERT_TRUE(Doc().SegmentEditing());

  // Five columns and a window three wide leave room for left columns 0 to 2, so this step is a
  // real move.
  Arrow("BtnRightSeg");
  EXPECT_EQ(Session().Map().Segments().LeftColumn(), 1);
  EXPECT_EQ(Grid()->horizontalScrollBar()->value(), 1) << "the grid follows the window";
  Main().RefreshMapName();
  EXPECT_EQ(MainNamed<QLabel>("LbMapName")->text(), "A100101");
  MoveMouse({100, 50});
  // The same pixel as before the move would be cell 5 of the window; the left column 1 adds its 40
  // cells, giving 45.
  EXPECT_EQ(MainNamed<QLabel>("LbXY")->text(), "Map Information: 45 : 3");

  // With the map modified: Cancel stops, the edit stays; No goes on without saving.
  MapSetup{Doc()}(0, 0).Light = 5;
  MakeUnsavedWork(Doc());
  prompter.answers = {PromptAnswer::Cancel};
  Arrow("BtnDownSeg");
  EXPECT_EQ(prompter.questions.back(), SaveWorkQuestion);
  EXPECT_EQ(Session().Map().Segments().TopRow(), 0);
  EXPECT_EQ(Doc().MapGrid().At(0, 0).Light, 5);
  EXPECT_TRUE(Doc().Modified());

  prompter.answers = {PromptAnswer::No};
  Arrow("BtnDownSeg");
  EXPECT_EQ(Session().Map().Segments().TopRow(), 1);
  // Moving reloads the window from the segment files. None was saved, so the mark set before the
  // question is gone.
  EXPECT_EQ(Doc().MapGrid().At(0, 0).Light, 0);
  EXPECT_FALSE(std::filesystem::exists(Dir("A100101.sem"))) << "No saves nothing";

  // Yes saves the segments, then moves.
  MapSetup{Doc()}(0, 0).Light = 6;
  MakeUnsavedWork(Doc());
  prompter.answers = {PromptAnswer::Yes};
  Arrow("BtnLeftSeg");
  EXPECT_EQ(Session().Map().Segments().LeftColumn(), 0);
  // The window now starts at row 1, column 1, so its cell (0, 0) belongs to A101101, and that is
  // the file to look for.
  EXPECT_TRUE(std::filesystem::exists(Dir("A101101.sem")));
  Arrow("BtnRightSeg");
  Arrow("BtnUpSeg");
  // After going right and up, the window starts at row 0, column 1. A101101 is then one segment
  // down, and its first cell is at y = 40.
  EXPECT_EQ(Doc().MapGrid().At(0, 40).Light, 6) << "segment A101101 kept what was saved";

  // At the edge the window stays, and is loaded again.
  Arrow("BtnUpSeg");
  EXPECT_EQ(Session().Map().Segments().TopRow(), 0);
}

// The arrows move from the grid's visible top-left cell, which the user may have scrolled
// since editing began, and close the segment window as "进行编辑" does.
TEST_F(SegmentsTest, ArrowsMoveFromTheGridsVisibleTopLeftAndCloseTheWindow) {
  MakePlan("A", "7", "7");
  Click("BtnEdit");
  ASSERT_TRUE(Doc().SegmentEditing());

  // Each row gives the grid's scroll position before the arrow and the window's corner after it.
  // With 7 columns and a window of 3, the last left column is 7 - 3 = 4, which is why the final
  // move right from 4 stays at 4.
  const struct {
    const char* arrow;
    int gridLeft;
    int gridTop;
    int left;
    int top;
  } moves[] = {
      {"BtnDownSeg", 2, 1, 2, 2},   {"BtnRightSeg", 3, 0, 4, 0}, {"BtnLeftSeg", 3, 3, 2, 3},
      {"BtnUpSeg", 1, 2, 1, 1},     {"BtnRightSeg", 4, 2, 4, 2},  // no room: the window stays
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(std::string(move.arrow) + " from " + std::to_string(move.gridLeft) + ", " +
                 std::to_string(move.gridTop));
    // The arrow closes the segment window on each pass, so it is opened again before the grid can
    // be scrolled.
    MainNamed<QAction>("NewSegmentMap1")->trigger();
    ASSERT_TRUE(Window().isVisible());
    // A scroll bar clamps its value to its range, and the range is known only after the grid has
    // been laid out. Setting 4 too early would leave a smaller value and test another move.
    ASSERT_TRUE(WaitUntil([this] { return Grid()->horizontalScrollBar()->maximum() >= 4; }));
    Grid()->horizontalScrollBar()->setValue(move.gridLeft);
    Grid()->verticalScrollBar()->setValue(move.gridTop);
    Arrow(move.arrow);
    EXPECT_EQ(Session().Map().Segments().LeftColumn(), move.left);
    EXPECT_EQ(Session().Map().Segments().TopRow(), move.top);
    EXPECT_FALSE(Window().isVisible()) << "editing began: the window closes";
  }
}

// "新建" takes the boxes as typed and leaves them so; "打开" shows the plan file in them.
// Neither scrolls the grid back to its first cell.
TEST_F(SegmentsTest, NewAndOpenKeepTheBoxesAsTheyShouldAndTheGridsScrollPosition) {
  MakePlan("A", "7", "6");
  MainNamed<QAction>("NewSegmentMap1")->trigger();
  ASSERT_TRUE(WaitUntil([this] { return Grid()->horizontalScrollBar()->maximum() >= 3; }));
  Grid()->horizontalScrollBar()->setValue(3);
  Grid()->verticalScrollBar()->setValue(2);

  // Spaces and a leading zero show that New reads the boxes without rewriting them: the names use
  // B and the grid gets 8 columns, while the typed text stays.
  Edit("EdIdent")->setText(" B ");
  Edit("EdCol")->setText("08");
  Edit("EdRow")->setText("9");
  Click("BtnNew");
  EXPECT_EQ(Edit("EdIdent")->text(), " B ");
  EXPECT_EQ(Edit("EdCol")->text(), "08");
  EXPECT_EQ(Edit("EdRow")->text(), "9");
  ASSERT_EQ(Grid()->columnCount(), 8);
  EXPECT_EQ(Grid()->item(0, 0)->text(), "B100100");
  // Seven columns gave a maximum of 4, so eight give 5. Waiting for the new range makes sure that
  // the scroll position is read after the layout, when a reset would show.
  ASSERT_TRUE(WaitUntil([this] { return Grid()->horizontalScrollBar()->maximum() == 5; })) << "laid out again";
  EXPECT_EQ(Grid()->horizontalScrollBar()->value(), 3);
  EXPECT_EQ(Grid()->verticalScrollBar()->value(), 2);

  prompter.openChoices = {{QDir("plan.mp")}};
  Click("BtnOpen");
  EXPECT_EQ(Edit("EdIdent")->text(), "A");
  EXPECT_EQ(Edit("EdCol")->text(), "7");
  EXPECT_EQ(Edit("EdRow")->text(), "6");
  ASSERT_EQ(Grid()->columnCount(), 7);
  ASSERT_TRUE(WaitUntil([this] { return Grid()->horizontalScrollBar()->maximum() == 4; }));
  EXPECT_EQ(Grid()->horizontalScrollBar()->value(), 3);
  EXPECT_EQ(Grid()->verticalScrollBar()->value(), 2);
}

TEST_F(SegmentsTest, OpeningTheToolsMenuMovesTheWindowDown) {
  MakePlan("A", "3", "5");
  Click("BtnEdit");
  // Emitting the signal runs the menu's handlers without putting a popup on the screen. The plan
  // has 5 rows for a window of 3, so there is room to move down from row 0.
  emit Main().Menus().ToolsMenu()->aboutToShow();
  EXPECT_EQ(Session().Map().Segments().TopRow(), 1);
}

TEST_F(SegmentsTest, AfterCancelEditingTheArrowsDoNothing) {
  MakePlan("A", "5", "5");
  Click("BtnEdit");
  MapSetup{Doc()}(3, 3).Light = 4;
  MainNamed<QAction>("NewSegmentMap1")->trigger();
  Click("BtnCancel");
  EXPECT_FALSE(Window().isVisible());
  EXPECT_FALSE(Doc().SegmentEditing());
  for (const char* arrow : {"BtnRightSeg", "BtnDownSeg", "BtnLeftSeg", "BtnUpSeg"}) Arrow(arrow);
  EXPECT_EQ(Session().Map().Segments().LeftColumn(), 0);
  // Right followed by Left would end at column 0 even if both had moved. The mark is the stronger
  // check: no segment file holds it, so a reload would have set it back to 0.
  EXPECT_EQ(Doc().MapGrid().At(3, 3).Light, 4) << "the assembled map stays as an ordinary map";
  EXPECT_TRUE(prompter.questions.empty());
}

// Open foo.map, edit segments, Save As and Enter: foo.map must not become the window.
TEST_F(SegmentsTest, NoEarlierMapIsOfferedOrReplacedDuringOrAfterSegmentEditing) {
  WriteMarkedMap(Dir("foo.map"), 30, 20);
  // The bytes are kept for comparison, so that any write to foo.map shows up, even one that leaves
  // a valid map.
  const std::string foo = ReadBytes(Dir("foo.map"));
  prompter.openChoices = {{QDir("foo.map")}};
  MainNamed<QAction>("Open1")->trigger();
  ASSERT_EQ(Doc().MapFileName(), Dir("foo.map").string());
  MakePlan("F", "3", "3");
  Click("BtnEdit");
  ASSERT_TRUE(Doc().SegmentEditing());

  // The pass during editing has to come first, as the second one cancels the editing for good.
  for (const bool cancelled : {false, true}) {
    if (cancelled) {
      MainNamed<QAction>("NewSegmentMap1")->trigger();
      Click("BtnCancel");
      ASSERT_FALSE(Doc().SegmentEditing());
    }
    EXPECT_EQ(Doc().MapFileName(), "") << cancelled;
    // Qt keeps the [*] placeholder in the title text and shows a star there only while the window
    // is marked as modified.
    EXPECT_EQ(Main().windowTitle(), cancelled ? "Untitled.map[*] - Tarnwick" : "F100100 (segment window)[*] - Tarnwick");
    // Saving the plan and the pass before have left their own entries, and the checks below count
    // from an empty list.
    prompter.saveSuggestions.clear();
    prompter.yesNoQuestions.clear();
    // The user types the old name again: replacing it is asked, and No leaves it.
    prompter.saveChoices = {QDir("foo.map")};
    EXPECT_FALSE(App().Commands().SaveAs()) << cancelled;
    ASSERT_FALSE(prompter.saveSuggestions.empty());
    EXPECT_EQ(prompter.saveSuggestions.front(), QString()) << cancelled << ": no earlier map is offered";
    ASSERT_EQ(prompter.yesNoQuestions.size(), 1u) << cancelled;
    EXPECT_TRUE(prompter.yesNoQuestions[0].startsWith("\"foo.map\" already exists.")) << cancelled;
    EXPECT_EQ(ReadBytes(Dir("foo.map")), foo) << cancelled;
  }
}

TEST_F(SegmentsTest, SaveSegmentsWritesTheNineFilesOrSaysWhyNot) {
  Click("BtnSaveSegs");
  EXPECT_EQ(prompter.notices, std::vector<QString>{QString::fromUtf8(CancelledText)});
  MakePlan("B", "2", "2");
  Click("BtnSaveSegs");  // a plan but no editing: nothing written
  EXPECT_FALSE(std::filesystem::exists(Dir("B100100.sem")));
  Click("BtnEdit");
  // Cell (41, 41) lies in the segment at row 1, column 1, so the change is not in the first
  // segment alone.
  MapSetup{Doc()}(41, 41).Light = 2;
  MakeUnsavedWork(Doc());
  Click("BtnSaveSegs");
  EXPECT_FALSE(Doc().Modified());
  for (const char* name : {"B100100.sem", "B100101.sem", "B101100.sem", "B101101.sem"})
    EXPECT_TRUE(std::filesystem::exists(Dir(name))) << name;
  // The window spans three by three segments but the plan has only two by two. The places outside
  // the plan get no file, so four are written.
  EXPECT_FALSE(std::filesystem::exists(Dir("B100102.sem")));
}

TEST_F(SegmentsTest, WholeMapCommandsRefuseAndTheSaveQuestionSavesSegments) {
  MakePlan("C", "3", "3");
  Click("BtnEdit");
  MakeUnsavedWork(Doc());
  prompter.answers = {PromptAnswer::Yes};
  MainNamed<QAction>("New1")->trigger();
  // Answering Yes writes the segments straight to their own files, with no file dialog. New is
  // then still refused with a notice, because a whole-map command does not apply to a segment
  // window.
  EXPECT_EQ(prompter.saveDialogs, 1) << "only the plan's own save";
  EXPECT_TRUE(std::filesystem::exists(Dir("C100100.sem")));
  EXPECT_EQ(prompter.notices, std::vector<QString>{"Use Segment Tool"});
}

TEST_F(SegmentsTest, ClearSegmentsEmptiesTheMapAndCanBeUndone) {
  MapSetup{Doc()}(7, 7).Light = 3;
  // The mark was written directly into the map, so this makes it part of the saved state that the
  // undo has to return to.
  Doc().MarkSaved();
  MainNamed<QAction>("ClearEditSegments1")->trigger();
  EXPECT_EQ(Doc().MapGrid().At(7, 7).Light, 0);
  EXPECT_TRUE(Doc().Modified()) << "a step away from the saved map";
  // Qt delivers window shortcuts only in the active window, so the main window is activated before
  // Ctrl+Z is sent.
  QApplication::setActiveWindow(&Main());
  QTest::keyClick(&Paint(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Doc().MapGrid().At(7, 7).Light, 3);
  EXPECT_FALSE(Doc().Modified()) << "back at the saved map";
}

}  // namespace
}  // namespace tarnwick::testing
