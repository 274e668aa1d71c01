/*
 * Drives the placement tools through a real document and checks the cells they write, the regions
 * the document announces and the values the dialogs are opened on. The fixture lazily opens one
 * edit and a tool context over it, and both last until Commit. Writes show in the document at
 * once, but announcements are read only after a commit, so a test that checks them separates its
 * setup writes from the tool's own. Object and tile numbers count from 0 and are stored one
 * higher, because a stored 0 means none. The last tests need no document and cover only the
 * conversion between dialog texts and values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "core/document/map_document.h"
#include "core/objects/object_set.h"
#include "core/tools/placement.h"
#include "core/tools/tool_state.h"
#include "core/util/program_random.h"
#include "support/recording_host.h"
#include "support/recording_observer.h"

namespace tarnwick {
namespace {

using testing::RecordingHost;

// Remembers what the dialogs were opened on.
class DialogHost : public RecordingHost {
 public:
  std::int32_t AskLight(std::int32_t value) override {
    lightAsked.push_back(value);
    return lightAnswer;
  }
  bool AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) override {
    // Recorded before the base call, because both arguments are references that the answer may
    // overwrite.
    doorAsked.push_back({doorByte, offset});
    return NullEditorHost::AskDoor(doorByte, offset);
  }
  std::vector<std::int32_t> lightAsked;
  std::vector<std::pair<int, int>> doorAsked;
};

class PlacementTest : public ::testing::Test {
 protected:
  PlacementTest() { doc->SetObserver(&observed); }
  // Commits while the observer is still attached, then detaches it: `observed` is declared after
  // `doc` and so is destroyed first, which would leave the document with a dangling pointer.
  ~PlacementTest() override {
    Commit();
    doc->SetObserver(nullptr);
  }

  // The tools run, and the tests write their cells, inside one edit until Commit.
  ToolContext& Ctx() {
    if (!edit_) edit_.emplace(doc->BeginEdit("Test"));
    if (!ctx_) ctx_.emplace(ToolContext{*doc, *edit_, tools, random, host});
    return *ctx_;
  }
  void Commit() {
    // The context is built over *edit_, so it goes before the edit does. The next Ctx() call then
    // opens a fresh pair.
    ctx_.reset();
    if (edit_) edit_->Commit();
    edit_.reset();
  }
  MapCell& Cell(int col, int row) { return *Ctx().edit.CellAt(col, row); }
  // The cells that `action` changed, as the document announced them.
  template <typename Action>
  std::vector<CellRegion> Announced(Action action) {
    // Flushes the setup writes of the test, whose announcement Clear then drops. The second Commit
    // makes the document announce what `action` alone wrote; an empty result means that it changed
    // nothing.
    Commit();
    observed.Clear();
    action();
    Commit();
    return observed.regions;
  }
  // Compares every slot of the grid byte for byte, so a stray write outside the map's current size
  // shows too. Pending writes of the open edit count as changes.
  bool GridUnchangedSince(const CellGrid& before) const {
    return std::memcmp(before.Data(), doc->MapGrid().Data(), CellGrid::SlotCount * sizeof(MapCell)) == 0;
  }
  void Stamp(const ObjectSet& set, int col, int row) {
    tools.CurrentObjectSet = set;
    PlaceObjectSet(Ctx(), col, row, {});
  }

  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
  ToolState tools;
  ProgramRandom random;
  DialogHost host;
  testing::RecordingObserver observed;
  ShiftState plain;
  ShiftState ctrl = [] {
    ShiftState s;
    s.Ctrl = true;
    return s;
  }();
  ShiftState alt = [] {
    ShiftState s;
    s.Alt = true;
    return s;
  }();

 private:
  std::optional<MapEdit> edit_;
  std::optional<ToolContext> ctx_;
};

// Object 42 is stored as 43. Ctrl toggles the mark that the cell already has, while a plain press
// replaces the image under it: object 7 becomes FrontMark | 8.
TEST_F(PlacementTest, CtrlInvertsFrontMarkAndPlainKeepsIt) {
  tools.SelectedObject = 42;
  PlaceObject(Ctx(), 4, 4, ctrl);
  EXPECT_EQ(int{Cell(4, 4).FrontImage}, FrontMark | 43);
  PlaceObject(Ctx(), 4, 4, ctrl);
  EXPECT_EQ(int{Cell(4, 4).FrontImage}, 43) << "a second Ctrl press clears it";
  Cell(4, 4).FrontImage |= FrontMark;
  tools.SelectedObject = 7;
  EXPECT_EQ(Announced([&] { PlaceObject(Ctx(), 4, 4, plain); }),
            std::vector<CellRegion>{{CellRect::OfCell(4, 4)}});
  EXPECT_EQ(int{doc->MapGrid().At(4, 4).FrontImage}, FrontMark | 8);
}

// Each library spans 65535 numbers, so 65535 is library 1, image 0, stored as 1. The mark shares
// FrontImage with the image number, hence the ImageMask.
TEST_F(PlacementTest, FirstImageOfLibraryOneWithCtrl) {
  tools.SelectedObject = 65535;
  PlaceObject(Ctx(), 0, 0, ctrl);
  EXPECT_EQ(int{Cell(0, 0).ObjectLibrary}, 1);
  EXPECT_EQ(int{Cell(0, 0).FrontImage} & ImageMask, 1);
  EXPECT_NE(Cell(0, 0).FrontImage & FrontMark, 0);
  EXPECT_EQ(doc->GetObjectNumber(0, 0), 65535);
}

TEST_F(PlacementTest, AltErasesTheObjectButKeepsFrontMark) {
  PlaceObject(Ctx(), 2, 2, alt);
  EXPECT_EQ(int{Cell(2, 2).FrontImage}, 0) << "an empty cell stays empty";
  Cell(3, 3).FrontImage = FrontMark | 12;
  Cell(3, 3).ObjectLibrary = 4;
  // A chosen object must not matter: Alt clears image and library and places nothing.
  tools.SelectedObject = 5;
  PlaceObject(Ctx(), 3, 3, alt);
  EXPECT_EQ(int{Cell(3, 3).FrontImage}, FrontMark);
  EXPECT_EQ(int{Cell(3, 3).ObjectLibrary}, 0);
}

TEST_F(PlacementTest, NoObjectChosenOrNoCellChangesNothing) {
  CellGrid before;
  before.CopyFrom(doc->MapGrid());
  tools.SelectedObject = -1;
  PlaceObject(Ctx(), 2, 2, ctrl);
  tools.SelectedObject = 3;
  PlaceObject(Ctx(), 999, 2, plain);
  PlaceObject(Ctx(), 2, 1000000000, plain);
  EXPECT_TRUE(GridUnchangedSince(before));
  Commit();
  EXPECT_TRUE(observed.regions.empty());
}

TEST_F(PlacementTest, OccupiedObjectCellRefusesTheWholeSet) {
  ObjectSet set;
  set.Entries = {ObjectSetEntry{0, 0, 10, -1}, ObjectSetEntry{1, 0, -1, 5}};
  // Gives the first entry, whose own cell is free, something to write. If cells were checked one
  // entry at a time, its light and tile would already be in the map when the second entry met the
  // object at (11, 5).
  set.Entries[0].LightValue = 3;
  Cell(11, 5).FrontImage = 9;
  CellGrid before;
  before.CopyFrom(doc->MapGrid());
  EXPECT_TRUE(Announced([&] { Stamp(set, 10, 5); }).empty());
  EXPECT_EQ(host.beeps, 1);
  EXPECT_TRUE(GridUnchangedSince(before));

  // An object under an entry without an object is no obstacle, and a mark alone is no object.
  Cell(11, 5).FrontImage = FrontMark;
  Cell(10, 5).FrontImage = 9;
  Stamp(set, 10, 5);
  // The count is still the 1 of the refused stamp above, so this stamp did not beep.
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(doc->GetObjectNumber(11, 5), 5);
}

TEST_F(PlacementTest, CellHasObjectOnlyInsideTheGrid) {
  Cell(998, 998).FrontImage = 1;
  // The edit hands out a cell for column 999, yet CellHasObject answers false for it: 998 is the
  // last column that counts.
  Cell(999, 0).FrontImage = 1;
  EXPECT_TRUE(CellHasObject(*doc, 998, 998));
  EXPECT_FALSE(CellHasObject(*doc, 999, 0));
  EXPECT_FALSE(CellHasObject(*doc, -1, 0));
  EXPECT_FALSE(CellHasObject(*doc, std::int64_t{1} << 40, 0));
}

TEST_F(PlacementTest, TilesGoToTheEvenAnchorObjectsToTheCell) {
  ObjectSet set;
  // An entry reads column offset, row offset, tile, object. Stamped at (7, 3), the tile goes to
  // (6, 2), both coordinates rounded down to even, and is stored as 101. The object stays at (7,
  // 3).
  set.Entries = {ObjectSetEntry{0, 0, 100, 64}};
  Cell(6, 2).BackImage = BackMark | 5;
  const std::vector<CellRegion> changed = Announced([&] { Stamp(set, 7, 3); });
  EXPECT_EQ(int{Cell(6, 2).BackImage}, 101) << "the whole BackImage: BackMark cleared";
  EXPECT_EQ(int{Cell(7, 3).BackImage}, 0);
  EXPECT_EQ(doc->GetObjectNumber(7, 3), 64);
  // Right and bottom are exclusive: columns 6 to 7 and rows 2 to 3, the smallest rectangle around
  // both cells.
  EXPECT_EQ(changed, (std::vector<CellRegion>{{CellRect{6, 2, 8, 4}}})) << "the tile's cell and the object's";
}

TEST_F(PlacementTest, EntriesLeftOfOrAboveTheMapAreSkipped) {
  ObjectSet set;
  set.Entries = {ObjectSetEntry{-1, 0, 3, 20}, ObjectSetEntry{0, -1, -1, 21}, ObjectSetEntry{1, 1, -1, 22},
                 ObjectSetEntry{2147483647, 0, -1, 23}, ObjectSetEntry{0, 2147483647, 4, -1}};
  const std::vector<CellRegion> changed = Announced([&] { Stamp(set, 0, 0); });
  EXPECT_EQ(host.beeps, 0) << "targets outside the grid count as free";
  EXPECT_EQ(doc->GetObjectNumber(1, 1), 22);
  EXPECT_EQ(changed, std::vector<CellRegion>{{CellRect::OfCell(1, 1)}});
  // Tiles 3 and 4 had targets outside the grid; neither may turn up in the first cells of the top
  // row.
  for (int col = 0; col < 3; ++col) EXPECT_EQ(int{Cell(col, 0).BackImage}, 0) << col;
}

TEST_F(PlacementTest, ATileOutsideTheGridIsNotWritten) {
  // At (1, 0) the even anchor is (0, 0): a tile at offset (-1, 0) would land in column -1.
  ObjectSet set;
  // The entry's own cell is 1 - 1 = 0, inside the grid, so the entry is not skipped as a whole.
  // The tile's target needs a range check of its own.
  set.Entries = {ObjectSetEntry{-1, 0, 3, -1}};
  EXPECT_TRUE(Announced([&] { Stamp(set, 1, 0); }).empty());
  EXPECT_EQ(int{Cell(0, 0).BackImage}, 0);
}

TEST_F(PlacementTest, StampWritesAnimationAlwaysAndLightAndDoorWhenGiven) {
  // The reference stays usable across both stamps because nothing commits in between.
  MapCell& cell = Cell(20, 20);
  cell.AniFrame = 5;
  cell.AniTick = 3;
  cell.Light = 2;
  cell.DoorIndex = 7;
  cell.DoorOffset = 1;
  cell.BackImage = BackMark;
  cell.FrontImage = FrontMark;

  ObjectSet quiet;
  // Tile and object -1 mean none, and light and door left at their defaults mean keep the cell's.
  // Animation has no such value, so it is overwritten with zeros.
  quiet.Entries = {ObjectSetEntry{0, 0, -1, -1}};
  Stamp(quiet, 20, 20);
  EXPECT_EQ(int{cell.AniFrame}, 0) << "a set without animation removes one";
  EXPECT_EQ(int{cell.AniTick}, 0);
  EXPECT_EQ(int{cell.Light}, 2);
  EXPECT_EQ(int{cell.DoorIndex}, 7);
  EXPECT_EQ(int{cell.BackImage}, BackMark) << "marks are never cleared";
  EXPECT_EQ(int{cell.FrontImage}, FrontMark);

  ObjectSet lively;
  ObjectSetEntry e{0, 0, -1, -1};
  e.Frames = 4;
  e.Ticks = 9;
  e.Alpha = 1;
  e.LightValue = 6;
  e.DoorValue = 133;
  e.DoorOffsetValue = 2;
  lively.Entries = {e};
  Stamp(lively, 20, 20);
  // Alpha is not stored apart: it becomes a flag in the same field as the frame count.
  EXPECT_EQ(int{cell.AniFrame}, 4 | AniAlpha);
  EXPECT_EQ(int{cell.AniTick}, 9);
  EXPECT_EQ(int{cell.Light}, 6);
  EXPECT_EQ(int{cell.DoorIndex}, 133);
  EXPECT_EQ(int{cell.DoorOffset}, 2);
}

TEST_F(PlacementTest, MarksAreSetAndLaterEntriesWin) {
  ObjectSet set;
  ObjectSetEntry back{0, 0, -1, 10};
  back.Marks = EntryBackMark;
  ObjectSetEntry front{1, 0, -1, -1};
  front.Marks = EntryFrontMark;
  ObjectSetEntry over{0, 0, -1, 11};
  over.Ticks = 4;
  // `back` and `over` share a cell. Occupancy is judged before anything is written, so object 10
  // does not block object 11, and `over`, which carries no marks, leaves the BackMark that `back`
  // set.
  set.Entries = {back, front, over};
  Stamp(set, 30, 30);
  EXPECT_EQ(int{Cell(30, 30).BackImage}, BackMark);
  EXPECT_EQ(int{Cell(31, 30).FrontImage}, FrontMark);
  EXPECT_EQ(doc->GetObjectNumber(30, 30), 11) << "the later entry's object stays";
  EXPECT_EQ(int{Cell(30, 30).AniTick}, 4);
}

TEST_F(PlacementTest, NoSetChosenDoesNothing) {
  tools.CurrentObjectSet.reset();
  EXPECT_TRUE(Announced([&] { PlaceObjectSet(Ctx(), 1, 1, plain); }).empty());
  // Silent, unlike a set refused for an occupied cell, which beeps.
  EXPECT_EQ(host.beeps, 0);
}

TEST_F(PlacementTest, LightDialogOpensOnTheCellsLightAndKeepsEightBits) {
  Cell(10, 10).Light = 3;
  host.lightAnswer = 300;
  EXPECT_EQ(Announced([&] { SetLightAt(Ctx(), 10, 10); }), std::vector<CellRegion>{{CellRect::OfCell(10, 10)}});
  // 300 - 256 = 44: only the low eight bits fit the cell.
  EXPECT_EQ(int{Cell(10, 10).Light}, 44);
  EXPECT_EQ(host.lightAsked, std::vector<std::int32_t>{3});

  // Text that is no number gives 0. The dialog does open on (0, 0), but storing 0 over 0 is no
  // change, so nothing is announced.
  host.lightAnswer = LightFromDialog("abc");
  EXPECT_TRUE(Announced([&] { SetLightAt(Ctx(), 0, 0); }).empty()) << "0 on a cell without light";
  EXPECT_EQ(int{Cell(0, 0).Light}, 0);

  SetLightAt(Ctx(), 999, 0);
  EditLightAt(Ctx(), 0, 999);
  // The two are the openings at (10, 10) and (0, 0).
  EXPECT_EQ(host.lightAsked.size(), 2u) << "no dialog outside the grid";
}

// On a cell without light EditLightAt beeps and opens no dialog, where SetLightAt would open one
// on 0.
TEST_F(PlacementTest, AltLightEditNeedsALight) {
  host.lightAnswer = 7;
  EditLightAt(Ctx(), 5, 5);
  EXPECT_EQ(host.beeps, 1);
  EXPECT_TRUE(host.lightAsked.empty());
  EXPECT_EQ(int{Cell(5, 5).Light}, 0);

  Cell(5, 5).Light = 2;
  EXPECT_EQ(Announced([&] { EditLightAt(Ctx(), 5, 5); }), std::vector<CellRegion>{{CellRect::OfCell(5, 5)}});
  EXPECT_EQ(int{Cell(5, 5).Light}, 7);
  EXPECT_EQ(host.lightAsked, std::vector<std::int32_t>{2});
}

TEST_F(PlacementTest, DoorDialogOkStoresCancelKeeps) {
  Cell(8, 8).DoorIndex = 133;
  Cell(8, 8).DoorOffset = 2;
  host.doorAnswered = false;
  // Differs from the cell's 133, so storing the answer despite the cancel would show.
  host.doorByteAnswer = 9;
  EXPECT_TRUE(Announced([&] { EditDoorAt(Ctx(), 8, 8); }).empty()) << "a cancelled dialog changes nothing";
  EXPECT_EQ(int{Cell(8, 8).DoorIndex}, 133);
  EXPECT_EQ(host.doorAsked, (std::vector<std::pair<int, int>>{{133, 2}}));

  host.doorAnswered = true;
  host.doorByteAnswer = 5;
  host.doorOffsetAnswer = 4;
  EXPECT_EQ(Announced([&] { EditDoorAt(Ctx(), 8, 8); }), std::vector<CellRegion>{{CellRect::OfCell(8, 8)}});
  EXPECT_EQ(int{Cell(8, 8).DoorIndex}, 5);
  EXPECT_EQ(int{Cell(8, 8).DoorOffset}, 4);

  EditDoorAt(Ctx(), -1, 8);
  EXPECT_EQ(host.doorAsked.size(), 2u);
}

TEST(DialogTexts, LightDialog) {
  EXPECT_EQ(LightDialogText(3), "3");
  // Unreadable text, a leading blank included, gives 0; a 0x prefix is read as hex; and
  // 4294967297, which is 2^32 + 1, wraps to 1. Negative and large values pass through here, since
  // the cut to eight bits comes when the light is stored.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"300", 300}, {"abc", 0}, {"", 0}, {" 4", 0}, {"-1", -1}, {"0x10", 16}, {"4294967297", 1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(LightFromDialog(text), value) << text;
}

TEST(DialogTexts, DoorDialog) {
  // 133 is 128 + 5: the top bit becomes the check box and the low seven bits the index.
  const DoorDialogFields opened = DoorDialogFromValues(133, 2);
  EXPECT_TRUE(opened.CkDoor);
  EXPECT_EQ(opened.EdIndex, "5");
  EXPECT_EQ(opened.EdOffset, "2");

  const struct {
    bool core;
    const char* index;
    const char* offset;
    int doorByte, offsetByte;
  } cases[] = {
      {false, "5", "2", 5, 2},    {true, "5", "2", 133, 2},   {false, "200", "0", 200, 0},
      {false, "abc", "300", 0, 44}, {true, "-1", "-1", 255, 255}, {true, "", "", 128, 0},
  };
  // Index and offset are each cut to eight bits, so "300" gives 44 and "-1" gives 255. A checked
  // box then sets bit 128: "5" becomes 133, and an empty index becomes 128.
  for (const auto& c : cases) {
    // No case expects 77, so an output left unwritten fails the test.
    std::uint8_t doorByte = 77, offset = 77;
    DoorValuesFromDialog(DoorDialogFields{c.core, c.index, c.offset}, doorByte, offset);
    EXPECT_EQ(int{doorByte}, c.doorByte) << c.index;
    EXPECT_EQ(int{offset}, c.offsetByte) << c.offset;
  }
  // 200 unchecked reads back as door 72 with DoorCore set.
  const DoorDialogFields reopened = DoorDialogFromValues(200, 0);
  EXPECT_TRUE(reopened.CkDoor);
  EXPECT_EQ(reopened.EdIndex, "72");
}

}  // namespace
}  // namespace tarnwick
