/*
 * Checks the object editor without a window: the model holding the entries under edit, the
 * geometry that turns pixels into cells, press and key handling, and painting. Model tests call
 * the model directly and read EditEntries back. Press tests drive an editor on a hand-moved clock,
 * so a press goes from pixel to cell to a change in editor.Model and comes back as an Effect.
 * Paint tests compare the calls a recording canvas took, in order, so a changed drawing order
 * fails too.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/imagelib/library_ids.h"
#include "core/objects/object_editor_canvas.h"
#include "core/objects/object_editor_model.h"
#include "core/objects/object_set.h"
#include "core/util/map_units.h"
#include "support/recording_canvas.h"

namespace tarnwick {
namespace {

using testing::CanvasCall;
using testing::RecordingCanvas;
using Effect = EditorPress::Effect;
using namespace std::chrono_literals;

// The -1 defaults mean no tile and no object. They have to be given, since 0 is itself an index
// and a plain ObjectSetEntry{} holds 0 in both.
ObjectSetEntry Entry(int dx, int dy, int tile = -1, int object = -1) { return ObjectSetEntry{dx, dy, tile, object}; }

// Entries as "Dx,Dy" in list order.
std::string Cells(const ObjectEditorModel& model) {
  std::string text;
  for (const ObjectSetEntry& e : model.EditEntries)
    text += (text.empty() ? "" : " ") + std::to_string(e.Dx) + "," + std::to_string(e.Dy);
  return text;
}

TEST(ObjectEditorModel, NewEntriesFollowTheOrderRule) {
  ObjectEditorModel model;
  // Each new entry goes in front of the first one with a greater Dy, or to the end if there is
  // none: 3,0 lands after 1,0 and before 2,1. Light and door calls that find no entry place theirs
  // by the same rule.
  model.UpsertEntry(0, 2, NotGiven, 5, NotGiven);
  model.UpsertEntry(1, 0, NotGiven, 5, NotGiven);
  model.SetEntryLight(2, 1, 3);
  model.SetEntryDoor(3, 0, 1, 1, false);
  model.UpsertEntry(4, -1, 7, NotGiven, NotGiven);
  EXPECT_EQ(Cells(model), "4,-1 1,0 3,0 2,1 0,2") << "by row, and within a row by creation";

  // Loaded entries keep their order; a new one goes before the first entry of a lower row.
  const ObjectSet loaded{{Entry(0, 5), Entry(0, 1), Entry(0, 9)}};
  model.LoadEntries(&loaded);
  // Row 3 goes before 0,5, the first entry with a greater Dy, although 0,1 stands further on: the
  // list is not sorted. No entry lies below row 9, so 2,9 goes last.
  model.UpsertEntry(1, 3, NotGiven, 5, NotGiven);
  model.UpsertEntry(2, 9, NotGiven, 5, NotGiven);
  EXPECT_EQ(Cells(model), "1,3 0,5 0,1 0,9 2,9");
}

TEST(ObjectEditorModel, UpsertFillsTheFirstEntryAndTogglesMarks) {
  ObjectEditorModel model;
  const ObjectSet loaded{{Entry(0, 0, 10, 20), Entry(0, 0, 11, 21)}};
  model.LoadEntries(&loaded);
  model.UpsertEntry(0, 0, NotGiven, 30, NotGiven);
  model.UpsertEntry(0, 0, 12, NotGiven, NotGiven);
  EXPECT_EQ(model.EditEntries[0].ObjectRef, 30);
  EXPECT_EQ(model.EditEntries[0].TileIndex, 12);
  EXPECT_EQ(model.EditEntries[1].ObjectRef, 21) << "only the first entry at the cell";

  model.UpsertEntry(0, 0, NotGiven, NotGiven, 2);
  EXPECT_EQ(int{model.EditEntries[0].Marks}, 2);
  model.UpsertEntry(0, 0, NotGiven, NotGiven, 2);
  EXPECT_EQ(int{model.EditEntries[0].Marks}, 0) << "a second click removes the mark";
  model.UpsertEntry(5, 5, NotGiven, NotGiven, 3);
  const ObjectSetEntry* made = model.FindEntry(5, 5);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(int{made->Marks}, 3) << "both buttons set both marks at once";
  EXPECT_EQ(made->TileIndex, -1);
  EXPECT_EQ(made->ObjectRef, -1);

  const std::vector<ObjectSetEntry> before = model.EditEntries;
  // Unlike NotGiven, which leaves a field as it is, a -1 for tile or object turns down the whole
  // call: the second one also carries mark 1, yet no entry appears at 7,7.
  model.UpsertEntry(0, 0, -1, NotGiven, NotGiven);
  model.UpsertEntry(7, 7, NotGiven, -1, 1);
  EXPECT_EQ(model.EditEntries, before) << "-1 is no choice";
}

TEST(ObjectEditorModel, LightAndBothDoorModes) {
  ObjectEditorModel model;
  model.SetEntryLight(1, 1, 300);
  model.SetEntryLight(2, 2, -1);
  ASSERT_EQ(model.EditEntries.size(), 1u);
  EXPECT_EQ(int{model.EditEntries[0].LightValue}, 44);
  EXPECT_EQ(model.EditEntries[0].TileIndex, -1);
  EXPECT_EQ(model.EditEntries[0].ObjectRef, -1);

  model.SetEntryDoor(1, 1, 5, 2, false);
  // The door byte holds the number in its low seven bits and DoorCore in 128. With the last
  // argument true, the entry that already has number 5 gets the bit and the new offset, and the 9
  // is dropped. With false the number is replaced and the bit stays.
  model.SetEntryDoor(1, 1, 9, 3, true);
  EXPECT_EQ(int{model.EditEntries[0].DoorValue}, 5 | 128) << "Door Core keeps the number";
  EXPECT_EQ(int{model.EditEntries[0].DoorOffsetValue}, 3);
  model.SetEntryDoor(1, 1, 7, 300, false);
  EXPECT_EQ(int{model.EditEntries[0].DoorValue}, 7 | 128) << "Door keeps DoorCore";
  EXPECT_EQ(int{model.EditEntries[0].DoorOffsetValue}, 44);

  model.SetEntryDoor(4, 4, 6, 1, true);
  EXPECT_EQ(int{model.FindEntry(4, 4)->DoorValue}, 6 | 128) << "a new entry takes the number too";
  model.SetEntryDoor(5, 5, -1, 1, false);
  model.SetEntryDoor(5, 5, 1, -1, false);
  EXPECT_EQ(model.FindEntry(5, 5), nullptr);
}

TEST(ObjectEditorModel, FindDeleteShiftAndClear) {
  ObjectEditorModel model;
  const ObjectSet loaded{{Entry(0, 0, 2, -1), Entry(0, 0, -1, 8), Entry(1, 0, -1, 9), Entry(-2147483647 - 1, 0)}};
  model.LoadEntries(&loaded);
  // FindEntry and UpsertEntry choose differently when a cell has several entries: FindEntry
  // returns the last, UpsertEntry fills the first.
  EXPECT_EQ(model.FindEntry(0, 0)->ObjectRef, 8) << "the last entry at the cell";
  EXPECT_EQ(model.FindEntry(3, 3), nullptr);

  model.ShiftEntries(ShiftDirection::Left);
  EXPECT_EQ(Cells(model), "0,0 -1,0 0,0 2147483647,0") << "the tile stays; others move left (wrapping)";
  // Down cancels one Up and Right cancels the Left, so the moved entries end one row up in their
  // first column.
  model.ShiftEntries(ShiftDirection::Down);
  model.ShiftEntries(ShiftDirection::Right);
  model.ShiftEntries(ShiftDirection::Up);
  model.ShiftEntries(ShiftDirection::Up);
  EXPECT_EQ(Cells(model), "0,0 0,-1 1,-1 -2147483648,-1");

  model.DeleteEntriesAt(0, 0);
  EXPECT_EQ(model.EditEntries.size(), 3u);
  model.DeleteEntriesAt(0, -1);
  EXPECT_EQ(Cells(model), "1,-1 -2147483648,-1");
  model.ClearEntries();
  EXPECT_TRUE(model.EditEntries.empty());
}

TEST(ObjectEditorModel, AnimationControlsComeFromTheFirstEntryAndGoToAll) {
  ObjectEditorModel model;
  ObjectEditorControls controls;
  controls.SeAniFrame = 9;
  controls.CkAlpha = true;
  model.ControlsFromEntries(controls);
  EXPECT_EQ(controls.SeAniFrame, 0);
  EXPECT_EQ(controls.SeAniTick, 0);
  EXPECT_FALSE(controls.CkAlpha);

  ObjectSetEntry first = Entry(0, 0, -1, 1);
  first.Frames = 4;
  first.Ticks = 2;
  first.Alpha = 1;
  const ObjectSet loaded{{first, Entry(1, 0, -1, 2)}};
  model.LoadEntries(&loaded);
  model.ControlsFromEntries(controls);
  EXPECT_EQ(controls.SeAniFrame, 4);
  EXPECT_EQ(controls.SeAniTick, 2);
  EXPECT_TRUE(controls.CkAlpha);
  model.EntriesFromControls(controls);
  for (const ObjectSetEntry& e : model.EditEntries) {
    EXPECT_EQ(int{e.Frames}, 4);
    EXPECT_EQ(int{e.Ticks}, 2);
    EXPECT_EQ(int{e.Alpha}, 1);
  }

  // The rows build on each other: the third expects 44, 255 and 1 because the second left them
  // there, so not even its ticks 9 may be stored. In the first row Alpha is dropped because frames
  // are 0; in the second 300 becomes 44 and -1 becomes 255.
  const struct {
    std::int32_t frames, ticks;
    bool alpha;
    int storedFrames, storedTicks, storedAlpha;
  } cases[] = {
      {0, 3, true, 0, 3, 0},       // no frames, no Alpha
      {300, -1, true, 44, 255, 1},  // low 8 bits
      {-1, 9, true, 44, 255, 1},   // negative frames write nothing
  };
  for (const auto& c : cases) {
    controls.SeAniFrame = c.frames;
    controls.SeAniTick = c.ticks;
    controls.CkAlpha = c.alpha;
    model.EntriesFromControls(controls);
    for (const ObjectSetEntry& e : model.EditEntries) {
      EXPECT_EQ(int{e.Frames}, c.storedFrames) << c.frames;
      EXPECT_EQ(int{e.Ticks}, c.storedTicks) << c.frames;
      EXPECT_EQ(int{e.Alpha}, c.storedAlpha) << c.frames;
    }
  }
}

TEST(ObjectEditorModel, LoadAndStoreCopy) {
  ObjectEditorModel model;
  ObjectSet set{{Entry(0, 0, 1, 2), Entry(1, 1)}};
  model.LoadEntries(&set);
  set.Entries[0].TileIndex = 50;
  EXPECT_EQ(model.EditEntries[0].TileIndex, 1);

  std::vector<ObjectSetEntry> stored{Entry(9, 9)};
  // StoreEntries appends: the entry already in the vector stays first, so a caller who wants just
  // the edited entries has to pass an empty one.
  model.StoreEntries(stored);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[1], model.EditEntries[0]);
  EXPECT_EQ(stored[2], model.EditEntries[1]);

  model.LoadEntries(nullptr);
  EXPECT_TRUE(model.EditEntries.empty());
}

TEST(ObjectEditorModel, LibraryStripChoices) {
  ObjectEditorModel model;
  EXPECT_TRUE(model.ChooseLibrary(2));
  EXPECT_EQ(model.SelectedLibrary, 2);
  EXPECT_EQ(model.SelectedLibraryId(), ObjectLibraryId(2));
  // A reference is library x 65535 + column, here 131077. The second argument is the image count:
  // columns from 0 to count - 1 give a reference, others give -1, which UpsertEntry refuses.
  EXPECT_EQ(model.SelectedObjectRef(7, 10), 2 * 65535 + 7);
  EXPECT_EQ(model.SelectedObjectRef(10, 10), -1);
  EXPECT_EQ(model.SelectedObjectRef(-1, 10), -1);
  EXPECT_FALSE(model.ChooseLibrary(19));
  EXPECT_EQ(model.SelectedLibrary, 2);
  // The count stays between 1 and 65535. One column more would share its reference with the first
  // image of the next library.
  EXPECT_EQ(ObjectEditorModel::StripColumnCount(0), 1);
  EXPECT_EQ(ObjectEditorModel::StripColumnCount(100000), 65535);
}

TEST(ObjectEditorModel, SpinEditsReadAnyNumberAndZeroForText) {
  EXPECT_EQ(SpinEditValue("12"), 12);
  EXPECT_EQ(SpinEditValue("-5"), -5);
  EXPECT_EQ(SpinEditValue("abc"), 0);
  EXPECT_EQ(SpinEditValue(""), 0);
  EXPECT_EQ(SpinEditValue("2147483647"), 2147483647);
  // A number outside the range moves to its nearer end. 127 is the most the door byte can hold
  // beside the 128 of DoorCore.
  EXPECT_EQ(SpinEditValue("200", 0, MaxDoorNumber), 127);
  EXPECT_EQ(SpinEditValue("-3", 0, MaxDoorNumber), 0);
  EXPECT_EQ(SpinEditValue("x", 0, MaxDoorNumber), 0);
}

TEST(ObjectEditorCanvasGeometry, CellsAroundTheOrigin) {
  const EditorCanvasGeometry g{801, 600};
  // 801 / 2 is 400 rounded down, and one cell width of 48 less gives 352, the same origin as for a
  // width of 800.
  EXPECT_EQ(g.OriginX(), 352);
  EXPECT_EQ(g.OriginY(), 300);
  // Cells are 48 x 32 and division rounds down, not towards zero: pixel 0 lies at -352 / 48 =
  // -7.3, which is column -8. The last case needs more than 32 bits on the way, as -2147483648 -
  // 352 does not fit in an int; -2147484000 / 48 = -44739250.
  const struct {
    int x, y;
    EditorCell cell;
  } cases[] = {
      {352, 300, {0, 0}},   {351, 299, {-1, -1}}, {399, 331, {0, 0}},     {400, 332, {1, 1}},
      {304, 268, {-1, -1}}, {303, 267, {-2, -2}}, {0, 0, {-8, -10}},      {-2147483647 - 1, 2147483647, {-44739250, 67108854}},
  };
  for (const auto& c : cases) EXPECT_EQ(g.PixelToCell(c.x, c.y), c.cell) << c.x << "," << c.y;
  // Right and bottom are exclusive: pixel 352,300 already belongs to cell 0,0.
  EXPECT_EQ(g.CellRect({-1, -1}), (EditorRect{304, 268, 352, 300}));
  EXPECT_EQ(g.CellRect({2, 0}), (EditorRect{448, 300, 496, 332}));
}

// A clock the test moves by hand.
struct ManualClock {
  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
  ObjectEditor::Clock Reader() {
    return [this] { return now; };
  }
};

// Opens the editor and lets the opening second pass, so a test's first press counts. Tests change
// controls, selectedTile and imageCount between presses, and Press hands over their current
// values.
class ObjectEditorPressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editor.BeginRun(controls);
    clock.now += 1000ms;
  }
  // A press in the middle of cell (c, r).
  EditorPress Press(int c, int r, bool ctrl = false) {
    return editor.PboxMouseDown(controls, geometry, geometry.OriginX() + 48 * c + 20, geometry.OriginY() + 32 * r + 10,
                                ctrl, selectedTile, imageCount);
  }

  // Declared before the editor, whose clock function holds a pointer to it: members are built in
  // this order and destroyed in reverse.
  ManualClock clock;
  ObjectEditor editor{clock.Reader()};
  ObjectEditorControls controls;
  EditorCanvasGeometry geometry{800, 600};
  std::int32_t selectedTile = 40;
  int imageCount = 10;
};

TEST_F(ObjectEditorPressTest, PressesWithinASecondOfOpeningAreIgnored) {
  clock.now += 5s;
  // A second BeginRun starts the waiting time anew, so the time before it does not count. At 999
  // ms a press is ignored, at exactly 1000 ms it acts.
  editor.BeginRun(controls);
  clock.now += 999ms;
  editor.Cursor.CursorShown = true;
  EXPECT_EQ(Press(0, 0).What, Effect::Ignored);
  EXPECT_TRUE(editor.Model.EditEntries.empty());
  EXPECT_TRUE(editor.Cursor.CursorShown) << "an ignored press does nothing at all";
  clock.now += 1ms;
  const EditorPress acted = Press(0, 0);
  EXPECT_EQ(acted.What, Effect::DrawCell);
  EXPECT_EQ(acted.Cell, (EditorCell{0, 0}));
  EXPECT_FALSE(editor.Cursor.CursorShown);
}

TEST_F(ObjectEditorPressTest, CtrlDeletesTheCellsEntries) {
  const ObjectSet loaded{{Entry(1, 1, -1, 3), Entry(1, 1, -1, 4), Entry(2, 1, -1, 5)}};
  editor.Model.LoadEntries(&loaded);
  // Ctrl comes before the mark buttons: with one down, the entries still go, and the empty cell
  // 7,7 gets no marked entry.
  controls.BtnMark1 = true;
  EXPECT_EQ(Press(1, 1, true).What, Effect::RepaintCanvas);
  EXPECT_EQ(Cells(editor.Model), "2,1");
  EXPECT_EQ(Press(7, 7, true).What, Effect::RepaintCanvas) << "an empty cell only repaints";
  EXPECT_EQ(Cells(editor.Model), "2,1");
}

TEST_F(ObjectEditorPressTest, MarkButtonsComeBeforeTheMode) {
  controls.Mode = EditorMode::Tile;
  controls.BtnMark1 = true;
  EXPECT_EQ(Press(1, 0).What, Effect::DrawCell) << "no beep on an odd cell";
  EXPECT_EQ(int{editor.Model.FindEntry(1, 0)->Marks}, EntryFrontMark);
  EXPECT_EQ(editor.Model.FindEntry(1, 0)->TileIndex, -1);
  // With both buttons down the mask is 3: 1 ^ 3 = 2 takes the front mark off and puts the back
  // mark on. Mask 2 alone then gives 2 ^ 2 = 0.
  controls.BtnMark2 = true;
  Press(1, 0);
  EXPECT_EQ(int{editor.Model.FindEntry(1, 0)->Marks}, EntryBackMark) << "3 XORed into 2";
  controls.BtnMark1 = false;
  Press(1, 0);
  EXPECT_EQ(int{editor.Model.FindEntry(1, 0)->Marks}, 0);
}

TEST_F(ObjectEditorPressTest, TilesOnlyOnEvenCells) {
  controls.Mode = EditorMode::Tile;
  EXPECT_EQ(Press(1, 0).What, Effect::Beep);
  // Both coordinates must be even. In C++ -1 % 2 is -1, so a check that compares the remainder
  // with 1 would let this cell through.
  EXPECT_EQ(Press(0, -1).What, Effect::Beep);
  EXPECT_TRUE(editor.Model.EditEntries.empty());
  EXPECT_EQ(Press(-2, 2).What, Effect::DrawCell);
  EXPECT_EQ(editor.Model.FindEntry(-2, 2)->TileIndex, 40);
  selectedTile = -1;
  EXPECT_EQ(Press(4, 4).What, Effect::DrawCell) << "no tile chosen: nothing changes, no beep";
  EXPECT_EQ(editor.Model.EditEntries.size(), 1u);
}

TEST_F(ObjectEditorPressTest, ObjectsFromTheStrip) {
  editor.Model.ChooseLibrary(2);
  controls.StripColumn = 7;
  EXPECT_EQ(Press(3, -1).What, Effect::DrawCell);
  EXPECT_EQ(editor.Model.FindEntry(3, -1)->ObjectRef, 2 * 65535 + 7);
  controls.StripColumn = 10;  // beyond the library's images
  Press(5, 5);
  EXPECT_EQ(editor.Model.FindEntry(5, 5), nullptr);
}

TEST_F(ObjectEditorPressTest, LightAndDoorPressesDoNotRedraw) {
  controls.SeLight = 3;
  controls.SeDoor = 5;
  controls.SeDoorOffset = 2;
  controls.Mode = EditorMode::Light;
  EXPECT_EQ(Press(0, 0).What, Effect::NoRedraw);
  controls.Mode = EditorMode::Door;
  EXPECT_EQ(Press(0, 0).What, Effect::NoRedraw);
  controls.Mode = EditorMode::DoorCore;
  // The entry already has door number 5, so this press adds the 128 and replaces the offset. The
  // three presses build up one entry.
  controls.SeDoorOffset = 4;
  EXPECT_EQ(Press(0, 0).What, Effect::NoRedraw);
  const ObjectSetEntry& e = *editor.Model.FindEntry(0, 0);
  EXPECT_EQ(int{e.LightValue}, 3);
  EXPECT_EQ(int{e.DoorValue}, 5 | 128);
  EXPECT_EQ(int{e.DoorOffsetValue}, 4);
}

TEST_F(ObjectEditorPressTest, ExitKeepsEditsInTheEditorOkWritesAnimation) {
  ObjectSetEntry first = Entry(0, 0, -1, 1);
  first.Frames = 4;
  const ObjectSet set{{first}};
  editor.Model.LoadEntries(&set);
  // BeginRun fills the controls from the first entry and starts the ignored second again, which is
  // why the clock moves before the press.
  editor.BeginRun(controls);
  EXPECT_EQ(controls.SeAniFrame, 4);
  clock.now += 2s;
  Press(1, 1);
  controls.SeAniFrame = 6;
  EXPECT_FALSE(editor.EndRun(false, controls));
  EXPECT_EQ(editor.Model.EditEntries.size(), 2u) << "Exit leaves the edits in the editor";
  EXPECT_EQ(int{editor.Model.EditEntries[0].Frames}, 4);
  // Closing with true writes the controls to the entries. Entry 1 is checked because the press
  // made it after BeginRun, and it must get the 6 as well.
  EXPECT_TRUE(editor.EndRun(true, controls));
  EXPECT_EQ(int{editor.Model.EditEntries[1].Frames}, 6);
}

TEST_F(ObjectEditorPressTest, CursorFollowsTheMouse) {
  EXPECT_EQ(editor.CursorRect(geometry), std::nullopt);
  EXPECT_EQ(editor.PboxMouseMove(geometry, 352 + 48 * 3 + 5, 300 - 1), "3 : -1");
  EXPECT_EQ(editor.CursorRect(geometry), (EditorRect{496, 268, 544, 300}));
  RecordingCanvas canvas;
  editor.PboxPaint(controls, geometry, canvas);
  EXPECT_EQ(editor.CursorRect(geometry), std::nullopt) << "a repaint wipes the cursor";
}

TEST(ObjectEditorKeys, FunctionKeys) {
  ObjectEditorControls controls;
  // The controls carry over from step to step. F1 twice leaves Tile chosen, so it does not toggle;
  // F3 and later F7 switch BtnMark1 on and off, F8 and F4 do so with BtnMark2; F5 changes no
  // control and asks for a repaint.
  const struct {
    EditorKey key;
    EditorKeyResult result;
    EditorMode mode;
    bool mark1, mark2;
  } steps[] = {
      {EditorKey::F1, EditorKeyResult::ControlsChanged, EditorMode::Tile, false, false},
      {EditorKey::F1, EditorKeyResult::ControlsChanged, EditorMode::Tile, false, false},
      {EditorKey::F3, EditorKeyResult::ControlsChanged, EditorMode::Tile, true, false},
      {EditorKey::F8, EditorKeyResult::ControlsChanged, EditorMode::Tile, true, true},
      {EditorKey::F7, EditorKeyResult::ControlsChanged, EditorMode::Tile, false, true},
      {EditorKey::F4, EditorKeyResult::ControlsChanged, EditorMode::Tile, false, false},
      {EditorKey::F2, EditorKeyResult::ControlsChanged, EditorMode::Object, false, false},
      {EditorKey::F5, EditorKeyResult::RepaintCanvas, EditorMode::Object, false, false},
      {EditorKey::F6, EditorKeyResult::NotHandled, EditorMode::Object, false, false},
      {EditorKey::Other, EditorKeyResult::NotHandled, EditorMode::Object, false, false},
  };
  int n = 0;
  for (const auto& s : steps) {
    EXPECT_EQ(ObjectEditor::FormKeyDown(s.key, controls), s.result) << n;
    EXPECT_EQ(controls.Mode, s.mode) << n;
    EXPECT_EQ(controls.BtnMark1, s.mark1) << n;
    EXPECT_EQ(controls.BtnMark2, s.mark2) << n;
    ++n;
  }
}

// Three entries cover what painting tells apart: a house with tile, object, door, marks and light;
// a gate whose object 65535 + 4 is image 4 of library 1 and whose door 133 is 5 | 128; and a door
// with neither tile nor object.
class ObjectEditorPaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ObjectSetEntry house = Entry(0, 0, 10, 100);
    house.DoorValue = 3;
    house.DoorOffsetValue = 2;
    house.Marks = 3;
    house.LightValue = 1;
    ObjectSetEntry gate = Entry(1, -1, -1, 65535 + 4);
    gate.DoorValue = 133;
    gate.DoorOffsetValue = 2;
    ObjectSetEntry doorOnly = Entry(-1, 0);
    doorOnly.DoorValue = 5;
    doorOnly.DoorOffsetValue = 2;
    const ObjectSet set{{house, gate, doorOnly}};
    editor.Model.LoadEntries(&set);
  }
  static int Object(int library) { return ObjectLibraryId(library); }

  ObjectEditor editor;
  ObjectEditorControls controls;
  EditorCanvasGeometry geometry{800, 600};  // origin (352, 300)
  RecordingCanvas canvas;
};

TEST_F(ObjectEditorPaintTest, TilesObjectsMarksTextsThenCrossHair) {
  editor.PboxPaint(controls, geometry, canvas);
  // Tiles are drawn from the cell's top left, objects and marks from its bottom edge, 300 + 32 =
  // 332. Texts stand 10 right of and 4 below the top left, hence 410, 272 for the gate at 400,
  // 268; the x in Dx5/2 shows the DoorCore bit.
  const std::vector<CanvasCall> expected = {
      CanvasCall::Scaled(LibraryTiles, 352, 300, 10),
      CanvasCall::Transparent(Object(0), 352, 332, 100, false),
      CanvasCall::Transparent(Object(1), 400, 300, 4, false),
      CanvasCall::Transparent(LibrarySmTiles, 352, 332, MarkFront, false),
      CanvasCall::Transparent(LibrarySmTiles, 352, 332, MarkExtra, false),
      CanvasCall::Transparent(LibrarySmTiles, 352, 332, MarkLight, false),
      CanvasCall::Text(362, 304, "D3/2"),
      CanvasCall::Text(410, 272, "Dx5/2"),
      CanvasCall::Text(314, 304, "D5/2"),
      CanvasCall::ColouredLine(0, 300, 800, 300, CrossHairColour),
      CanvasCall::ColouredLine(400, 0, 400, 600, CrossHairColour),
  };
  EXPECT_EQ(canvas.Calls, expected);
  for (const double zoom : canvas.Zooms) EXPECT_EQ(zoom, 1.0);
}

TEST_F(ObjectEditorPaintTest, DoorTestDrawsTheImageTheOffsetFurtherOn) {
  controls.BtnDoorTest = true;
  controls.CkViewMark = false;
  // A second door at the house's cell adds its offset too.
  ObjectSetEntry second = Entry(0, 0);
  second.DoorValue = 1;
  second.DoorOffsetValue = 5;
  editor.Model.EditEntries.push_back(second);
  // A door byte of DoorCore alone has no door number: its offset is not added.
  ObjectSetEntry coreOnly = Entry(1, -1);
  coreOnly.DoorValue = 128;
  coreOnly.DoorOffsetValue = 50;
  editor.Model.EditEntries.push_back(coreOnly);

  // Offsets of the entries at one cell add up: 100 + 2 + 5 = 107. The gate gets 4 + 2, without the
  // 50. Turning CkViewMark off takes away the door texts together with the marks.
  editor.PboxPaint(controls, geometry, canvas);
  const std::vector<CanvasCall> objects = {
      CanvasCall::Transparent(Object(0), 352, 332, 100 + 2 + 5, false),
      CanvasCall::Transparent(Object(1), 400, 300, 4 + 2, false),
  };
  EXPECT_EQ(canvas.OfKind(CanvasCall::Kind::Transparent), objects) << "no object where a door has none; no marks";
  EXPECT_TRUE(canvas.OfKind(CanvasCall::Kind::Text).empty());
}

TEST_F(ObjectEditorPaintTest, DoorTestOnObjectOneHundred) {
  ObjectSetEntry door = Entry(0, 0, -1, 100);
  door.DoorValue = 3;
  door.DoorOffsetValue = 2;
  editor.Model.EditEntries = {door};
  controls.BtnDoorTest = true;
  editor.PboxPaint(controls, geometry, canvas);
  EXPECT_EQ(canvas.OfLibrary(Object(0)), std::vector<CanvasCall>{CanvasCall::Transparent(Object(0), 352, 332, 102, false)});
}

TEST_F(ObjectEditorPaintTest, DrawEntryCellDrawsTheLastEntryOverTheCanvas) {
  ObjectSetEntry over = Entry(0, 0, 11, 101);
  over.Marks = 3;
  editor.Model.EditEntries.push_back(over);
  // Draws one entry, the last at the cell, and not the house below it. The cross-hair is not
  // redrawn, and the extra mark comes before the front one, the reverse of PboxPaint's order.
  editor.DrawEntryCell(geometry, canvas, {0, 0});
  const std::vector<CanvasCall> expected = {
      CanvasCall::Scaled(LibraryTiles, 352, 300, 11),
      CanvasCall::Transparent(Object(0), 352, 332, 101, false),
      CanvasCall::Transparent(LibrarySmTiles, 352, 332, MarkExtra, false),
      CanvasCall::Transparent(LibrarySmTiles, 352, 332, MarkFront, false),
  };
  EXPECT_EQ(canvas.Calls, expected);
  canvas.Calls.clear();
  editor.DrawEntryCell(geometry, canvas, {9, 9});
  EXPECT_TRUE(canvas.Calls.empty());
}

TEST_F(ObjectEditorPaintTest, FarEntriesAreNotDrawn) {
  // With 32-bit arithmetic these would wrap back into view: 48 x 2147483647 becomes -48, giving x
  // = 304, and 32 x -2147483648 becomes 0, giving y = 300.
  editor.Model.EditEntries = {Entry(2147483647, 0, 1, 1), Entry(0, -2147483647 - 1, 1, 1)};
  editor.PboxPaint(controls, geometry, canvas);
  EXPECT_EQ(canvas.Calls.size(), 2u) << "only the cross-hair";
}

TEST(ObjectEditorStrip, ImagesAndNumbers) {
  ObjectEditorModel model;
  model.ChooseLibrary(1);
  RecordingCanvas canvas;
  // After the canvas come column, image count, left and top. Columns 10 and -1 lie outside 0 to 9
  // and draw nothing.
  DrawStripCell(model, canvas, 3, 10, 72, 0);
  DrawStripCell(model, canvas, 10, 10, 240, 0);
  DrawStripCell(model, canvas, -1, 10, 0, 0);
  EXPECT_EQ(canvas.Calls, std::vector<CanvasCall>{CanvasCall::Scaled(ObjectLibraryId(1), 72, 0, 3)});
  EXPECT_EQ(canvas.Zooms, std::vector<double>{0.5});
  EXPECT_EQ(StripNumberLeft(72, 20), 72);
  EXPECT_EQ(StripNumberLeft(72, 24), 72);
  // A number wider than the 24-pixel cell is moved left to end at the cell's right edge: 72 + 24 -
  // 30 = 66.
  EXPECT_EQ(StripNumberLeft(72, 30), 66);
}

}  // namespace
}  // namespace tarnwick
