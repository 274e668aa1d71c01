#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/document/map_document.h"
#include "core/objects/object_set.h"
#include "core/tools/placement.h"
#include "core/tools/tool_state.h"
#include "core/util/program_random.h"
#include "support/recording_host.h"

namespace tarnwick {
namespace {

using testing::RecordingHost;
using Redraw = RecordingHost::CellRedraw;
using CellRef = RecordingHost::CellRef;

// Remembers what the dialogs were opened on.
class DialogHost : public RecordingHost {
 public:
  std::int32_t AskLight(std::int32_t value) override {
    lightAsked.push_back(value);
    return lightAnswer;
  }
  bool AskDoor(std::uint8_t& doorByte, std::uint8_t& offset) override {
    doorAsked.push_back({doorByte, offset});
    return NullEditorHost::AskDoor(doorByte, offset);
  }
  std::vector<std::int32_t> lightAsked;
  std::vector<std::pair<int, int>> doorAsked;
};

class PlacementTest : public ::testing::Test {
 protected:
  MapCell& Cell(int col, int row) { return doc->MapGrid.At(col, row); }
  bool GridUnchangedSince(const CellGrid& before) const {
    return std::memcmp(before.Data(), doc->MapGrid.Data(), CellGrid::SlotCount * sizeof(MapCell)) == 0;
  }
  void Stamp(const ObjectSet& set, int col, int row) {
    host.currentObjectSet = &set;
    PlaceObjectSet(ctx, col, row, {});
  }

  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
  ToolState tools;
  ProgramRandom random;
  DialogHost host;
  ToolContext ctx{*doc, tools, random, host};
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
};

TEST_F(PlacementTest, CtrlInvertsFrontMarkAndPlainKeepsIt) {
  host.selectedObject = 42;
  PlaceObject(ctx, 4, 4, ctrl);
  EXPECT_EQ(int{Cell(4, 4).FrontImage}, FrontMark | 43);
  PlaceObject(ctx, 4, 4, ctrl);
  EXPECT_EQ(int{Cell(4, 4).FrontImage}, 43) << "a second Ctrl press clears it";
  Cell(4, 4).FrontImage |= FrontMark;
  host.selectedObject = 7;
  PlaceObject(ctx, 4, 4, plain);
  EXPECT_EQ(int{Cell(4, 4).FrontImage}, FrontMark | 8);
  EXPECT_EQ(host.objectDraws, (std::vector<CellRef>{{4, 4}, {4, 4}, {4, 4}}));
}

TEST_F(PlacementTest, FirstImageOfLibraryOneWithCtrl) {
  host.selectedObject = 65535;
  PlaceObject(ctx, 0, 0, ctrl);
  EXPECT_EQ(int{Cell(0, 0).ObjectLibrary}, 1);
  EXPECT_EQ(int{Cell(0, 0).FrontImage} & ImageMask, 1);
  EXPECT_NE(Cell(0, 0).FrontImage & FrontMark, 0);
  EXPECT_EQ(doc->GetObjectNumber(0, 0), 65535);
}

TEST_F(PlacementTest, AltErasesTheObjectButKeepsFrontMark) {
  PlaceObject(ctx, 2, 2, alt);
  EXPECT_EQ(int{Cell(2, 2).FrontImage}, 0) << "an empty cell stays empty";
  Cell(3, 3).FrontImage = FrontMark | 12;
  Cell(3, 3).ObjectLibrary = 4;
  host.selectedObject = 5;
  PlaceObject(ctx, 3, 3, alt);
  EXPECT_EQ(int{Cell(3, 3).FrontImage}, FrontMark);
  EXPECT_EQ(int{Cell(3, 3).ObjectLibrary}, 0);
}

TEST_F(PlacementTest, NoObjectChosenOrNoCellChangesNothing) {
  CellGrid before;
  before.CopyFrom(doc->MapGrid);
  host.selectedObject = -1;
  PlaceObject(ctx, 2, 2, ctrl);
  host.selectedObject = 3;
  PlaceObject(ctx, 999, 2, plain);
  PlaceObject(ctx, 2, 1000000000, plain);
  EXPECT_TRUE(GridUnchangedSince(before));
  EXPECT_TRUE(host.objectDraws.empty());
}

TEST_F(PlacementTest, OccupiedObjectCellRefusesTheWholeSet) {
  ObjectSet set;
  set.Entries = {ObjectSetEntry{0, 0, 10, -1}, ObjectSetEntry{1, 0, -1, 5}};
  set.Entries[0].LightValue = 3;
  Cell(11, 5).FrontImage = 9;
  CellGrid before;
  before.CopyFrom(doc->MapGrid);
  Stamp(set, 10, 5);
  EXPECT_EQ(host.beeps, 1);
  EXPECT_TRUE(GridUnchangedSince(before));
  EXPECT_TRUE(host.redraws.empty());

  // An object under an entry without an object is no obstacle, and a mark alone is no object.
  Cell(11, 5).FrontImage = FrontMark;
  Cell(10, 5).FrontImage = 9;
  Stamp(set, 10, 5);
  EXPECT_EQ(host.beeps, 1);
  EXPECT_EQ(doc->GetObjectNumber(11, 5), 5);
}

TEST_F(PlacementTest, CellHasObjectOnlyInsideTheGrid) {
  Cell(998, 998).FrontImage = 1;
  Cell(999, 0).FrontImage = 1;
  EXPECT_TRUE(CellHasObject(*doc, 998, 998));
  EXPECT_FALSE(CellHasObject(*doc, 999, 0));
  EXPECT_FALSE(CellHasObject(*doc, -1, 0));
  EXPECT_FALSE(CellHasObject(*doc, std::int64_t{1} << 40, 0));
}

TEST_F(PlacementTest, TilesGoToTheEvenAnchorObjectsToTheCell) {
  ObjectSet set;
  set.Entries = {ObjectSetEntry{0, 0, 100, 64}};
  Cell(6, 2).BackImage = BackMark | 5;
  Stamp(set, 7, 3);
  EXPECT_EQ(int{Cell(6, 2).BackImage}, 101) << "the whole BackImage: BackMark cleared";
  EXPECT_EQ(int{Cell(7, 3).BackImage}, 0);
  EXPECT_EQ(doc->GetObjectNumber(7, 3), 64);
  EXPECT_EQ(host.redraws, std::vector<Redraw>{(Redraw{6, 2, 1, 1})});
  EXPECT_EQ(host.objectDraws, std::vector<CellRef>{(CellRef{7, 3})});
}

TEST_F(PlacementTest, EntriesLeftOfOrAboveTheMapAreSkipped) {
  ObjectSet set;
  set.Entries = {ObjectSetEntry{-1, 0, 3, 20}, ObjectSetEntry{0, -1, -1, 21}, ObjectSetEntry{1, 1, -1, 22},
                 ObjectSetEntry{2147483647, 0, -1, 23}, ObjectSetEntry{0, 2147483647, 4, -1}};
  Stamp(set, 0, 0);
  EXPECT_EQ(host.beeps, 0) << "targets outside the grid count as free";
  EXPECT_EQ(doc->GetObjectNumber(1, 1), 22);
  EXPECT_EQ(host.objectDraws, std::vector<CellRef>{(CellRef{1, 1})});
  EXPECT_TRUE(host.redraws.empty());
  for (int col = 0; col < 3; ++col) EXPECT_EQ(int{Cell(col, 0).BackImage}, 0) << col;
}

TEST_F(PlacementTest, ATileOutsideTheGridIsNotWritten) {
  // At (1, 0) the even anchor is (0, 0): a tile at offset (-1, 0) would land in column -1.
  ObjectSet set;
  set.Entries = {ObjectSetEntry{-1, 0, 3, -1}};
  Stamp(set, 1, 0);
  EXPECT_EQ(int{Cell(0, 0).BackImage}, 0);
  EXPECT_TRUE(host.redraws.empty());
}

TEST_F(PlacementTest, StampWritesAnimationAlwaysAndLightAndDoorWhenGiven) {
  MapCell& cell = Cell(20, 20);
  cell.AniFrame = 5;
  cell.AniTick = 3;
  cell.Light = 2;
  cell.DoorIndex = 7;
  cell.DoorOffset = 1;
  cell.BackImage = BackMark;
  cell.FrontImage = FrontMark;

  ObjectSet quiet;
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
  set.Entries = {back, front, over};
  Stamp(set, 30, 30);
  EXPECT_EQ(int{Cell(30, 30).BackImage}, BackMark);
  EXPECT_EQ(int{Cell(31, 30).FrontImage}, FrontMark);
  EXPECT_EQ(doc->GetObjectNumber(30, 30), 11) << "the later entry's object stays";
  EXPECT_EQ(int{Cell(30, 30).AniTick}, 4);
}

TEST_F(PlacementTest, NoSetChosenDoesNothing) {
  host.currentObjectSet = nullptr;
  PlaceObjectSet(ctx, 1, 1, plain);
  EXPECT_EQ(host.beeps, 0);
  EXPECT_TRUE(host.redraws.empty());
}

TEST_F(PlacementTest, LightDialogOpensOnTheCellsLightAndKeepsEightBits) {
  Cell(10, 10).Light = 3;
  host.lightAnswer = 300;
  SetLightAt(ctx, 10, 10);
  EXPECT_EQ(int{Cell(10, 10).Light}, 44);
  EXPECT_EQ(host.lightAsked, std::vector<std::int32_t>{3});
  EXPECT_EQ(host.redraws, std::vector<Redraw>{(Redraw{9, 9, 1, 1})});

  host.lightAnswer = LightFromDialog("abc");
  SetLightAt(ctx, 0, 0);
  EXPECT_EQ(int{Cell(0, 0).Light}, 0);
  EXPECT_EQ(host.redraws.back(), (Redraw{-1, -1, 1, 1}));

  SetLightAt(ctx, 999, 0);
  EditLightAt(ctx, 0, 999);
  EXPECT_EQ(host.lightAsked.size(), 2u) << "no dialog outside the grid";
}

TEST_F(PlacementTest, AltLightEditNeedsALight) {
  host.lightAnswer = 7;
  EditLightAt(ctx, 5, 5);
  EXPECT_EQ(host.beeps, 1);
  EXPECT_TRUE(host.lightAsked.empty());
  EXPECT_EQ(int{Cell(5, 5).Light}, 0);

  Cell(5, 5).Light = 2;
  EditLightAt(ctx, 5, 5);
  EXPECT_EQ(int{Cell(5, 5).Light}, 7);
  EXPECT_EQ(host.lightAsked, std::vector<std::int32_t>{2});
  EXPECT_EQ(host.redraws, std::vector<Redraw>{(Redraw{4, 4, 1, 1})});
}

TEST_F(PlacementTest, DoorDialogOkStoresCancelKeeps) {
  Cell(8, 8).DoorIndex = 133;
  Cell(8, 8).DoorOffset = 2;
  host.doorAnswered = false;
  host.doorByteAnswer = 9;
  EditDoorAt(ctx, 8, 8);
  EXPECT_EQ(int{Cell(8, 8).DoorIndex}, 133);
  EXPECT_EQ(host.doorAsked, (std::vector<std::pair<int, int>>{{133, 2}}));

  host.doorAnswered = true;
  host.doorByteAnswer = 5;
  host.doorOffsetAnswer = 4;
  EditDoorAt(ctx, 8, 8);
  EXPECT_EQ(int{Cell(8, 8).DoorIndex}, 5);
  EXPECT_EQ(int{Cell(8, 8).DoorOffset}, 4);
  EXPECT_TRUE(host.redraws.empty()) << "the map is not redrawn";

  EditDoorAt(ctx, -1, 8);
  EXPECT_EQ(host.doorAsked.size(), 2u);
}

TEST(DialogTexts, LightDialog) {
  EXPECT_EQ(LightDialogText(3), "3");
  const std::pair<const char*, std::int32_t> cases[] = {
      {"300", 300}, {"abc", 0}, {"", 0}, {" 4", 0}, {"-1", -1}, {"0x10", 16}, {"4294967297", 1},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(LightFromDialog(text), value) << text;
}

TEST(DialogTexts, DoorDialog) {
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
  for (const auto& c : cases) {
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
