/*
 * Drives a SegmentPlan together with its MapDocument through creating, saving and opening plans,
 * and through loading, moving and saving a window of three by three segments. The fixture saves a
 * plan first, because a window can only be edited once the plan has a folder, and gives each
 * segment a marker that tells which file an area of the map came from. Edits go through the
 * document, while the plan turns window positions into file names and reads or writes the files.
 * The tests then compare the document's cells, history and modified state, the files on disk, and
 * the observer's counts, which show whether a call took effect or was turned away.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "core/render/status_line.h"
#include "core/segments/plan_file.h"
#include "core/segments/segment_file.h"
#include "core/segments/segment_plan.h"
#include "support/child_process.h"
#include "support/map_fixture.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::HangLimit;
using testing::ReadBytes;
using testing::ReturnsWithin;
using testing::TempDir;
using testing::WriteBytes;

// Separate counters tell a change of plan from a change of window. A call that is refused is
// expected to leave them as they were.
class CountingObserver : public SegmentPlanObserver {
 public:
  void PlanChanged() override { ++plans; }
  void WindowChanged() override { ++windows; }
  int plans = 0;
  int windows = 0;
};

// Every cell of segment (col, row) carries this in MiddleImage.
std::uint16_t Marker(int col, int row) { return static_cast<std::uint16_t>(col * 100 + row + 1); }

std::string SegmentWithMarker(std::uint16_t marker) {
  // Only MiddleImage is set, so Light stays 0 for the edits. Markers start at 1, which keeps
  // segment (0, 0) apart from an empty area, and column 2, row 1 gives 202.
  auto block = std::make_unique<SegmentBlock>();
  for (MapCell& cell : block->Cells) cell.MiddleImage = marker;
  return SegmentBytes(*block);
}

class SegmentPlanTest : public ::testing::Test {
 protected:
  // The order of these members matters: doc refers to the object that owned holds, and plan is
  // built on doc, so each must come after the one it uses.
  std::unique_ptr<MapDocument> owned = std::make_unique<MapDocument>();
  MapDocument& doc = *owned;
  SegmentPlan plan{doc};
  CountingObserver observer;
  TempDir dir;

  // Registered before any plan is made, so the plan created by MakePlan is counted as well.
  void SetUp() override { plan.SetObserver(&observer); }

  // Plan "A" of cols x rows saved in `folder`, with a segment file for every segment.
  void MakePlan(int cols, int rows, const std::filesystem::path& folder) {
    // NewPlan must come before SavePlan, since making a plan forgets the plan folder and saving
    // sets it. The counts are passed as text, as edit boxes would supply them.
    ASSERT_TRUE(plan.NewPlan("A", std::to_string(cols), std::to_string(rows)));
    ASSERT_TRUE(plan.SavePlan(folder / "world.mp", "A", std::to_string(cols), std::to_string(rows)));
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r) WriteBytes(folder / SegmentFileName("A", c, r), SegmentWithMarker(Marker(c, r)));
  }
  void MakePlan(int cols, int rows) { MakePlan(cols, rows, dir.Path()); }

  // The marker of the segment that window area (i, j) holds, 0 when empty, -1 when the area is
  // not one segment's cells throughout.
  int AreaMarker(int i, int j) const {
    // The first cell supplies the marker and the loop compares the whole area with it. A segment
    // shifted by a single cell, or mixed with another, therefore gives -1.
    const int marker = doc.MapGrid().At(40 * i, 40 * j).MiddleImage;
    for (int x = 40 * i; x < 40 * i + 40; ++x)
      for (int y = 40 * j; y < 40 * j + 40; ++y)
        if (doc.MapGrid().At(x, y).MiddleImage != marker) return -1;
    return marker;
  }

  // The Light of segment file `name` at its cell (col, row).
  int LightInFile(const std::filesystem::path& path, int col, int row) const {
    auto block = std::make_unique<SegmentBlock>();
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns an int.
    EXPECT_TRUE(ParseSegmentBytes(ReadBytes(path), *block)) << path;
    return block->At(col, row).Light;
  }
};

TEST_F(SegmentPlanTest, NamesFillThePlan) {
  ASSERT_TRUE(plan.NewPlan(" A ", "3", "3"));
  EXPECT_EQ(plan.Ident(), "A");
  EXPECT_EQ(plan.SegmentNameAt(0, 0), "A100100");
  EXPECT_EQ(plan.SegmentNameAt(2, 0), "A100102");
  EXPECT_EQ(plan.SegmentNameAt(0, 2), "A102100");
  // Positions outside the plan, on either side, give an empty name and not a name for a segment
  // that does not exist.
  EXPECT_EQ(plan.SegmentNameAt(3, 0), "");
  EXPECT_EQ(plan.SegmentNameAt(0, -1), "");

  ASSERT_TRUE(plan.NewPlan("Z", "12", "5"));
  EXPECT_EQ(plan.Columns(), 12);
  EXPECT_EQ(plan.Rows(), 5);
  EXPECT_EQ(plan.SegmentNameAt(11, 4), "Z104111");
  // One notification for each of the two plans. Asking for names adds none.
  EXPECT_EQ(observer.plans, 2);
}

TEST_F(SegmentPlanTest, NewPlanWithoutCountsDoesNothingAndRefusedIdentifiersSaySo) {
  ASSERT_TRUE(plan.NewPlan("A", "3", "3"));
  // Counts that are zero, negative, empty or not plain digits fail without a reason, so there is
  // no message to show. Even a leading blank is enough, although blanks around an identifier are
  // trimmed.
  const std::pair<const char*, const char*> noCounts[] = {{"0", "3"}, {"3", "-1"}, {"x", "3"}, {"", ""}, {" 3", "3"}};
  for (const auto& [cols, rows] : noCounts) {
    const Result result = plan.NewPlan("B", cols, rows);
    EXPECT_FALSE(result) << cols << " x " << rows;
    EXPECT_TRUE(result.Reason().empty()) << "nothing to tell for " << cols << " x " << rows;
  }
  for (const char* ident : {"a/b", "..", "x\\y", "d:", "a\x02" "b"}) {
    const Result result = plan.NewPlan(ident, "3", "3");
    EXPECT_FALSE(result) << ident;
    EXPECT_FALSE(result.Reason().empty()) << ident;
  }
  // Unlike the counts above, 901 is a proper number and fails on the limit of 900. The first plan
  // must survive this and every refusal before it.
  EXPECT_FALSE(plan.NewPlan("A", "901", "1"));
  EXPECT_EQ(plan.Ident(), "A");
  EXPECT_EQ(plan.Columns(), 3);
  EXPECT_EQ(observer.plans, 1);
}

TEST_F(SegmentPlanTest, SaveAndOpenSetThePlanFolderOnlyWhenTheyWork) {
  ASSERT_TRUE(plan.NewPlan("A", "3", "3"));
  EXPECT_FALSE(plan.HasPlanFolder());

  // A refused identifier writes nothing and remembers no folder.
  EXPECT_FALSE(plan.SavePlan(dir / "bad.mp", "../A", "3", "3"));
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.mp"));
  // The parent folder does not exist, so the write itself fails. The folder may only be remembered
  // after the file has been written.
  EXPECT_FALSE(plan.SavePlan(dir / "none" / "x.mp", "A", "3", "3"));
  EXPECT_FALSE(plan.HasPlanFolder());

  // The file holds the edit boxes' values, whatever the plan shown.
  ASSERT_TRUE(plan.SavePlan(dir / "world.mp", " B ", "4", "2"));
  EXPECT_EQ(plan.PlanFolder(), dir.Path());
  EXPECT_EQ(plan.PlanPath(), dir / "world.mp");
  EXPECT_EQ(plan.Ident(), "A");
  PlanFile stored;
  ASSERT_TRUE(ReadPlanFile(dir / "world.mp", stored));
  EXPECT_EQ(stored.Ident, "B");

  // "新建" forgets the folder; a failed open changes nothing; a good one shows the file.
  ASSERT_TRUE(plan.NewPlan("C", "1", "1"));
  EXPECT_FALSE(plan.HasPlanFolder());
  EXPECT_TRUE(plan.PlanPath().empty());
  EXPECT_FALSE(plan.OpenPlan(dir / "missing.mp"));
  // The length byte 2, two dots and 21 zero bytes make a full 24 bytes, so the file is not refused
  // for being short.
  WriteBytes(dir / "evil.mp", std::string("\x02..") + std::string(21, '\0'));
  EXPECT_FALSE(plan.OpenPlan(dir / "evil.mp"));
  EXPECT_FALSE(plan.HasPlanFolder());
  EXPECT_EQ(plan.Ident(), "C");

  // The lookup ignores case and finds world.mp, while PlanPath keeps the spelling that was asked
  // for.
  ASSERT_TRUE(plan.OpenPlan(dir / "WORLD.MP"));
  EXPECT_EQ(plan.Ident(), "B");
  EXPECT_EQ(plan.Columns(), 4);
  EXPECT_EQ(plan.Rows(), 2);
  EXPECT_EQ(plan.PlanFolder(), dir.Path());
  EXPECT_EQ(plan.PlanPath(), dir / "WORLD.MP") << "remembered for the next start, however it was opened";
  EXPECT_EQ(plan.SegmentPath("B100100"), dir / "B100100.sem");
}

TEST_F(SegmentPlanTest, EditingWithoutAPlanFolderTouchesNothing) {
  ASSERT_TRUE(plan.NewPlan("A", "3", "3"));
  // The edit object is a temporary, so it ends with this statement. The change must survive,
  // because the refusal has to come before anything in the document is replaced.
  doc.BeginEdit("Test").CellAt(5, 5)->Light = 3;
  const Result result = plan.EditWindow(0, 0);
  EXPECT_FALSE(result);
  // A notice carries a text for the user, unlike the silent refusals with an empty reason.
  EXPECT_EQ(result.Kind(), ResultKind::Notice);
  EXPECT_EQ(result.Reason(), SaveProjectFirstText);
  EXPECT_FALSE(doc.SegmentEditing());
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.MapGrid().At(5, 5).Light, 3);
  EXPECT_EQ(plan.TopLeftSegmentName(), "");
  EXPECT_EQ(observer.windows, 0);
}

TEST_F(SegmentPlanTest, TwoByTwoPlanLeavesTheThirdColumnAndRowEmpty) {
  MakePlan(2, 2);
  // This cell lies in area (2, 2), which has no segment in a plan of two by two. Loading must
  // empty such areas too and not just fill the ones that have files.
  doc.BeginEdit("Test").CellAt(100, 100)->Light = 1;
  ASSERT_TRUE(plan.EditWindow(0, 0));

  EXPECT_TRUE(doc.SegmentEditing());
  EXPECT_FALSE(doc.Modified());
  // The window keeps its full size of three segments of 40 cells, however small the plan is.
  EXPECT_EQ(doc.MapWidth(), 120);
  EXPECT_EQ(doc.MapHeight(), 120);
  EXPECT_EQ(observer.windows, 1);
  // The names are indexed by column and then row, the reverse of their order in the text:
  // names[1][0] is A100101.
  const SegmentPlan::Names& names = plan.WindowNames();
  EXPECT_EQ(names[0][0], "A100100");
  EXPECT_EQ(names[1][0], "A100101");
  EXPECT_EQ(names[0][1], "A101100");
  EXPECT_EQ(names[1][1], "A101101");
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(names[2][k], "");
    EXPECT_EQ(names[k][2], "");
  }
  EXPECT_EQ(plan.TopLeftSegmentName(), "A100100");
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_EQ(AreaMarker(i, j), (i < 2 && j < 2) ? Marker(i, j) : 0) << i << "," << j;
  // Undoing a step of another map would bring its cells into this window.
  EXPECT_EQ(doc.History().Count(), 0u);
  EXPECT_FALSE(doc.Undo());
  EXPECT_EQ(doc.MapGrid().At(100, 100).Light, 0);
}

TEST_F(SegmentPlanTest, WindowMovesStopAtThePlansEdgesAndStillReload) {
  // With three segments across and down, a plan of 5 by 4 lets the window move to column 2 and row
  // 1 at most.
  MakePlan(5, 4);
  ASSERT_TRUE(plan.EditWindow(0, 0));
  enum class Move { Left, Right, Up, Down };
  struct Step {
    Move move;
    int left;
    int top;
  };
  // Each repeated position is a move against an edge. It succeeds and reloads the same window, so
  // the edit made before it is lost there too.
  const Step steps[] = {
      {Move::Right, 1, 0}, {Move::Right, 2, 0}, {Move::Right, 2, 0}, {Move::Down, 2, 1}, {Move::Down, 2, 1},
      {Move::Left, 1, 1},  {Move::Left, 0, 1},  {Move::Left, 0, 1},  {Move::Up, 0, 0},   {Move::Up, 0, 0},
  };
  int stepNumber = 0;
  for (const Step& step : steps) {
    ++stepNumber;
    // An edit that a reload throws away.
    doc.BeginEdit("Test").CellAt(0, 0)->MiddleImage = 999;
    Result result = Result::Success();
    switch (step.move) {
      case Move::Left: result = plan.MoveWindowLeft(); break;
      case Move::Right: result = plan.MoveWindowRight(); break;
      case Move::Up: result = plan.MoveWindowUp(); break;
      case Move::Down: result = plan.MoveWindowDown(); break;
    }
    ASSERT_TRUE(result) << "step " << stepNumber << ": " << result.Reason();
    EXPECT_EQ(plan.LeftColumn(), step.left) << "step " << stepNumber;
    EXPECT_EQ(plan.TopRow(), step.top) << "step " << stepNumber;
    EXPECT_EQ(plan.WindowOriginX(), 40 * step.left);
    EXPECT_EQ(plan.WindowOriginY(), 40 * step.top);
    EXPECT_EQ(AreaMarker(0, 0), Marker(step.left, step.top)) << "step " << stepNumber;
    // The opposite corner shows that the whole window was loaded for the new position and not only
    // its first segment.
    EXPECT_EQ(AreaMarker(2, 2), Marker(step.left + 2, step.top + 2)) << "step " << stepNumber;
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(plan.TopLeftSegmentName(), SegmentName("A", step.left, step.top));
  }
  // One for opening the window and ten for the moves, including those that stopped at an edge.
  EXPECT_EQ(observer.windows, 11);
}

TEST_F(SegmentPlanTest, StatusLineShowsThePositionInTheWholeMap) {
  MakePlan(5, 4);
  ASSERT_TRUE(plan.EditWindow(2, 1));
  // The window starts at cell (80, 40), so local cell (5, 7) is (85, 47) in the whole map.
  EXPECT_EQ(StatusLineText(doc, 5, 7, plan.WindowOriginX(), plan.WindowOriginY()), "Map Information: 85 : 47");
  // The grid's top-left cell is kept inside the plan.
  ASSERT_TRUE(plan.EditWindow(9, -3));
  EXPECT_EQ(plan.LeftColumn(), 4);
  EXPECT_EQ(plan.TopRow(), 0);
}

TEST_F(SegmentPlanTest, AfterCancellingEditingTheArrowsDoNothing) {
  MakePlan(5, 5);
  doc.SetFileName("town.map");
  ASSERT_TRUE(plan.EditWindow(1, 1));
  EXPECT_EQ(doc.MapFileName(), "") << "the window is not town.map";
  plan.CancelEditing();
  EXPECT_FALSE(doc.SegmentEditing());
  EXPECT_EQ(doc.MapFileName(), "") << "nor is the map it leaves";
  // Opening the window counts once and cancelling once. The refused moves below must add nothing.
  EXPECT_EQ(observer.windows, 2);
  EXPECT_EQ(AreaMarker(0, 0), Marker(1, 1)) << "the assembled map stays";

  // These refusals have no reason, so pressing an arrow while nothing is edited shows no message.
  for (Result result : {plan.MoveWindowLeft(), plan.MoveWindowRight(), plan.MoveWindowUp(), plan.MoveWindowDown()}) {
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.Reason().empty());
  }
  EXPECT_EQ(plan.LeftColumn(), 1);
  EXPECT_EQ(plan.TopRow(), 1);
  EXPECT_EQ(AreaMarker(0, 0), Marker(1, 1));
  EXPECT_EQ(observer.windows, 2);
}

TEST_F(SegmentPlanTest, FailedSegmentWriteIsNamedKeepsModifiedAndTheOthersAreWritten) {
  MakePlan(3, 3);
  ASSERT_TRUE(plan.EditWindow(0, 0));
  // Every area gets the same edit at its local cell (7, 9), so each file can be checked at the
  // same place, and no segment can count as unchanged.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) doc.BeginEdit("Test").CellAt(40 * i + 7, 40 * j + 9)->Light = 99;
  // A folder where segment A100101 (column 1, row 0) belongs cannot be replaced by a file.
  std::filesystem::remove(dir / "A100101.sem");
  // A folder under the segment's name makes exactly one of the nine writes fail, in the middle of
  // the window, so the segments after it show whether saving went on.
  std::filesystem::create_directory(dir / "A100101.sem");

  const Result result = plan.SaveSegmentWindow();
  ASSERT_FALSE(result);
  EXPECT_NE(result.Reason().find("A100101.sem"), std::string::npos) << result.Reason();
  EXPECT_EQ(result.Reason().find("A100100.sem"), std::string::npos) << result.Reason();
  // The document stays modified because part of its content is not on disk yet. Otherwise it could
  // be closed without another save.
  EXPECT_TRUE(doc.Modified());
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      if (c == 1 && r == 0) continue;
      EXPECT_EQ(LightInFile(dir / SegmentFileName("A", c, r), 7, 9), 99) << c << "," << r;
    }
  }

  // With the obstacle gone, a second save must write the segment that failed and only then clear
  // the modified state.
  std::filesystem::remove(dir / "A100101.sem");
  ASSERT_TRUE(plan.SaveSegmentWindow());
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(LightInFile(dir / "A100101.sem", 7, 9), 99);
}

TEST_F(SegmentPlanTest, SegmentsGoBackToTheFolderTheyCameFrom) {
  MakePlan(3, 3);
  ASSERT_TRUE(plan.EditWindow(0, 0));
  doc.BeginEdit("Test").CellAt(1, 1)->Light = 42;

  // Another plan of the same identifier, opened while the window is edited.
  TempDir other;
  // The identifier is the same, so the segment names are the same in both folders and only the
  // folder decides which file is written.
  ASSERT_TRUE(WritePlanFile(other / "other.mp", {"A", 3, 3}));
  WriteBytes(other / "A100100.sem", SegmentWithMarker(77));
  // Opening changes the plan's current folder but not the window. Saving has to use the folder the
  // window was loaded from, or it would overwrite the other plan's segments.
  ASSERT_TRUE(plan.OpenPlan(other / "other.mp"));

  ASSERT_TRUE(plan.SaveSegmentWindow());
  EXPECT_EQ(LightInFile(dir / "A100100.sem", 1, 1), 42);
  auto block = std::make_unique<SegmentBlock>();
  ASSERT_TRUE(ParseSegmentBytes(ReadBytes(other / "A100100.sem"), *block));
  EXPECT_EQ(block->At(1, 1).MiddleImage, 77) << "the other plan's segment is untouched";
  // The other folder started without this segment, so its presence would also show a save that
  // went to the wrong place.
  EXPECT_FALSE(std::filesystem::exists(other / "A100101.sem"));
}

TEST_F(SegmentPlanTest, SavingWithEditingOffWritesNothing) {
  // Before any plan exists, the call answers with a notice. Once a plan is saved but no window is
  // open, the second call below is cancelled without a text.
  Result result = plan.SaveSegmentWindow();
  EXPECT_EQ(result.Kind(), ResultKind::Notice);
  EXPECT_EQ(result.Reason(), CancelledText);

  MakePlan(2, 1);
  const std::string before = ReadBytes(dir / "A100100.sem");
  doc.BeginEdit("Test").CellAt(0, 0)->Light = 5;
  result = plan.SaveSegmentWindow();
  EXPECT_EQ(result.Kind(), ResultKind::Cancelled);
  EXPECT_TRUE(result.Reason().empty());
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(ReadBytes(dir / "A100100.sem"), before);
}

TEST_F(SegmentPlanTest, SegmentThatCannotBeReadIsNamedAndEditingGoesOn) {
  MakePlan(2, 2);
  // The two damaged segments stand for different cases. A101100 is column 0, row 1 and is blocked
  // by a folder, which is an error. A100101 is column 1, row 0 and is absent, which counts as an
  // empty segment.
  std::filesystem::remove(dir / "A101100.sem");
  std::filesystem::create_directory(dir / "A101100.sem");
  std::filesystem::remove(dir / "A100101.sem");  // never saved: simply empty

  const Result result = plan.EditWindow(0, 0);
  ASSERT_FALSE(result);
  EXPECT_NE(result.Reason().find("A101100.sem"), std::string::npos) << result.Reason();
  EXPECT_EQ(result.Reason().find("A100101.sem"), std::string::npos) << result.Reason();
  // A failed result does not mean that nothing was loaded. The readable segments are in place and
  // the window can be edited.
  EXPECT_TRUE(doc.SegmentEditing());
  EXPECT_EQ(AreaMarker(0, 0), Marker(0, 0));
  EXPECT_EQ(AreaMarker(1, 0), 0);
  EXPECT_EQ(AreaMarker(0, 1), 0);
  EXPECT_EQ(AreaMarker(1, 1), Marker(1, 1));
}

TEST_F(SegmentPlanTest, SegmentFilesAreFoundWhateverTheirLetterCase) {
  MakePlan(1, 1);
  // Both letter and extension change case, so loading and saving must each find the file without
  // an exact match.
  std::filesystem::rename(dir / "A100100.sem", dir / "a100100.SEM");
  ASSERT_TRUE(plan.EditWindow(0, 0));
  EXPECT_EQ(AreaMarker(0, 0), Marker(0, 0));

  doc.BeginEdit("Test").CellAt(2, 2)->Light = 8;
  ASSERT_TRUE(plan.SaveSegmentWindow());
  EXPECT_FALSE(std::filesystem::exists(dir / "A100100.sem")) << "the file of another case is the one replaced";
  EXPECT_EQ(LightInFile(dir / "a100100.SEM", 2, 2), 8);
}

TEST_F(SegmentPlanTest, SegmentFileNamesUseTheIdentifiersUtf8Form) {
  ASSERT_TRUE(plan.NewPlan("地图", "1", "1"));
  ASSERT_TRUE(plan.SavePlan(dir / "cn.mp", "地图", "1", "1"));
  // No segment file exists yet, so the window opens empty and succeeds. The file is first created
  // by the save below.
  ASSERT_TRUE(plan.EditWindow(0, 0));
  doc.BeginEdit("Test").CellAt(0, 0)->Light = 6;
  ASSERT_TRUE(plan.SaveSegmentWindow());
  EXPECT_TRUE(std::filesystem::exists(dir / "地图100100.sem"));

  // Replacing the plan first ensures that the name checked afterwards was rebuilt from the file,
  // where the identifier is held in code page 936.
  ASSERT_TRUE(plan.NewPlan("X", "1", "1"));
  ASSERT_TRUE(plan.OpenPlan(dir / "cn.mp"));
  EXPECT_EQ(plan.SegmentNameAt(0, 0), "地图100100");
}

TEST_F(SegmentPlanTest, ClearSegmentsIsAStepThatUndoTakesBack) {
  MakePlan(1, 1);
  ASSERT_TRUE(plan.EditWindow(0, 0));
  ASSERT_FALSE(doc.Modified());
  plan.ClearSegments();
  EXPECT_EQ(AreaMarker(0, 0), 0);
  EXPECT_TRUE(doc.Modified());
  // Loading the window left the history empty, so clearing is its first and only step.
  ASSERT_EQ(doc.History().Count(), 1u);
  EXPECT_EQ(doc.History().Step(0).Name(), "Clear Segments");
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(AreaMarker(0, 0), Marker(0, 0));
  EXPECT_FALSE(doc.Modified()) << "back as loaded";
  EXPECT_TRUE(doc.Redo());
  EXPECT_EQ(AreaMarker(0, 0), 0);

  // The map is already empty after the redo, so no second step may be recorded that would appear
  // to do nothing when undone.
  plan.ClearSegments();
  EXPECT_EQ(doc.History().Count(), 1u) << "clearing an empty map changes nothing";
}

TEST_F(SegmentPlanTest, SegmentsThatAreNotRegularFilesInTheFolderAreRefusedAndTheOthersGoOn) {
  TempDir outside;
  WriteBytes(outside / "victim.sem", SegmentWithMarker(77));
  const std::string victim = ReadBytes(outside / "victim.sem");
  MakePlan(3, 3);
  // Column 1 row 0 leads outside, column 0 row 1 leads nowhere yet, column 2 row 2 is a FIFO.
  const fs::path linked = dir / "A100101.sem", dangling = dir / "A101100.sem", fifo = dir / "a102102.SEM";
  // The regular files go first. If A102102.sem stayed, it would be an exact match and the FIFO
  // under the other spelling would not be used.
  for (const fs::path& path : {linked, dangling, dir / "A102102.sem"}) fs::remove(path);
  fs::create_symlink(outside / "victim.sem", linked);
  fs::create_symlink(outside / "made.sem", dangling);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  // Opening a FIFO can wait for its other end, so the first call runs under a time limit and its
  // result is ignored. The second call gives the result to check.
  ASSERT_TRUE(ReturnsWithin(HangLimit, [&] { (void)plan.EditWindow(0, 0); }));
  const Result loaded = plan.EditWindow(0, 0);
  ASSERT_FALSE(loaded);
  for (const char* name : {"A100101.sem", "A101100.sem", "A102102.sem"})
    EXPECT_NE(loaded.Reason().find(name), std::string::npos) << name << " in " << loaded.Reason();
  EXPECT_NE(loaded.Reason().find("symbolic link"), std::string::npos) << loaded.Reason();
  EXPECT_TRUE(doc.SegmentEditing());
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Areas are given as column and row, so A100101 is (1, 0), A101100 is (0, 1) and A102102 is
      // (2, 2).
      const bool refused = (i == 1 && j == 0) || (i == 0 && j == 1) || (i == 2 && j == 2);
      EXPECT_EQ(AreaMarker(i, j), refused ? 0 : Marker(i, j)) << i << "," << j;
    }
  }

  {
    // The block ends the edit before saving starts, and one edit object gathers the changes of all
    // nine areas.
    MapEdit edit = doc.BeginEdit("Light");
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) edit.CellAt(40 * i + 7, 40 * j + 9)->Light = 99;
  }
  ASSERT_TRUE(ReturnsWithin(HangLimit, [&] { (void)plan.SaveSegmentWindow(); }));
  const Result saved = plan.SaveSegmentWindow();
  ASSERT_FALSE(saved);
  for (const char* name : {"A100101.sem", "A101100.sem", "A102102.sem"})
    EXPECT_NE(saved.Reason().find(name), std::string::npos) << name << " in " << saved.Reason();
  EXPECT_TRUE(doc.Modified());
  // Writing through the first link would change this file, and writing through the dangling one
  // would create made.sem beside it.
  EXPECT_EQ(ReadBytes(outside / "victim.sem"), victim);
  EXPECT_FALSE(fs::exists(outside / "made.sem"));
  // The refused entries must also remain what they were. Replacing a link by a regular file would
  // leave the outside untouched and still be wrong.
  EXPECT_TRUE(fs::is_symlink(linked));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(LightInFile(dir / "A100100.sem", 7, 9), 99);
  EXPECT_EQ(LightInFile(dir / "A102101.sem", 7, 9), 99);
}

TEST_F(SegmentPlanTest, ALoadThatFailsAsAWholeLeavesTheMapAndTheWindowAsTheyWere) {
  // The plan gets a folder of its own below the temporary one, so the test can rename it and put
  // something else in its place.
  const fs::path folder = dir / "plan";
  fs::create_directory(folder);
  MakePlan(5, 5, folder);

  // A plain map with unsaved work, its name and its undo step.
  testing::MapSetup{doc}.Size(70, 50);
  doc.SetFileName("town.map");
  doc.BeginEdit("Light").CellAt(3, 4)->Light = 11;
  // One check serves both stages. The plain map is 70 by 50, so its height is given separately,
  // while a window is square and its size stands for both.
  const auto expectUntouched = [&](const char* when, bool segmentEditing, std::int32_t size) {
    EXPECT_EQ(doc.SegmentEditing(), segmentEditing) << when;
    EXPECT_EQ(doc.MapWidth(), size) << when;
    EXPECT_EQ(doc.MapHeight(), segmentEditing ? size : 50) << when;
    // A segment window has no file name.
    EXPECT_EQ(doc.MapFileName(), segmentEditing ? "" : "town.map") << when;
    EXPECT_EQ(doc.MapGrid().At(3, 4).Light, 11) << when;
    EXPECT_EQ(doc.History().Count(), 1u) << when;
    EXPECT_TRUE(doc.Modified()) << when;
  };

  // The whole folder is gone, so no listing can be made. Unlike a single bad segment, this must
  // stop the load before the document is changed.
  fs::rename(folder, dir / "moved");
  Result result = plan.EditWindow(1, 1);
  EXPECT_FALSE(result);
  EXPECT_NE(result.Reason().find(folder.string()), std::string::npos) << result.Reason();
  expectUntouched("editing a plan whose folder is gone", false, 70);
  EXPECT_EQ(plan.TopLeftSegmentName(), "");
  EXPECT_EQ(observer.windows, 0);

  // Once a window is being edited, a move that cannot load keeps it where it is.
  fs::rename(dir / "moved", folder);
  ASSERT_TRUE(plan.EditWindow(1, 1));
  // Opening the window emptied the history, so this edit is again its only step and the same count
  // applies as before.
  doc.BeginEdit("Light").CellAt(3, 4)->Light = 11;
  fs::rename(folder, dir / "moved");
  // A file at the folder's path is a second way for the listing to fail, besides the missing
  // folder above.
  WriteBytes(folder, "a file where the folder was");
  // The three calls run in this order, and each must fail without moving the window, or the
  // position checked below would differ from (1, 1).
  const Result moves[] = {plan.MoveWindowRight(), plan.MoveWindowDown(), plan.EditWindow(3, 3)};
  for (const Result& move : moves) EXPECT_FALSE(move);
  expectUntouched("moving the window", true, 120);
  EXPECT_EQ(plan.LeftColumn(), 1);
  EXPECT_EQ(plan.TopRow(), 1);
  EXPECT_EQ(plan.TopLeftSegmentName(), "A101101");
  // Only the one successful opening is counted. A notification for a failed move would make a view
  // redraw a window that did not change.
  EXPECT_EQ(observer.windows, 1);
}

}  // namespace
}  // namespace tarnwick
