/*
 * Sends presses and moves through the mouse dispatch and checks what reaches the map, the undo
 * history, the view's preview and the host. A fixture holds the document, tool state, view, a host
 * with prepared dialog answers and an observer of announced regions. The tests set the tool state
 * first, then press or move by cell or by pixel, then read the results back. History and host
 * counters add up within a fixture, so tests that run a table of cases build a fresh one for each
 * case. Painting tools record a step per block or move, while an eraser or attribute stroke
 * becomes a single step.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/object_set.h"
#include "core/tools/mouse_dispatch.h"
#include "support/map_fixture.h"
#include "support/tool_fixture.h"

namespace tarnwick {
namespace {

using testing::ToolFixture;

// The arguments run left, ctrl, alt, right, so Keys(false, false, false, true) is a drag with the
// right button alone, and Keys(true, true) is a Ctrl-drag with the left.
ShiftState Keys(bool left, bool ctrl = false, bool alt = false, bool right = false) {
  ShiftState shift;
  shift.Left = left;
  shift.Ctrl = ctrl;
  shift.Alt = alt;
  shift.Right = right;
  return shift;
}

// What the object, set, light and door tools left on a cell, as text ("object 5, light 9"),
// with "beep" when the host beeped.
std::string PlacementEffect(const ToolFixture& f, int col, int row) {
  std::vector<std::string> parts;
  const MapCell& cell = f.doc->MapGrid().At(col, row);
  // A cell without an object answers -1, so number 0 still counts as an object.
  if (f.doc->GetObjectNumber(col, row) >= 0) parts.push_back("object " + std::to_string(f.doc->GetObjectNumber(col, row)));
  if (cell.Light != 0) parts.push_back("light " + std::to_string(cell.Light));
  if (cell.DoorIndex != 0) parts.push_back("door " + std::to_string(cell.DoorIndex) + "/" + std::to_string(cell.DoorOffset));
  // The beep belongs to the host and not to the cell: one beep earlier in the same fixture would
  // show up in the text for any cell asked about later.
  if (f.host.beeps != 0) parts.push_back("beep");
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

// The palettes' choices and the dialogs' answers, each telling which tool ran.
void AnswerEveryPlacement(ToolFixture& f, const ObjectSet& set) {
  // All the answers are set whatever tool is about to run, and their numbers differ, so the text
  // on the cell names the tool: 5 for the object tool, 9 for a light, 6/2 for a door. The object
  // number that the set leaves comes from the set passed in.
  f.tools.SelectedObject = 5;
  f.tools.CurrentObjectSet = set;
  f.host.lightAnswer = 9;
  f.host.doorAnswered = true;
  f.host.doorByteAnswer = 6;
  f.host.doorOffsetAnswer = 2;
}

class MouseDispatchTest : public ::testing::Test {
 protected:
  // True for a step of any origin, so it says something about a press only in a fixture whose
  // history was empty before it.
  static bool StepRecorded(const ToolFixture& fixture) { return fixture.doc->History().Count() > 0; }
  // Compares all the slots of the grid, cells beyond the map's size included, so a stray write out
  // there fails a test too.
  bool SameGrid(const CellGrid& a, const CellGrid& b) const {
    return std::memcmp(a.Data(), b.Data(), CellGrid::SlotCount * sizeof(MapCell)) == 0;
  }

  ToolFixture f;
};

TEST_F(MouseDispatchTest, PressDispatchTable) {
  struct Case {
    const char* name;
    ToolMode tool;
    DrawMode draw;
    MouseButton button;
    ShiftState shift;
    bool edits;          // a step recorded and Modified set: only for a press that changed cells
    const char* effect;  // what the placement tools left on the cell
  };
  const auto L = MouseButton::Left, R = MouseButton::Right, M = MouseButton::Middle;
  const ShiftState none;
  // Rows that edit nothing do so for different reasons: the button or drawing mode has no action,
  // nothing is selected to place, or the cell has nothing to remove. The effect column covers
  // objects, lights and doors only, so tile and attribute rows that do edit still expect an empty
  // text.
  const Case cases[] = {
      {"auto big", ToolMode::Auto, DrawMode::BigTile, L, none, true, ""},
      {"normal big without a tile", ToolMode::Normal, DrawMode::BigTile, L, none, false, ""},
      {"fill big", ToolMode::Fill, DrawMode::BigTile, L, none, true, ""},
      {"fill attribute right", ToolMode::FillAttribute, DrawMode::BigTile, R, none, true, ""},
      {"fill attribute middle", ToolMode::FillAttribute, DrawMode::BigTile, M, none, false, ""},
      {"fill attribute small", ToolMode::FillAttribute, DrawMode::SmallTile, L, none, false, ""},
      {"auto small", ToolMode::Auto, DrawMode::SmallTile, L, none, true, ""},
      {"normal small", ToolMode::Normal, DrawMode::SmallTile, L, none, false, ""},
      {"fill small", ToolMode::Fill, DrawMode::SmallTile, L, none, false, ""},
      {"object", ToolMode::Normal, DrawMode::Object, L, none, true, "object 5"},
      {"object set", ToolMode::Fill, DrawMode::ObjectSet, L, none, true, "object 7"},
      {"light", ToolMode::Auto, DrawMode::Light, L, none, true, "light 9"},
      {"light with alt on a cell without light", ToolMode::Auto, DrawMode::Light, L, Keys(false, false, true), false,
       "beep"},
      {"door", ToolMode::FillAttribute, DrawMode::Door, L, none, true, "door 6/2"},
      {"eraser right on an empty cell", ToolMode::Eraser, DrawMode::Object, R, none, false, ""},
      {"eraser right on an object", ToolMode::Eraser, DrawMode::Object, R, none, true, "object 8"},
      {"attribute right", ToolMode::Attribute, DrawMode::SmallTile, R, none, true, ""},
      {"attribute middle", ToolMode::Attribute, DrawMode::SmallTile, M, none, false, ""},
      {"auto right", ToolMode::Auto, DrawMode::BigTile, R, none, false, ""},
      {"object right", ToolMode::Normal, DrawMode::Object, R, none, false, ""},
      {"object middle", ToolMode::Normal, DrawMode::Object, M, none, false, ""},
      {"draw mode 2", ToolMode::Auto, static_cast<DrawMode>(2), L, none, false, ""},
      {"draw mode 7", ToolMode::Auto, static_cast<DrawMode>(7), L, none, false, ""},
  };
  ObjectSet set;
  // One entry is enough: it puts object 7 on the pressed cell itself, which tells the set apart
  // from the single object 5.
  set.Entries.push_back(ObjectSetEntry{0, 0, -1, 7});
  for (const Case& c : cases) {
    ToolFixture g;
    // The Eraser's "object 8" is what it finds and erases; other cells start empty.
    const bool erasing = c.tool == ToolMode::Eraser && c.edits;
    // Stored object numbers are one higher than the number read back, as 0 means no object: 9 here
    // is object 8. Writing through MapLoad records no step, so the step found after the press is
    // the eraser's.
    if (erasing) MapLoad{*g.doc}.Grid().At(3, 4).FrontImage = 9;
    // Checked before the press as well, so that the effect found afterwards is known to come from
    // the press, and the erased object is known to have been there.
    EXPECT_EQ(PlacementEffect(g, 3, 4), erasing ? c.effect : "") << c.name;
    AnswerEveryPlacement(g, set);
    g.tools.Tool = c.tool;
    g.tools.Draw = c.draw;
    g.Press(3, 4, c.button, c.shift);
    EXPECT_EQ(StepRecorded(g), c.edits) << c.name;
    EXPECT_EQ(g.doc->Modified(), c.edits) << c.name;
    EXPECT_EQ(PlacementEffect(g, 3, 4), erasing ? "" : c.effect) << c.name;
  }
}

TEST_F(MouseDispatchTest, PlacementThatChangesNothingMakesNoStep) {
  // No object chosen, no set chosen, the door dialog cancelled.
  for (const DrawMode draw : {DrawMode::Object, DrawMode::ObjectSet, DrawMode::Door}) {
    // The fixture's defaults are the point here: no selection is made and no dialog answer is
    // prepared before the press.
    ToolFixture g;
    g.tools.Draw = draw;
    g.Press(3, 4);
    EXPECT_FALSE(StepRecorded(g)) << static_cast<int>(draw);
    EXPECT_FALSE(g.doc->Modified()) << static_cast<int>(draw);
    EXPECT_TRUE(g.observed.regions.empty()) << static_cast<int>(draw);
    EXPECT_EQ(PlacementEffect(g, 3, 4), "") << static_cast<int>(draw);
  }
}

// A door dialog closed without OK leaves no trace, on a cell that has a door too.
TEST_F(MouseDispatchTest, ACancelledDoorDialogMakesNoStepAndLeavesTheMapUnmarked) {
  // Written past the undo history, so the two checks for no step and no Modified flag speak of the
  // cancelled dialog alone.
  testing::MapSetup{*f.doc}(3, 4).DoorIndex = 4;
  f.tools.Draw = DrawMode::Door;
  f.Press(3, 4);
  EXPECT_FALSE(StepRecorded(f));
  EXPECT_FALSE(f.doc->Modified());
  EXPECT_EQ(PlacementEffect(f, 3, 4), "door 4/0");
}

TEST_F(MouseDispatchTest, PixelsBecomeCellsByTheZoom) {
  f.tools.Draw = DrawMode::Object;
  f.tools.SelectedObject = 5;
  // A cell is 48 by 32 pixels at zoom 1. At 0.4 it is 19.2 by 12.8, so pixel (100, 50) is column
  // 5.2 and row 3.9, cut to (5, 3). At 2.0 it is 96 by 64, and the last two cases stand on either
  // side of the first cell's corner.
  const struct {
    double zoom;
    int x, y;
    int col, row;
  } cases[] = {
      {0.4, 100, 50, 5, 3}, {1.0, 100, 50, 2, 1}, {0.05, 0, 0, 0, 0}, {2.0, 95, 63, 0, 0}, {2.0, 96, 64, 1, 1},
  };
  for (const auto& c : cases) {
    // A new map for each case clears the object of the case before, which could otherwise stand in
    // for a press that missed.
    f.doc->NewMap(200, 200);
    f.view.ZoomFactor = c.zoom;
    f.dispatch.MapPaintMouseDown(MouseButton::Left, {}, c.x, c.y);
    EXPECT_EQ(f.doc->GetObjectNumber(c.col, c.row), 5) << c.zoom << " " << c.x << "," << c.y;
  }
  f.doc->NewMap(200, 200);
  // The zoom is still 2.0 from the last case. Dividing -1 by the cell size and cutting toward zero
  // would give 0, so without a test of the sign both presses would put an object on (0, 0).
  f.dispatch.MapPaintMouseDown(MouseButton::Left, {}, -1, 40);
  f.dispatch.MapPaintMouseDown(MouseButton::Left, {}, 40, -1);
  EXPECT_EQ(f.doc->GetObjectNumber(0, 0), -1);
  EXPECT_EQ(f.doc->GetObjectNumber(0, 1), -1);
  EXPECT_FALSE(f.doc->Modified()) << "negative positions address no cell";
}

TEST_F(MouseDispatchTest, AutoAndFillSnapTheirCell) {
  f.tools.SelectedTileSet = 3;
  // Both coordinates go down to a multiple of four. The piece at (4, 4) is only bounded below, as
  // the test does not fix which of the pieces up to 4 is placed.
  f.Press(7, 6);  // Auto: the block at (4, 4)
  EXPECT_EQ(f.doc->GetBigTileSet(4, 4), 3);
  EXPECT_LE(f.doc->GetBigTilePiece(4, 4), 4);
  EXPECT_EQ(f.doc->GetBigTilePiece(2, 2), 5);

  ToolFixture g;
  g.tools.Tool = ToolMode::Fill;
  g.tools.SelectedTileSet = 5;
  // A big tile is stored as set * 50 + piece + 1: 153 is set 3, piece 2. The press at (5, 3) goes
  // down to the even cell (4, 2), finds set 3 there and takes it as the source to replace.
  MapLoad{*g.doc}.Grid().At(4, 2).BackImage = 3 * 50 + 2 + 1;
  g.Press(5, 3);
  EXPECT_EQ(g.tools.FillSourceSet, 3);
  EXPECT_EQ(g.doc->GetBigTileSet(4, 2), 5);
  EXPECT_EQ(g.doc->GetBackImage(6, 2), -1) << "empty positions are another source";
}

TEST_F(MouseDispatchTest, FillOnTheSelectedSetChangesNothingAndMakesNoStep) {
  f.tools.Tool = ToolMode::Fill;
  f.tools.SelectedTileSet = 3;
  // Stored 151 reads back as 150, set 3 and piece 0. The source set equals the selected one, so
  // not even the piece may change.
  MapLoad{*f.doc}.Grid().At(4, 2).BackImage = 3 * 50 + 1;
  f.Press(4, 2);
  EXPECT_EQ(f.doc->GetBackImage(4, 2), 150);
  EXPECT_TRUE(f.observed.regions.empty());
  EXPECT_FALSE(StepRecorded(f));
  EXPECT_FALSE(f.doc->Modified());
}

TEST_F(MouseDispatchTest, FillAttributeButtonChoosesTheMark) {
  f.tools.Tool = ToolMode::FillAttribute;
  (void)f.doc->Resize(10, 10);
  // The press is at (3, 3) and the check at the opposite corner of the ten by ten map, so the mark
  // must have spread across it.
  f.Press(3, 3, MouseButton::Right);
  EXPECT_EQ(int{f.doc->MapGrid().At(9, 9).FrontImage}, FrontMark);
  EXPECT_EQ(int{f.doc->MapGrid().At(9, 9).BackImage}, 0);
  f.Press(3, 3, MouseButton::Middle);
  EXPECT_EQ(int{f.doc->MapGrid().At(0, 0).BackImage}, 0);
}

TEST_F(MouseDispatchTest, CtrlDragWithAutoIsOneStepPerBlock) {
  f.tools.SelectedTileSet = 2;
  f.Press(8, 8);
  // The grid is copied out because the document goes on changing; undo must bring back exactly
  // this state, not just the cell that was painted.
  CellGrid afterFirst;
  afterFirst.CopyFrom(f.doc->MapGrid());

  f.Move(17, 9, Keys(true));  // no Ctrl: nothing painted
  EXPECT_TRUE(SameGrid(f.doc->MapGrid(), afterFirst));
  f.Move(17, 9, Keys(true, true));
  EXPECT_EQ(f.doc->GetBigTileSet(16, 8), 2);
  EXPECT_EQ(f.doc->History().Count(), 2u);
  EXPECT_TRUE(f.doc->Undo());
  EXPECT_TRUE(SameGrid(f.doc->MapGrid(), afterFirst)) << "undo takes back the last step only";
}

TEST_F(MouseDispatchTest, NormalDragPaintsWithCtrlAndErasesWithAlt) {
  f.tools.Tool = ToolMode::Normal;
  f.tools.SelectedTile = 40;
  f.Move(4, 4, Keys(true));
  EXPECT_EQ(f.doc->GetBackImage(4, 4), -1);
  f.Move(4, 4, Keys(true, true));
  EXPECT_EQ(f.doc->GetBackImage(4, 4), 40);
  // The position goes down to the even cell, so Alt at (5, 5) removes the tile painted at (4, 4).
  f.Move(5, 5, Keys(true, false, true));
  EXPECT_EQ(f.doc->GetBackImage(4, 4), -1);
}

TEST_F(MouseDispatchTest, SmallTileCtrlDragPaintsOneStepPerMove) {
  f.tools.Draw = DrawMode::SmallTile;
  f.Move(10, 10, Keys(true));
  EXPECT_EQ(f.doc->GetMiddleImage(10, 10), -1);
  EXPECT_FALSE(f.doc->Modified());
  f.Move(10, 10, Keys(true, true));
  // Which small tile gets painted is left open; any number from 0 up shows that one is there, as
  // an empty cell gives -1.
  EXPECT_GE(f.doc->GetMiddleImage(10, 10), 0);
  EXPECT_TRUE(StepRecorded(f));
  EXPECT_TRUE(f.doc->Modified());
  f.Move(14, 10, Keys(true, true));
  EXPECT_EQ(f.doc->History().Count(), 2u);
  EXPECT_TRUE(f.doc->Undo());
  EXPECT_EQ(f.doc->GetMiddleImage(14, 10), -1) << "undo takes back the last move only";
  EXPECT_GE(f.doc->GetMiddleImage(10, 10), 0);
}

// The steps of one press and its drag are blocks of one stroke; a move without a button, or a
// new press, ends it.
TEST_F(MouseDispatchTest, ThePressAndDragStepsOfOneStrokeShareIt) {
  f.tools.SelectedTileSet = 2;
  f.Press(0, 0);
  f.Move(4, 0, Keys(true, true));
  f.Move(8, 0, Keys(true, true));
  f.Move(12, 0, {});
  f.Move(12, 0, Keys(true, true));  // dragged in with the button held: a stroke of its own
  f.Move(16, 0, Keys(true, true));
  f.Press(20, 0);
  f.tools.Draw = DrawMode::SmallTile;
  f.Press(0, 8, MouseButton::Right);  // changes nothing: the drag's first step begins the stroke
  f.Move(0, 10, Keys(true, true));
  f.Move(3, 10, Keys(true, true));

  const EditHistory& history = f.doc->History();
  // Fatal on a mismatch, since the loop uses the step's index to read strokeStarts, which has
  // eight entries.
  ASSERT_EQ(history.Count(), 8u);
  // Entry i is the index of the step that began the stroke of step i. Steps 0 to 2 are the press
  // at column 0 and the moves to 4 and 8; 3 and 4 follow the move without a button; 5 is the press
  // at column 20 alone. The right press records nothing, so step 6 starts its own stroke and 7
  // joins it.
  const std::vector<std::size_t> strokeStarts = {0, 0, 0, 3, 3, 5, 6, 6};
  for (std::size_t i = 0; i < history.Count(); ++i)
    EXPECT_EQ(history.StrokeAt(i), history.IdAt(strokeStarts[i])) << "step " << i;
}

TEST_F(MouseDispatchTest, APlainDragPaintsWhilePaintingWhileDraggingAndAsksForCtrlOtherwise) {
  struct Case {
    const char* name;
    ToolMode tool;
    DrawMode draw;
    ShiftState shift;
    bool paintWhileDragging;
    bool paints;
    bool asksForCtrl;
  };
  // The hint is due when a plain left drag would have painted with Ctrl held. The Alt row finds an
  // empty cell, so it records no step, yet it must not ask for Ctrl either. Fill and object rows
  // neither paint nor hint, since those tools act on presses.
  const std::vector<Case> table = {
      {"Auto, plain drag", ToolMode::Auto, DrawMode::BigTile, Keys(true), false, false, true},
      {"Auto, plain drag, painting while dragging", ToolMode::Auto, DrawMode::BigTile, Keys(true), true, true, false},
      {"Auto, Ctrl-drag", ToolMode::Auto, DrawMode::BigTile, Keys(true, true), false, true, false},
      {"Auto, no button", ToolMode::Auto, DrawMode::BigTile, Keys(false), true, false, false},
      {"Normal, plain drag", ToolMode::Normal, DrawMode::BigTile, Keys(true), false, false, true},
      {"Normal, plain drag, painting while dragging", ToolMode::Normal, DrawMode::BigTile, Keys(true), true, true, false},
      {"Normal, Alt-drag erases", ToolMode::Normal, DrawMode::BigTile, Keys(true, false, true), false, false, false},
      {"small tiles, plain drag", ToolMode::Auto, DrawMode::SmallTile, Keys(true), false, false, true},
      {"small tiles, painting while dragging", ToolMode::Auto, DrawMode::SmallTile, Keys(true), true, true, false},
      {"Fill never drags", ToolMode::Fill, DrawMode::BigTile, Keys(true), false, false, false},
      {"objects never drag", ToolMode::Normal, DrawMode::Object, Keys(true), true, false, false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    ToolFixture g;
    g.tools.Tool = c.tool;
    g.tools.Draw = c.draw;
    // With a tile and an object chosen, a row that paints nothing cannot owe that to an empty
    // selection.
    g.tools.SelectedTile = 40;
    g.tools.SelectedObject = 5;
    g.tools.PaintWhileDragging = c.paintWhileDragging;
    g.Move(8, 8, c.shift);
    EXPECT_EQ(StepRecorded(g), c.paints);
    EXPECT_EQ(g.host.ctrlHints, c.asksForCtrl ? 1 : 0);
  }
}

TEST_F(MouseDispatchTest, EraserStrokeIsOneUndoStep) {
  {
    // Loaded, not edited, so the row of objects adds no step and the light committed below becomes
    // step one.
    MapLoad load(*f.doc);
    for (int x = 0; x < 20; ++x) load.Grid().At(x, 5).FrontImage = 9;
  }
  f.Cell(1005, 1005).Light = 78;  // an earlier action the stroke must not undo
  f.Commit();
  // Drops the regions announced by the commit, which would otherwise be counted with the three
  // from the stroke.
  f.observed.Clear();
  CellGrid before;
  before.CopyFrom(f.doc->MapGrid());

  f.tools.Tool = ToolMode::Eraser;
  f.Press(2, 5);
  f.Move(3, 5, Keys(true));
  f.Move(4, 5, {});  // no button: nothing erased
  f.Move(5, 5, Keys(true));
  // Columns 2, 3 and 5 are erased and 4 keeps its object. The move without a button does not split
  // the eraser's step: the single undo below restores all three.
  const int expected[] = {9, 9, 0, 0, 9, 0, 9};
  for (int x = 0; x < 7; ++x) EXPECT_EQ(int{f.doc->MapGrid().At(x, 5).FrontImage}, expected[x]) << x;
  EXPECT_TRUE(f.doc->Modified());
  EXPECT_EQ(f.observed.regions.size(), 3u) << "each event that erased announced its cells";

  EXPECT_TRUE(f.doc->Undo());
  EXPECT_TRUE(SameGrid(f.doc->MapGrid(), before));
  // One step is still applied, the light's: the undo went back to it and no further.
  EXPECT_EQ(f.doc->History().Current(), 1u);
}

TEST_F(MouseDispatchTest, AttributeStrokeIsOneUndoStepAndShowsNoStatus) {
  CellGrid before;
  before.CopyFrom(f.doc->MapGrid());
  f.tools.Tool = ToolMode::Attribute;
  f.Press(2, 2, MouseButton::Right);
  f.Move(3, 2, Keys(false, false, false, true));
  f.Move(4, 2, Keys(true, false, false, true));  // right wins over left
  // With the left button alone the brush writes the back mark, where the right one writes the
  // front mark. All four events land in the one step counted below.
  f.Move(5, 2, Keys(true));
  EXPECT_EQ(int{f.doc->MapGrid().At(4, 2).FrontImage}, FrontMark);
  EXPECT_EQ(int{f.doc->MapGrid().At(4, 2).BackImage}, 0);
  EXPECT_EQ(int{f.doc->MapGrid().At(5, 2).BackImage}, BackMark);
  EXPECT_TRUE(f.doc->Modified());
  EXPECT_TRUE(f.host.statusLines.empty());
  EXPECT_FALSE(f.view.PreviewShown);

  EXPECT_EQ(f.doc->History().Count(), 1u);
  EXPECT_TRUE(f.doc->Undo());
  EXPECT_TRUE(SameGrid(f.doc->MapGrid(), before));
}

TEST_F(MouseDispatchTest, MoveShowsStatusAndPreviewOfTheSnappedCell) {
  MapCell& cell = f.Cell(4, 4);
  cell.BackImage = 101;
  cell.FrontImage = 5;
  cell.ObjectLibrary = 2;
  cell.MiddleImage = 61;
  cell.Light = 3;
  f.Move(6, 5);  // Auto on big tiles snaps to (4, 4)
  // The numbers in brackets are the stored values, without one taken off: 5 from FrontImage, 101
  // from BackImage, 61 from MiddleImage, then the light. They were set on (4, 4) only, so the
  // status describes the snapped cell and not (6, 5) under the mouse.
  EXPECT_EQ(f.host.LastStatus(), "Map Information: 101(5)2D(101)2(61)Light:(3)AniFrame:(0)AniTick:(0)");
  EXPECT_TRUE(f.view.PreviewShown);
  EXPECT_EQ(f.view.PreviewCol, 4);
  EXPECT_EQ(f.view.PreviewRow, 4);

  f.tools.Tool = ToolMode::Normal;
  f.Move(6, 5);
  EXPECT_EQ(f.view.PreviewCol, 6);
  EXPECT_EQ(f.view.PreviewRow, 5);
}

TEST_F(MouseDispatchTest, PreviewIsErasedByPressesAndRedrawnByMoves) {
  f.tools.Tool = ToolMode::Normal;
  f.Move(3, 3);
  EXPECT_EQ(f.host.previewChanges, 1);
  f.Move(4, 3);
  EXPECT_EQ(f.host.previewChanges, 3) << "erased, then drawn";
  f.Press(4, 3);
  EXPECT_FALSE(f.view.PreviewShown);
  EXPECT_EQ(f.host.previewChanges, 4);
  f.Press(4, 3);
  EXPECT_EQ(f.host.previewChanges, 4) << "nothing to erase";

  // Brings the preview back, so that the move to a negative position has one to hide.
  f.Move(4, 3);
  const std::size_t statuses = f.host.statusLines.size();
  f.dispatch.MapPaintMouseMove({}, -3, 10);
  EXPECT_FALSE(f.view.PreviewShown);
  EXPECT_EQ(f.host.statusLines.size(), statuses) << "no cell, no status";
}

TEST_F(MouseDispatchTest, DragFarBeyondTheGridShowsCoordinatesOnly) {
  f.tools.Tool = ToolMode::Normal;
  f.view.ZoomFactor = 0.05;
  f.dispatch.MapPaintMouseMove(Keys(true, true), 3600, 16);  // 2.4 pixels a column
  // At zoom 0.05 a cell is 2.4 by 1.6 pixels: 3600 / 2.4 is column 1500 and 16 / 1.6 is row 10. No
  // cell exists there to describe, so the status gives the coordinates.
  EXPECT_EQ(f.host.LastStatus(), "Map Information: 1500 : 10");
  EXPECT_EQ(f.view.PreviewCol, 1500);
  f.dispatch.MapPaintMouseMove(Keys(true, true), 2147483647, 2147483647);
  // At the largest int only the start of the text is compared; the point is that the move gets
  // through and still reports a status.
  EXPECT_EQ(f.host.LastStatus().rfind("Map Information: ", 0), 0u);
}

TEST_F(MouseDispatchTest, SegmentEditingStatusAddsTheWindowOrigin) {
  f.tools.Tool = ToolMode::Normal;
  f.doc->SetSegmentEditing(true);
  f.dispatch.SetWindowOrigin(40, 80);
  f.Move(3, 4);
  // The origin is added to the cell under the mouse: 40 + 3 and 80 + 4.
  EXPECT_EQ(f.host.LastStatus(), "Map Information: 43 : 84");
}

}  // namespace
}  // namespace tarnwick
