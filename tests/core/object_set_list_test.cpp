/*
 * Exercises a list of object sets directly, through the key handler of its grid, and through its
 * undo history and change observer, and also checks cell drawing and the object palette's
 * arithmetic. List tests mostly start from the three-set list of ThreeSets and compare slots
 * through the text that Rows builds. Drawing tests hand a RecordingCanvas to the drawing code and
 * compare the calls and zooms it stored. Steps within a test build on the state left by the
 * previous ones, so their order matters, while the tests themselves share nothing but constants
 * and helpers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/imagelib/library_ids.h"
#include "core/objects/object_palette_rules.h"
#include "core/objects/object_set.h"
#include "core/objects/set_grid.h"
#include "core/tools/object_set_choice.h"
#include "core/tools/tool_state.h"
#include "core/render/view_state.h"
#include "support/recording_canvas.h"

namespace tarnwick {
namespace {

using testing::CanvasCall;
using testing::RecordingCanvas;

// A set told apart by the object of its one entry.
ObjectSet Named(int object) { return ObjectSet{{ObjectSetEntry{0, 0, -1, object}}}; }

// The slots as text: each set by its first entry's object, "-" for an empty slot, "0" for a
// set without entries.
std::string Rows(const ObjectSetList& list) {
  // The loop ends at Count(), so the blank last row that RowCount() adds does not appear. Each
  // slot adds at least one character, which is why a non-empty text is enough to decide on the
  // separator: sets 10 and 11 around an empty slot give "10 - 11".
  std::string text;
  for (int row = 0; row < list.Count(); ++row) {
    const ObjectSet* set = list.GetObjectSet(row);
    if (!text.empty()) text += " ";
    if (set == nullptr)
      text += "-";
    else if (set->Entries.empty())
      text += "0";
    else
      text += std::to_string(set->Entries.front().ObjectRef);
  }
  return text;
}

// Three sets as a file loads them: no history, not modified.
ObjectSetList ThreeSets() {
  ObjectSetList list;
  // Loading in one call matters: three single inserts would each be an undoable step, and the
  // tests that expect Modified() to be false or a second Undo() to fail would break.
  list.ReplaceAllSets({Named(10), Named(11), Named(12)});
  return list;
}

// The arguments go Shift, Ctrl, Alt, so Held(true, true, false) is Shift together with Ctrl.
ShiftState Held(bool shift, bool ctrl, bool alt) {
  ShiftState held;
  held.Shift = shift;
  held.Ctrl = ctrl;
  held.Alt = alt;
  return held;
}

const ShiftState None = Held(false, false, false);
const ShiftState Ctrl = Held(false, true, false);
const ShiftState Shift = Held(true, false, false);

TEST(ObjectSetList, RowsWithoutASetAnswerNone) {
  ObjectSetList list = ThreeSets();
  list.InsertEmptySlot(1);
  // Three sets and the inserted empty slot make four slots; the fifth row is the blank one after
  // them, at index 4.
  EXPECT_EQ(list.RowCount(), 5);
  EXPECT_EQ(list.GetObjectSet(0)->Entries[0].ObjectRef, 10);
  EXPECT_EQ(list.GetObjectSet(1), nullptr) << "empty slot";
  EXPECT_EQ(list.GetObjectSet(4), nullptr) << "the blank last row";
  EXPECT_EQ(list.GetObjectSet(-1), nullptr);
  EXPECT_EQ(list.GetObjectSet(1000), nullptr);
}

// The list before the replacements is "10 - 11 12". Row 1 fills the empty slot and row 0 gets a
// set without entries, which still counts as a set ("0", not "-"). Row 4 equals Count() and
// appends 21; row -1 is no slot either and appends 22 behind it.
TEST(ObjectSetList, ReplaceTakesTheSlotOrAppends) {
  ObjectSetList list = ThreeSets();
  list.InsertEmptySlot(1);
  list.ReplaceObjectSet(1, Named(20));
  list.ReplaceObjectSet(0, ObjectSet{});
  list.ReplaceObjectSet(4, Named(21));   // the blank last row
  list.ReplaceObjectSet(-1, Named(22));  // no slot either
  EXPECT_EQ(Rows(list), "0 20 11 12 21 22");
  EXPECT_TRUE(list.Modified());
}

// The list keeps its slots packed with an offset every so many slots; edits anywhere, at and
// around those places and at both ends, must leave every slot as a plain list of slots would.
TEST(ObjectSetList, EditsAnywhereInALongListMatchAPlainListOfSlots) {
  using Slot = std::optional<ObjectSet>;
  // The result depends on the arguments alone, so calling it once for the list and once for the
  // plain copy gives equal sets. With zero entries it yields a set without entries, which must
  // stay distinct from an empty slot.
  const auto setOf = [](int object, int entries) {
    ObjectSet set;
    for (int e = 0; e < entries; ++e) set.Entries.push_back(ObjectSetEntry{e, -e, object % 5 - 1, object + e});
    return set;
  };
  ObjectSetList list;
  std::vector<Slot> plain;
  // Sizes cycle through 0, 1, 2 and 3 entries, so slot starts are unevenly spaced and a wrong
  // offset shows up as wrong contents.
  for (int i = 0; i < 200; ++i) {
    list.ReplaceObjectSet(list.Count(), setOf(i, i % 4));
    plain.emplace_back(setOf(i, i % 4));
  }
  enum class Edit { Replace, InsertEmpty, Paste, Delete };
  // Rows 63, 64, 127 and 128 lie around multiples of 64, and 500 and 1000 lie past the end. Edits
  // build on each other: the 300-entry set stored at row 128 moves to 127 when row 63 is deleted,
  // and the next edit deletes it there, so a large block goes away in mid-list.
  const struct {
    Edit edit;
    int row;
    int entries;  // of the set that replaces, or of the one copied for pasting
  } edits[] = {
      {Edit::Replace, 0, 40},     {Edit::Replace, 63, 0},       {Edit::Replace, 64, 9},
      {Edit::InsertEmpty, 64, 0}, {Edit::InsertEmpty, 0, 0},    {Edit::Replace, 128, 300},
      {Edit::Delete, 63, 0},      {Edit::Delete, 127, 0},       {Edit::Paste, 65, 3},
      {Edit::Delete, 0, 0},       {Edit::InsertEmpty, 500, 0},  {Edit::Replace, 199, 1},
      {Edit::Paste, 1000, 2},     {Edit::Delete, 201, 0},       {Edit::Delete, 64, 0},
  };
  for (const auto& e : edits) {
    // A row outside the slots becomes plain.size(), so an insert there appends, as the list is
    // expected to do.
    const std::size_t at = e.row >= 0 && e.row < static_cast<int>(plain.size()) ? static_cast<std::size_t>(e.row)
                                                                                  : plain.size();
    // The iterator holds only until plain changes, so each case uses it before any other change to
    // the vector.
    const auto where = plain.begin() + static_cast<std::ptrdiff_t>(at);
    switch (e.edit) {
      case Edit::Replace:
        list.ReplaceObjectSet(e.row, setOf(1000 + e.row, e.entries));
        if (at < plain.size())
          *where = setOf(1000 + e.row, e.entries);
        else
          plain.emplace_back(setOf(1000 + e.row, e.entries));
        break;
      case Edit::InsertEmpty:
        list.InsertEmptySlot(e.row);
        plain.insert(where, Slot());
        break;
      case Edit::Paste:
        // CopyObjectSet takes a row, so the set to paste is first appended to the list. Each Paste
        // edit therefore adds two slots, the appended one and the pasted one.
        list.ReplaceObjectSet(list.Count(), setOf(2000, e.entries));
        list.CopyObjectSet(list.Count() - 1);
        list.PasteObjectSet(e.row);
        // The insert comes before emplace_back, which may reallocate and leave the iterator
        // dangling. For a row past the end the order makes no difference to the result, as both
        // sets are equal.
        plain.insert(where, setOf(2000, e.entries));
        plain.emplace_back(setOf(2000, e.entries));
        break;
      case Edit::Delete:
        list.DeleteSlot(e.row, true);
        // erase(end()) is undefined, so a delete outside the slots leaves plain alone.
        if (at < plain.size()) plain.erase(where);
        break;
    }
    // The counts must agree before the loop below, which indexes plain by the list's rows.
    ASSERT_EQ(list.Count(), static_cast<int>(plain.size())) << "after the edit at row " << e.row;
    // Comparing all rows after each edit makes a failure name the first edit that went wrong, not
    // a later one that merely exposed it.
    for (int row = 0; row < list.Count(); ++row) {
      const Slot& expected = plain[static_cast<std::size_t>(row)];
      const ObjectSet* set = list.GetObjectSet(row);
      // Stops the test before *expected is read from an empty optional.
      ASSERT_EQ(set != nullptr, expected.has_value()) << "row " << row << " after the edit at row " << e.row;
      if (set != nullptr) {
        ASSERT_EQ(*set, *expected) << "row " << row << " after the edit at row " << e.row;
      }
    }
  }
}

TEST(ObjectSetWindowKeys, InsertAndDeleteOnASetList) {
  ObjectSetList list = ThreeSets();
  EXPECT_EQ(SetGridKeyDown(list, 0, SetGridKey::Insert, None), SetGridKeyResult::RepaintGrid);
  EXPECT_EQ(Rows(list), "- 10 11 12");
  EXPECT_EQ(list.RowCount(), 5);

  SetGridKeyDown(list, 1, SetGridKey::Delete, None);
  EXPECT_EQ(Rows(list), "- 10 11 12") << "Delete without Ctrl leaves a set";
  SetGridKeyDown(list, 0, SetGridKey::Delete, None);
  EXPECT_EQ(Rows(list), "10 11 12") << "an empty slot goes without Ctrl";
  EXPECT_EQ(SetGridKeyDown(list, 1, SetGridKey::Delete, Ctrl), SetGridKeyResult::RepaintGrid);
  EXPECT_EQ(Rows(list), "10 12");
  SetGridKeyDown(list, 0, SetGridKey::Delete, Held(true, true, true));
  EXPECT_EQ(Rows(list), "12") << "Ctrl with others still deletes";
  // One slot is left, so row 1 is the blank last row.
  SetGridKeyDown(list, 1, SetGridKey::Delete, Ctrl);
  EXPECT_EQ(Rows(list), "12") << "the blank last row has nothing to delete";
}

TEST(ObjectSetWindowKeys, CopyThenPasteElsewhere) {
  ObjectSetList list = ThreeSets();
  // Handled rather than RepaintGrid: the key is consumed, but the grid looks the same.
  EXPECT_EQ(SetGridKeyDown(list, 2, SetGridKey::Insert, Ctrl), SetGridKeyResult::Handled);
  EXPECT_FALSE(list.Modified()) << "copying changes no slot";
  // Pasting inserts before the row and overwrites nothing, so the copied set moves from row 2 to
  // row 3.
  SetGridKeyDown(list, 0, SetGridKey::Insert, Shift);
  EXPECT_EQ(Rows(list), "12 10 11 12");
  EXPECT_EQ(list.GetObjectSet(3)->Entries[0].ObjectRef, 12) << "the last set stays reachable";
  SetGridKeyDown(list, 4, SetGridKey::Insert, Shift);
  EXPECT_EQ(Rows(list), "12 10 11 12 12") << "the clipboard keeps its entries; the blank row appends";
  EXPECT_TRUE(list.Modified());
}

// Two kinds of row without a set behave differently on copy. The blank last row is no slot and
// leaves the clipboard as it was, while an empty slot is copied as nothing and clears it.
TEST(ObjectSetWindowKeys, CopyingNothingAndPastingNothing) {
  ObjectSetList list = ThreeSets();
  SetGridKeyDown(list, 1, SetGridKey::Insert, Shift);
  EXPECT_EQ(Rows(list), "10 11 12") << "nothing copied yet";
  EXPECT_FALSE(list.Modified());

  SetGridKeyDown(list, 1, SetGridKey::Insert, Ctrl);
  SetGridKeyDown(list, 3, SetGridKey::Insert, Ctrl);  // the blank row: clipboard as it was
  // An assertion that stops here keeps the next line from indexing an empty clipboard.
  ASSERT_EQ(list.SetClipboard().size(), 1u);
  EXPECT_EQ(list.SetClipboard()[0].ObjectRef, 11);

  list.InsertEmptySlot(0);
  SetGridKeyDown(list, 0, SetGridKey::Insert, Ctrl);  // an empty slot: clipboard emptied
  EXPECT_TRUE(list.SetClipboard().empty());
}

TEST(ObjectSetWindowKeys, OnlyExactlyCtrlCopiesAndExactlyShiftPastes) {
  const struct {
    ShiftState held;
    const char* rows;
  } cases[] = {
      {Ctrl, "10 11 12"},
      {Shift, "10 10 11 12"},
      {None, "10 - 11 12"},
      {Held(true, true, false), "10 - 11 12"},
      {Held(false, true, true), "10 - 11 12"},
      {Held(true, false, true), "10 - 11 12"},
      {Held(false, false, true), "10 - 11 12"},
  };
  for (const auto& c : cases) {
    ObjectSetList list = ThreeSets();
    // Filling the clipboard first tells the outcomes apart: a paste gives "10 10 11 12", a plain
    // insert "10 - 11 12". With an empty clipboard a paste would change nothing and look like a
    // copy.
    list.CopyObjectSet(0);
    SetGridKeyDown(list, 1, SetGridKey::Insert, c.held);
    EXPECT_EQ(Rows(list), c.rows) << c.held.Shift << c.held.Ctrl << c.held.Alt;
  }
}

// For Enter and F5 the handler only returns what the window should do; the list stays as it was.
TEST(ObjectSetWindowKeys, OtherKeysAskTheWindow) {
  ObjectSetList list = ThreeSets();
  EXPECT_EQ(SetGridKeyDown(list, 0, SetGridKey::Enter, Ctrl), SetGridKeyResult::OpenEditor);
  EXPECT_EQ(SetGridKeyDown(list, 0, SetGridKey::F5, Shift), SetGridKeyResult::RepaintMap);
  EXPECT_EQ(SetGridKeyDown(list, 0, SetGridKey::Other, None), SetGridKeyResult::NotHandled);
  EXPECT_EQ(Rows(list), "10 11 12");
  EXPECT_FALSE(list.Modified());
}

TEST(ObjectSetWindowClick, ChoosesTheSetForPlacementAndItsFootprint) {
  ObjectSetList list = ThreeSets();
  ToolState tools;
  // Starts in another mode, so that the switch to ObjectSet can be seen.
  tools.Draw = DrawMode::Light;
  ViewState view;
  ChooseObjectSet(list, 1, tools, view);
  EXPECT_EQ(tools.Draw, DrawMode::ObjectSet);
  EXPECT_FALSE(view.FootprintEmpty());
  // Row 3 is the blank row: the mode stays ObjectSet, but the footprint left by row 1 must be
  // cleared.
  ChooseObjectSet(list, 3, tools, view);
  EXPECT_EQ(tools.Draw, DrawMode::ObjectSet);
  EXPECT_TRUE(view.FootprintEmpty()) << "the blank row chooses no set";
}

// At zoom 0.25 a column is 12 pixels and a row 8, counted from the cell's corner plus (48, 50).
// Entry (-2, 1) puts its tile at -24, +8 and its object one row lower, at -24, +16. A tile or
// object of -1 is not drawn. Reference 65535 + 5 is image 5 of library 1. All tiles come before
// the first object, even though the first entry has only an object.
TEST(ObjectSetWindowDrawing, TilesThenObjectsAtAQuarterAroundTheMiddle) {
  ObjectSet set;
  set.Entries = {ObjectSetEntry{1, 0, -1, 65535 + 5}, ObjectSetEntry{0, 0, 100, -1},
                 ObjectSetEntry{-2, 1, 7, 3}};
  RecordingCanvas canvas;
  DrawObjectSetCell(&set, 10, 200, canvas);
  const std::vector<CanvasCall> expected = {
      CanvasCall::Scaled(LibraryTiles, 10 + 48, 200 + 50, 100),
      CanvasCall::Scaled(LibraryTiles, 10 + 48 - 24, 200 + 50 + 8, 7),
      CanvasCall::Transparent(ObjectLibraryId(1), 10 + 48 + 12, 200 + 50 + 8, 5, false),
      CanvasCall::Transparent(ObjectLibraryId(0), 10 + 48 - 24, 200 + 50 + 16, 3, false),
  };
  EXPECT_EQ(canvas.Calls, expected);
  for (const double zoom : canvas.Zooms) EXPECT_EQ(zoom, 0.25);
}

// Three frames on an entry without an object give no text. In the second set the first entry, with
// an object and two frames, makes the text appear, yet the number is 6 from the last entry, which
// has no object, and not 9.
TEST(ObjectSetWindowDrawing, AnimationTextNeedsAnAnimatedObject) {
  ObjectSet tilesOnly;
  tilesOnly.Entries = {ObjectSetEntry{0, 0, 1, -1}};
  tilesOnly.Entries[0].Frames = 3;
  RecordingCanvas quiet;
  DrawObjectSetCell(&tilesOnly, 0, 0, quiet);
  EXPECT_TRUE(quiet.OfKind(CanvasCall::Kind::Text).empty());

  ObjectSet animated;
  animated.Entries = {ObjectSetEntry{0, 0, -1, 4}, ObjectSetEntry{1, 0, -1, -1}};
  animated.Entries[0].Frames = 2;
  animated.Entries[0].Ticks = 9;
  animated.Entries[1].Ticks = 6;
  RecordingCanvas canvas;
  DrawObjectSetCell(&animated, 5, 100, canvas);
  EXPECT_EQ(canvas.OfKind(CanvasCall::Kind::Text),
            std::vector<CanvasCall>{CanvasCall::Text(5, 100, "animation 6")})
      << "the last entry's ticks";
}

TEST(ObjectSetWindowDrawing, NothingForNoSetAndNothingOffEveryScreen) {
  RecordingCanvas canvas;
  DrawObjectSetCell(nullptr, 0, 0, canvas);
  ObjectSet far;
  // The largest and smallest 32-bit int; times 12 or 8 pixels they no longer fit an int, and still
  // nothing may be drawn. The minimum is written as a subtraction because 2147483648 is not an int
  // literal.
  far.Entries = {ObjectSetEntry{2147483647, 0, 1, 1}, ObjectSetEntry{0, -2147483647 - 1, 1, 1}};
  DrawObjectSetCell(&far, 0, 0, canvas);
  EXPECT_TRUE(canvas.Calls.empty());
}

// A reference is library * 65535 + image, here 131087. Images must therefore stay below 65535
// whatever the library's size: image 65535 of library 2 would equal image 0 of library 3.
// ColumnCount caps at the same number, and it gives at least one column even for zero or negative
// counts.
TEST(ObjectPaletteRules, SelectedObjectAndColumns) {
  ObjectPaletteRules palette;
  EXPECT_TRUE(palette.ChooseLibrary(2));
  EXPECT_EQ(palette.SelectedObject(17, 40), 2 * 65535 + 17);
  EXPECT_EQ(palette.SelectedObject(40, 40), -1);
  EXPECT_EQ(palette.SelectedObject(0, 0), -1) << "a missing library";
  EXPECT_EQ(palette.SelectedObject(-1, 40), -1);
  EXPECT_EQ(palette.SelectedObject(65535, 70000), -1) << "no column that far";
  EXPECT_EQ(palette.LibraryId(), ObjectLibraryId(2));

  EXPECT_FALSE(palette.ChooseLibrary(19));
  EXPECT_FALSE(palette.ChooseLibrary(-1));
  // A refused choice leaves the previous library selected.
  EXPECT_EQ(palette.LibraryIndex, 2);
  EXPECT_TRUE(palette.ChooseLibrary(18));
  EXPECT_EQ(palette.LibraryId(), ObjectLibraryId(0)) << "no eighteenth library: the first draws";

  EXPECT_EQ(ObjectPaletteRules::ColumnCount(0), 1);
  EXPECT_EQ(ObjectPaletteRules::ColumnCount(-5), 1);
  EXPECT_EQ(ObjectPaletteRules::ColumnCount(40), 40);
  EXPECT_EQ(ObjectPaletteRules::ColumnCount(70000), 65535);
  EXPECT_EQ(palette.ColumnWidth(), 24);
  EXPECT_EQ(palette.Zoom(), 0.5);
  palette.NormalSize = true;
  EXPECT_EQ(palette.ColumnWidth(), 48);
  EXPECT_EQ(palette.Zoom(), 1.0);
}

// Three calls give two drawings: image 10 of a library of 10 is out of range and leaves neither a
// call nor a zoom. The x positions are column times width, 3 * 24 = 72.
TEST(ObjectPaletteRules, CellsDrawTheirImageFromTheTop) {
  ObjectPaletteRules palette;
  palette.ChooseLibrary(1);
  RecordingCanvas canvas;
  palette.DrawCell(canvas, 3, 10, 72, 0);
  palette.DrawCell(canvas, 10, 10, 240, 0);
  palette.NormalSize = true;
  palette.DrawCell(canvas, 0, 10, 0, 0);
  EXPECT_EQ(canvas.Calls, (std::vector<CanvasCall>{CanvasCall::Scaled(ObjectLibraryId(1), 72, 0, 3),
                                                   CanvasCall::Scaled(ObjectLibraryId(1), 0, 0, 0)}));
  EXPECT_EQ(canvas.Zooms, (std::vector<double>{0.5, 1.0}));
}

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

// Every change of the slots is a step: undone, the list is as before it; redone, as after it.
TEST(ObjectSetListHistory, EveryChangeOfTheSlotsIsUndoneAndRedoneExactly) {
  // Undo() succeeding once and then failing shows that each change is a single step. In the paste
  // row this also means that the copy before it adds no step.
  const struct {
    const char* name;
    std::function<void(ObjectSetList&)> change;
    const char* after;
  } table[] = {
      {"insert an empty slot", [](ObjectSetList& l) { l.InsertEmptySlot(1); }, "10 - 11 12"},
      {"paste", [](ObjectSetList& l) { l.CopyObjectSet(2); l.PasteObjectSet(0); }, "12 10 11 12"},
      {"Ctrl+Delete a set", [](ObjectSetList& l) { l.DeleteSlot(1, true); }, "10 12"},
      {"store back from the editor", [](ObjectSetList& l) { l.ReplaceObjectSet(2, Named(30)); }, "10 11 30"},
      {"store a new set at the end", [](ObjectSetList& l) { l.ReplaceObjectSet(3, Named(31)); }, "10 11 12 31"},
      {"a new set after the first", [](ObjectSetList& l) { EXPECT_EQ(l.InsertObjectSet(1, Named(32)), 1); }, "10 32 11 12"},
  };
  for (const auto& c : table) {
    ObjectSetList list = ThreeSets();
    c.change(list);
    ASSERT_EQ(Rows(list), c.after) << c.name;
    EXPECT_TRUE(list.Modified()) << c.name;
    ASSERT_TRUE(list.Undo()) << c.name;
    EXPECT_EQ(Rows(list), "10 11 12") << c.name;
    EXPECT_FALSE(list.Modified()) << c.name << ": back at the saved list";
    EXPECT_FALSE(list.Undo()) << c.name;
    ASSERT_TRUE(list.Redo()) << c.name;
    EXPECT_EQ(Rows(list), c.after) << c.name;
    EXPECT_TRUE(list.Modified()) << c.name;
    EXPECT_FALSE(list.Redo()) << c.name;
  }
}

TEST(ObjectSetListHistory, ADeletedSetComesBackWithAllItsEntries) {
  ObjectSetList list = ThreeSets();
  ObjectSet big;
  // Every field is given a value and the entries differ from one another, so a field or an entry
  // lost on the way through the history breaks the comparison.
  for (int i = 0; i < 500; ++i) big.Entries.push_back(ObjectSetEntry{i, -i, i % 7, 65535 + i, 1, 2, 1, 3, 4, 5, 3});
  list.ReplaceObjectSet(1, big);
  list.DeleteSlot(1, true);
  // Takes back only the delete, so row 1 must hold the big set and not the original 11.
  ASSERT_TRUE(list.Undo());
  ASSERT_NE(list.GetObjectSet(1), nullptr);
  EXPECT_EQ(*list.GetObjectSet(1), big);
}

// The saved state is the list with the empty slot, one step after loading. Undo moves before it,
// and the delete then replaces the step that led there, so the following Undo reaches only the
// loaded list.
TEST(ObjectSetListHistory, AChangeAfterAnUndoDropsTheRedoAndTheSavedPointWithIt) {
  ObjectSetList list = ThreeSets();
  list.InsertEmptySlot(0);
  list.SetModified(false);  // saved with the empty slot
  ASSERT_TRUE(list.Undo());
  EXPECT_TRUE(list.Modified());
  list.DeleteSlot(0, true);
  EXPECT_FALSE(list.CanRedo());
  EXPECT_EQ(Rows(list), "11 12");
  ASSERT_TRUE(list.Undo());
  EXPECT_TRUE(list.Modified()) << "the saved list can no longer be reached";
}

TEST(ObjectSetListHistory, TheHistoryKeepsItsNewestStepsAndStartsAfreshWithANewList) {
  ObjectSetList list = ThreeSets();
  const std::size_t changes = ObjectSetList::MaxHistorySteps + 5;
  for (std::size_t i = 0; i < changes; ++i) list.InsertEmptySlot(0);
  std::size_t undone = 0;
  while (list.Undo()) ++undone;
  EXPECT_EQ(undone, ObjectSetList::MaxHistorySteps);
  // The five oldest inserts have dropped out of the history, so their empty slots remain beside
  // the three sets.
  EXPECT_EQ(list.Count(), 3 + 5);

  // Everything has just been undone, so there are steps to redo, and the new list must discard
  // them.
  list.ReplaceAllSets({Named(1)});
  EXPECT_FALSE(list.CanUndo());
  EXPECT_FALSE(list.CanRedo());
  list.ClearObjectSets();
  EXPECT_FALSE(list.CanUndo());
  EXPECT_TRUE(list.Modified()) << "the sets are gone, not saved";
}

TEST(ObjectSetListHistory, CtrlZAndCtrlYInTheSetWindowWalkTheListsHistory) {
  ObjectSetList list = ThreeSets();
  EXPECT_EQ(SetGridKeyDown(list, 1, SetGridKey::Delete, Ctrl), SetGridKeyResult::RepaintGrid);
  EXPECT_EQ(SetGridKeyDown(list, 1, SetGridKey::Undo, Ctrl), SetGridKeyResult::RepaintGrid);
  EXPECT_EQ(Rows(list), "10 11 12");
  EXPECT_EQ(SetGridKeyDown(list, 1, SetGridKey::Undo, Ctrl), SetGridKeyResult::Handled) << "nothing to undo";
  EXPECT_EQ(SetGridKeyDown(list, 1, SetGridKey::Redo, Ctrl), SetGridKeyResult::RepaintGrid);
  EXPECT_EQ(Rows(list), "10 12");
}

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

// Only counts the calls; a test sets the counter back to zero before the step it measures.
class CountingSetsObserver : public ObjectSetListObserver {
 public:
  void SetsChanged() override { ++changes; }
  int changes = 0;
};

// Every change of the slots is told once, whoever made it; the clipboard and the modified flag
// are not slots; a copy of the list tells nobody.
TEST(ObjectSetListObserver, EveryChangeOfTheSlotsIsToldOnce) {
  ObjectSetList list;
  CountingSetsObserver observer;
  list.SetObserver(&observer);
  ObjectSet one;
  one.Entries.push_back(ObjectSetEntry{});
  // The cases share one list and run in this order: undo needs the Ctrl delete before it, redo
  // needs the undo, and paste needs the copy. The slots go 1, 2, 2, 2, 3, 3, 2, 3, 2, 2, 2, 0.
  // Moving a row can change whether its step alters a slot, and so its expected count.
  const struct {
    const char* what;
    std::function<void()> change;
    int told;
  } cases[] = {
      {"insert", [&] { (void)list.InsertObjectSet(0, one); }, 1},
      {"empty slot", [&] { list.InsertEmptySlot(0); }, 1},
      {"replace", [&] { list.ReplaceObjectSet(0, one); }, 1},
      {"copy to the clipboard", [&] { list.CopyObjectSet(0); }, 0},
      {"paste", [&] { list.PasteObjectSet(0); }, 1},
      {"delete without Ctrl keeps a set", [&] { list.DeleteSlot(0, false); }, 0},
      {"delete with Ctrl", [&] { list.DeleteSlot(0, true); }, 1},
      {"undo", [&] { (void)list.Undo(); }, 1},
      {"redo", [&] { (void)list.Redo(); }, 1},
      {"marked saved", [&] { list.SetModified(false); }, 0},
      {"load", [&] { list.ReplaceAllSets({one, one}); }, 1},
      {"clear", [&] { list.ClearObjectSets(); }, 1},
  };
  for (const auto& c : cases) {
    observer.changes = 0;
    c.change();
    EXPECT_EQ(observer.changes, c.told) << c.what;
  }
  ObjectSetList copy = list;
  // Reset after copying, so that the check covers the insert into the copy.
  observer.changes = 0;
  (void)copy.InsertObjectSet(0, one);
  EXPECT_EQ(observer.changes, 0) << "the copy has no observer";
}

}  // namespace
}  // namespace tarnwick
