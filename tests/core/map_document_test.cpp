/*
 * Drives a MapDocument through edits, undo, saves, resizes and loads, and checks its cells, its
 * history, its Modified flag and what its observer hears. Cells are changed in two ways: MapSetup
 * prepares them without leaving a step in the history, while a MapEdit from BeginEdit turns its
 * writes into one step when it is committed or destroyed. RecordingObserver notes the
 * announcements, so a test can tell a change announced once from one announced twice or not at
 * all. Getters are used for the values callers see, and Cell for the raw fields beneath them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/document/editor_host.h"
#include "core/document/map_document.h"
#include "support/map_fixture.h"
#include "support/recording_observer.h"

namespace tarnwick {
namespace {

using testing::MapSetup;
using testing::RecordingObserver;

class MapDocumentTest : public ::testing::Test {
 protected:
  MapDocumentTest() { doc.SetObserver(&observed); }
  // Members are destroyed in reverse order, so observed goes before the document. Detaching it
  // here keeps the document from pointing at a dead observer.
  ~MapDocumentTest() override { doc.SetObserver(nullptr); }

  const MapCell& Cell(int x, int y) const { return doc.MapGrid().At(x, y); }
  // One edit that writes `cells`, as a tool would.
  template <typename Write>
  MapDocument::StepId Edit(Write write, const char* name = "Test") {
    // Commit ends the edit before the checks that follow, and its result lets a test see whether a
    // step was made.
    MapEdit edit = doc.BeginEdit(name);
    write(edit);
    return edit.Commit();
  }

  // Must stay above doc, which is bound to it during construction.
  std::unique_ptr<MapDocument> owned = std::make_unique<MapDocument>();
  MapDocument& doc = *owned;
  RecordingObserver observed;
};

TEST_F(MapDocumentTest, StartsWithTheDocumentDefaults) {
  EXPECT_EQ(doc.MapWidth(), 200);
  EXPECT_EQ(doc.MapHeight(), 200);
  EXPECT_EQ(doc.XorWord(), 0);
  EXPECT_TRUE(doc.MapFileName().empty());
  EXPECT_FALSE(doc.Modified());
  EXPECT_FALSE(doc.SegmentEditing());
  // (500, 500) is outside the 200 x 200 map but still readable: the getters are bounded by the
  // grid, not by the map size. An empty field holds 0 and reads as -1.
  EXPECT_EQ(doc.GetBackImage(500, 500), -1);
  EXPECT_EQ(doc.History().Count(), 0u);
}

TEST_F(MapDocumentTest, EmptyCellAnswersInsideAndOutsideTheBounds) {
  // The pairs sit on both sides of the limit 998 and at the ends of int, where adding to or
  // subtracting from a coordinate would overflow.
  for (const auto& [x, y] : {std::pair{0, 0}, {998, 998}, {999, 0}, {0, 999}, {-1, 5}, {5, -1},
                             {1010, 1010}, {2147483647, 0}, {-2147483647 - 1, 0}}) {
    // 7 is a marker: GetDoorInfo has to leave it in place when it returns false.
    std::uint8_t light = 7, door = 7, offset = 7;
    EXPECT_EQ(doc.GetBackImage(x, y), -1) << x << "," << y;
    EXPECT_EQ(doc.GetMiddleImage(x, y), -1);
    EXPECT_EQ(doc.GetObjectNumber(x, y), -1);
    EXPECT_EQ(doc.GetFrontMark(x, y), 0);
    EXPECT_EQ(doc.GetAniFrameCount(x, y), 0);
    EXPECT_EQ(doc.GetBigTilePiece(x, y), -1);
    EXPECT_EQ(doc.GetBigTileSet(x, y), 0);
    const bool inside = x >= 0 && y >= 0 && x <= 998 && y <= 998;
    EXPECT_EQ(doc.GetDoorInfo(x, y, light, door, offset), inside);
    if (!inside) {
      EXPECT_EQ(light, 7) << "nothing is handed out outside the bounds";
    }
  }
}

TEST_F(MapDocumentTest, WritesRespectTheirOwnBounds) {
  // The setters do not share one limit. Tiles can be written at 999, while objects and light are
  // dropped there, and 1000 is refused for tiles too.
  Edit([](MapEdit& e) {
    e.SetBackImage(999, 999, 5);
    e.SetMiddleImage(999, 0, 9);
    e.SetObject(999, 999, 4);
    e.SetLight(999, 3, 4);
    e.SetBackImage(1000, 0, 5);
    e.SetMiddleImage(0, -1, 5);
    EXPECT_EQ(e.CellAt(1011, 0), nullptr);
    EXPECT_EQ(e.CellAt(0, -1), nullptr);
  });
  EXPECT_EQ(Cell(999, 999).BackImage, 5) << "SetBackImage reaches 999";
  EXPECT_EQ(doc.GetBackImage(999, 999), -1) << "but reads stop at 998";
  EXPECT_EQ(Cell(999, 0).MiddleImage, 9);
  EXPECT_EQ(Cell(999, 999).FrontImage, 0);
  EXPECT_EQ(Cell(999, 3).Light, 0);
  EXPECT_EQ(Cell(1000, 0).BackImage, 0);
}

TEST_F(MapDocumentTest, MarkBitsSurviveTheWritesThatKeepThem) {
  {
    MapSetup setup(doc);
    setup(4, 4).BackImage = BackMark | 12;
    setup(5, 5).FrontImage = FrontMark;
    setup(6, 6).DoorIndex = DoorCore | 3;
    setup(6, 6).DoorOffset = 2;
    setup(6, 6).Light = 4;
    setup(6, 6).AniFrame = AniAlpha | 5;
  }
  Edit([](MapEdit& e) { e.SetBackImage(4, 4, 0); });
  EXPECT_EQ(Cell(4, 4).BackImage, BackMark) << "clearing a tile keeps BackMark";
  Edit([](MapEdit& e) { e.SetBackImage(4, 4, 101); });
  EXPECT_EQ(Cell(4, 4).BackImage, BackMark | 101);
  // The stored value is one more than the one read: 32768 + 101 is stored and 32868 comes back.
  // The set and piece are taken from that number with the mark still in it, 657 and 18.
  EXPECT_EQ(doc.GetBackImage(4, 4), 32768 + 100) << "reads include the mark";
  EXPECT_EQ(doc.GetBigTileSet(4, 4), (32768 + 100) / 50);
  EXPECT_EQ(doc.GetBigTilePiece(4, 4), (32768 + 100) % 50);

  // Object 0 empties the image bits and the library, but the front mark stays. The object number
  // then reads -1 while the mark is still reported.
  Edit([](MapEdit& e) { e.SetObject(5, 5, 0); });
  EXPECT_EQ(Cell(5, 5).FrontImage, 32768);
  EXPECT_EQ(Cell(5, 5).ObjectLibrary, 0);
  EXPECT_EQ(doc.GetObjectNumber(5, 5), -1);
  EXPECT_EQ(doc.GetFrontMark(5, 5), 32768);

  std::uint8_t light = 0, door = 0, offset = 0;
  ASSERT_TRUE(doc.GetDoorInfo(6, 6, light, door, offset));
  EXPECT_EQ(light, 4);
  EXPECT_EQ(door, 0x83) << "DoorCore is handed out with the door number";
  EXPECT_EQ(offset, 2);
  EXPECT_EQ(doc.GetAniFrameCount(6, 6), 5) << "AniAlpha is not part of the frame count";
}

TEST_F(MapDocumentTest, ObjectNumbersPackWithTheMultiplier65535) {
  Edit([](MapEdit& e) {
    // The number is split into library 7 and image value 12. Reading joins them again and takes
    // one off, so 458757 written reads as 458756.
    e.SetObject(7, 7, 7 * 65535 + 12);
    e.SetLight(9, 9, 0x1234);
  });
  EXPECT_EQ(Cell(7, 7).FrontImage & 0x7FFF, 12);
  EXPECT_EQ(Cell(7, 7).ObjectLibrary, 7);
  EXPECT_EQ(doc.GetObjectNumber(7, 7), 7 * 65535 + 11);
  EXPECT_EQ(ObjectLibraryOf(doc.GetObjectNumber(7, 7)), 7) << "QblObjects8";
  EXPECT_EQ(Cell(9, 9).Light, 0x34) << "byte values keep their low 8 bits";

  MapSetup setup(doc);
  // An image value of 0 with a library set does not read as -1. It gives 3 * 65535 + 0 - 1 =
  // 196604, which equals 2 * 65535 + 65534 and so lands in the library below.
  setup(8, 8).FrontImage = 0;
  setup(8, 8).ObjectLibrary = 3;
  EXPECT_EQ(doc.GetObjectNumber(8, 8), 3 * 65535 - 1) << "image 65534 of library 2, which names no image";
}

TEST(ObjectLibraryOf, PicksTheLibraryOrTheFirst) {
  // The library is the number divided by 65535, as long as that gives 0 to 17. 18 * 65535 - 1 is
  // the last number of library 17. One more falls back to library 0, as do negative numbers.
  const std::pair<std::int32_t, int> cases[] = {
      {0, 0}, {65534, 0}, {65535, 1}, {7 * 65535 + 11, 7}, {17 * 65535, 17}, {18 * 65535 - 1, 17},
      {18 * 65535, 0}, {-1, 0}, {-65535, 0}, {-2147483647 - 1, 0}, {2147483647, 0},
  };
  for (const auto& [number, library] : cases) EXPECT_EQ(ObjectLibraryOf(number), library) << number;
}

TEST_F(MapDocumentTest, BigTileBlockWritesFourCellsKeepingEachMark) {
  // Marks just one of the four cells, to show that the block merges with each cell's own mark
  // instead of copying one value to all four.
  MapSetup{doc}(999, 998).BackImage = BackMark;
  Edit([](MapEdit& e) {
    e.SetBigTileBlock(998, 998, 77);
    // The block's top left corner must leave room for its second column, so x 999 is refused whole
    // and not clipped to one column.
    e.SetBigTileBlock(999, 0, 77);
  });
  EXPECT_EQ(Cell(998, 998).BackImage, 77);
  EXPECT_EQ(Cell(999, 998).BackImage, BackMark | 77);
  EXPECT_EQ(Cell(998, 999).BackImage, 77);
  EXPECT_EQ(Cell(999, 999).BackImage, 77);
  EXPECT_EQ(Cell(999, 0).BackImage, 0) << "x 999 is outside the block's bounds";
}

TEST_F(MapDocumentTest, AnEditThatChangesNothingLeavesNoTrace) {
  MapSetup{doc}(3, 3).MiddleImage = 6;
  // Drops whatever the setup announced, so the checks below see only the edit.
  observed.Clear();
  // Touched, even written, but every byte as before.
  const MapDocument::StepId step = Edit([](MapEdit& e) {
    e.SetMiddleImage(3, 3, 6);
    // CellAt hands out the cell itself, so the edit cannot judge by which setters ran. Whether
    // anything changed has to come from comparing the cells at the commit.
    e.CellAt(4, 4)->Light = 2;
    e.CellAt(4, 4)->Light = 0;
  });
  EXPECT_EQ(step, MapDocument::NoStep);
  EXPECT_EQ(doc.History().Count(), 0u);
  EXPECT_FALSE(doc.Modified());
  EXPECT_TRUE(observed.regions.empty());
  EXPECT_TRUE(observed.modifiedChanges.empty());
  EXPECT_EQ(observed.histories, 0);
}

TEST_F(MapDocumentTest, AnEditIsOneStepAnnouncedOnce) {
  Edit(
      [](MapEdit& e) {
        e.SetBigTileBlock(10, 20, 5);
        e.SetLight(12, 21, 3);
      },
      "Auto");
  ASSERT_EQ(doc.History().Count(), 1u);
  EXPECT_EQ(doc.History().Step(0).Name(), "Auto");
  // Four cells of the block, (10, 20) to (11, 21), and the light at (12, 21).
  EXPECT_EQ(doc.History().Step(0).CellCount(), 5u);
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(observed.modifiedChanges, std::vector<bool>{true});
  // One rectangle spans both writes, with its right and bottom edges exclusive: the last cell (12,
  // 21) gives 13 and 22.
  EXPECT_EQ(observed.regions, (std::vector<CellRegion>{{CellRect{10, 20, 13, 22}}}));
  EXPECT_EQ(observed.histories, 1);
}

TEST_F(MapDocumentTest, OnlyOneEditIsOpenAtATime) {
  MapEdit first = doc.BeginEdit("First");
  EXPECT_TRUE(doc.EditOpen());
  EXPECT_THROW((void)doc.BeginEdit("Second"), std::logic_error);
  EXPECT_THROW(MapLoad{doc}, std::logic_error);
  // Undo answers false here, where starting an edit or a load throws.
  EXPECT_FALSE(doc.Undo()) << "no undo in the middle of an edit";
  // The edit is closed by Commit and not by the end of first, which is still in scope when the
  // second one begins.
  first.Commit();
  EXPECT_FALSE(doc.EditOpen());
  MapEdit second = doc.BeginEdit("Second");
  second.Commit();
}

TEST_F(MapDocumentTest, AnEditLeftWithoutCommitStillBecomesAStep) {
  {
    MapEdit edit = doc.BeginEdit("Eraser");
    // There is no Commit: the closing brace destroys the edit, and that has to do the same work.
    edit.SetMiddleImage(1, 1, 4);
  }
  EXPECT_FALSE(doc.EditOpen());
  ASSERT_EQ(doc.History().Count(), 1u);
  EXPECT_TRUE(doc.Undo());
  EXPECT_EQ(Cell(1, 1).MiddleImage, 0);
}

TEST_F(MapDocumentTest, ModifiedFollowsTheCleanStep) {
  // Each row: an operation, then whether the map differs from its file.
  Edit([](MapEdit& e) { e.SetLight(1, 1, 1); });
  EXPECT_TRUE(doc.Modified());
  doc.MarkSaved();
  EXPECT_FALSE(doc.Modified()) << "saved at step 1";
  Edit([](MapEdit& e) { e.SetLight(1, 1, 2); });
  EXPECT_TRUE(doc.Modified());
  ASSERT_TRUE(doc.Undo());
  EXPECT_FALSE(doc.Modified()) << "back at the saved step";
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.Modified()) << "before the saved step";
  ASSERT_TRUE(doc.Redo());
  EXPECT_FALSE(doc.Modified());
  ASSERT_TRUE(doc.Undo());
  // A new edit after an undo discards the steps that could be redone, the saved one among them.
  // From here no undo can bring the clean state back.
  Edit([](MapEdit& e) { e.SetLight(1, 1, 3); });
  EXPECT_TRUE(doc.Modified());
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.Modified()) << "the saved step was dropped with the redo steps: it never comes back";
  // Only flips are announced. The flag is already true before the last edit and stays so through
  // the undo after it, hence seven entries.
  EXPECT_EQ(observed.modifiedChanges, (std::vector<bool>{true, false, true, false, true, false, true}));
}

TEST_F(MapDocumentTest, ResizeKeepsTheMapModifiedUntilTheNextSave) {
  EXPECT_TRUE(doc.Resize(100, 80));
  EXPECT_EQ(doc.MapWidth(), 100);
  EXPECT_EQ(doc.MapHeight(), 80);
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(observed.sizes, 1);
  EXPECT_EQ(doc.History().Count(), 0u) << "a resize takes no step";
  Edit([](MapEdit& e) { e.SetLight(1, 1, 1); });
  // This undoes the light, not the resize, so the history is back at its start while the map still
  // differs from its file.
  ASSERT_TRUE(doc.Undo());
  EXPECT_TRUE(doc.Modified()) << "undo cannot take a resize back";
  EXPECT_FALSE(doc.Resize(100, 80)) << "the same size is no change";
  doc.MarkSaved();
  EXPECT_FALSE(doc.Modified());
}

TEST_F(MapDocumentTest, LoadsAndNewMapsStartAFreshHistory) {
  struct Case {
    const char* name;
    void (*replace)(MapDocument&);
  };
  const Case cases[] = {
      {"new map", [](MapDocument& d) { d.NewMap(30, 20); }},
      {"load", [](MapDocument& d) { MapSetup(d).Size(30, 20).Loaded(); }},
      {"a value loaded",
       [](MapDocument& d) {
         MapValue map;
         MapSetup{map}.Size(30, 20);
         d.LoadMap(std::move(map));
       }},
  };
  for (const Case& c : cases) {
    // A new document for each way of replacing the map, so the count of replaced starts from zero.
    auto fresh = std::make_unique<MapDocument>();
    RecordingObserver heard;
    fresh->SetObserver(&heard);
    {
      MapEdit edit = fresh->BeginEdit("Light");
      edit.SetLight(1, 1, 4);
    }
    ASSERT_TRUE(fresh->Modified());
    c.replace(*fresh);
    EXPECT_EQ(fresh->History().Count(), 0u) << c.name;
    EXPECT_FALSE(fresh->Undo()) << c.name << ": an undo right after does nothing";
    EXPECT_FALSE(fresh->Modified()) << c.name;
    EXPECT_EQ(fresh->MapWidth(), 30) << c.name;
    EXPECT_EQ(heard.replaced, 1) << c.name;
    // heard dies before fresh, so it has to be detached first.
    fresh->SetObserver(nullptr);
  }
}

// Whoever keeps a copy of the map (the recovery file) asks the revision instead of comparing
// cells, so every change of cells, size or word must move it, and nothing else may.
TEST(MapDocumentRevision, MovesWithEveryChangeOfTheMapAndOnlyThen) {
  struct Case {
    const char* name;
    void (*act)(MapDocument&);
    bool moves;
  };
  // An edit made on a temporary is committed at the end of its statement. The revision counts
  // changes rather than content: undo followed by redo, or loading a copy of the map's own value,
  // moves it although the cells end as they were.
  const Case cases[] = {
      {"an edit", [](MapDocument& d) { d.BeginEdit("Light").SetLight(2, 2, 5); }, true},
      {"an edit that changes nothing", [](MapDocument& d) { d.BeginEdit("Light").SetLight(1, 1, 4); }, false},
      {"undo", [](MapDocument& d) { d.Undo(); }, true},
      {"undo and redo", [](MapDocument& d) { d.Undo(), d.Redo(); }, true},
      {"a resize", [](MapDocument& d) { d.Resize(12, 10); }, true},
      {"a resize to the same size", [](MapDocument& d) { d.Resize(10, 10); }, false},
      {"a new map", [](MapDocument& d) { d.NewMap(10, 10); }, true},
      {"a value loaded", [](MapDocument& d) { d.LoadMap(MapValue(d.Map())); }, true},
      {"a save", [](MapDocument& d) { d.MarkSaved(); }, false},
      {"marked unsaved", [](MapDocument& d) { d.MarkUnsaved(); }, false},
      {"a file name", [](MapDocument& d) { d.SetFileName("other.map"); }, false},
      {"the history cleared", [](MapDocument& d) { d.ClearHistory(); }, false},
  };
  for (const Case& c : cases) {
    MapDocument doc;
    MapSetup{doc}.Size(10, 10);
    // Gives the undo cases a step to take back, and the edit that changes nothing a light of 4 to
    // repeat.
    doc.BeginEdit("Light").SetLight(1, 1, 4);
    const std::uint64_t before = doc.Revision();
    c.act(doc);
    EXPECT_EQ(doc.Revision() != before, c.moves) << c.name;
    // It never goes back, not even on undo, so an older number cannot return for different cells.
    EXPECT_GE(doc.Revision(), before) << c.name;
  }
}

TEST_F(MapDocumentTest, LoadingAValueTakesItsGridWithoutCopying) {
  MapSetup{doc}.Size(5, 6).Word(0x1234)(2, 3).MiddleImage = 8;
  MapValue other;
  MapSetup{other}.Size(7, 9).Word(0x4321)(4, 4).Light = 2;
  MapSetup{other}(1005, 1005).Light = 3;  // beyond the size: part of the value all the same
  // Taken before the move: the same address afterwards proves that the grid changed hands and was
  // not copied.
  const MapCell* cells = other.MapGrid().Data();
  doc.LoadMap(std::move(other));
  EXPECT_EQ(doc.MapGrid().Data(), cells);
  EXPECT_EQ(doc.MapWidth(), 7);
  EXPECT_EQ(doc.MapHeight(), 9);
  EXPECT_EQ(doc.XorWord(), 0x4321);
  EXPECT_EQ(Cell(4, 4).Light, 2);
  EXPECT_EQ(Cell(1005, 1005).Light, 3);
  // The old map had 8 here, so nothing of the previous grid shows through.
  EXPECT_EQ(Cell(2, 3).MiddleImage, 0);
}

// A value loaded is one announcement of a new map, whatever the document held and however
// modified it was; a copy loaded leaves the value it was made from as it was.
TEST_F(MapDocumentTest, LoadingAValueIsAnnouncedOnceAndLeavesTheDocumentUnmodified) {
  // Makes the flag true first, so that the load has a change to false to announce.
  Edit([](MapEdit& e) { e.SetLight(1, 1, 4); });
  ASSERT_TRUE(doc.Modified());
  MapValue kept;
  MapSetup{kept}.Size(3, 4)(2, 2).BackImage = 9;
  observed.Clear();
  // Passed as an lvalue, so the document gets a copy and kept can be compared with it afterwards.
  doc.LoadMap(kept);
  EXPECT_EQ(observed.replaced, 1);
  EXPECT_TRUE(observed.regions.empty()) << "a new map is no change of cells";
  EXPECT_EQ(observed.modifiedChanges, std::vector<bool>{false});
  EXPECT_EQ(observed.histories, 1);
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(doc.History().Count(), 0u);
  EXPECT_TRUE(doc.Map() == kept);
  Edit([](MapEdit& e) { e.SetBackImage(2, 2, 5); });
  EXPECT_EQ(kept.MapGrid().At(2, 2).BackImage, 9) << "the document holds a copy";
}

TEST_F(MapDocumentTest, AValueCannotBeLoadedWhileAnEditIsOpen) {
  MapSetup{doc}.Size(5, 5);
  MapEdit edit = doc.BeginEdit("Light");
  edit.SetLight(1, 1, 2);
  EXPECT_THROW(doc.LoadMap(MapValue()), std::logic_error);
  // The refused load leaves the edit open and usable: it can still be committed and makes its one
  // step.
  edit.Commit();
  EXPECT_EQ(doc.MapWidth(), 5);
  EXPECT_EQ(doc.History().Count(), 1u);
}

TEST_F(MapDocumentTest, FileNameAndSegmentEditingAreAnnouncedWhenTheyChange) {
  doc.SetFileName("a.map");
  // Setting the same value again must stay silent, so each count below is 1 after two calls.
  doc.SetFileName("a.map");
  doc.SetSegmentEditing(true);
  doc.SetSegmentEditing(true);
  EXPECT_EQ(doc.MapFileName(), "a.map");
  EXPECT_TRUE(doc.SegmentEditing());
  EXPECT_EQ(observed.fileNames, 1);
  EXPECT_EQ(observed.segmentEditing, 1);
  EXPECT_FALSE(doc.Modified()) << "neither is a change of the map";
}

}  // namespace
}  // namespace tarnwick
