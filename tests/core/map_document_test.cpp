#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/document/editor_host.h"
#include "core/document/map_document.h"

namespace tarnwick {
namespace {

class MapDocumentTest : public ::testing::Test {
 protected:
  std::unique_ptr<MapDocument> owned = std::make_unique<MapDocument>();
  MapDocument& doc = *owned;
  MapCell& Cell(int x, int y) { return doc.MapGrid.At(x, y); }
};

TEST_F(MapDocumentTest, StartsWithTheDocumentDefaults) {
  EXPECT_EQ(doc.MapWidth, 200);
  EXPECT_EQ(doc.MapHeight, 200);
  EXPECT_EQ(doc.XorWord, 0);
  EXPECT_TRUE(doc.MapFileName.empty());
  EXPECT_FALSE(doc.Modified());
  EXPECT_FALSE(doc.SegmentEditing);
  EXPECT_EQ(doc.GetBackImage(500, 500), -1);
}

TEST_F(MapDocumentTest, EmptyCellAnswersInsideAndOutsideTheBounds) {
  for (const auto& [x, y] : {std::pair{0, 0}, {998, 998}, {999, 0}, {0, 999}, {-1, 5}, {5, -1},
                             {1010, 1010}, {2147483647, 0}, {-2147483647 - 1, 0}}) {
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
  doc.SetBackImage(999, 999, 5);
  EXPECT_EQ(Cell(999, 999).BackImage, 5) << "SetBackImage reaches 999";
  EXPECT_EQ(doc.GetBackImage(999, 999), -1) << "but reads stop at 998";
  doc.SetMiddleImage(999, 0, 9);
  EXPECT_EQ(Cell(999, 0).MiddleImage, 9);

  doc.SetObject(999, 999, 4);
  doc.SetLight(999, 3, 4);
  doc.SetBackImage(1000, 0, 5);
  doc.SetMiddleImage(0, -1, 5);
  EXPECT_EQ(Cell(999, 999).FrontImage, 0);
  EXPECT_EQ(Cell(999, 3).Light, 0);
  EXPECT_EQ(Cell(1000, 0).BackImage, 0);
}

TEST_F(MapDocumentTest, MarkBitsSurviveTheWritesThatKeepThem) {
  Cell(4, 4).BackImage = BackMark | 12;
  doc.SetBackImage(4, 4, 0);
  EXPECT_EQ(Cell(4, 4).BackImage, BackMark) << "clearing a tile keeps BackMark";
  doc.SetBackImage(4, 4, 101);
  EXPECT_EQ(Cell(4, 4).BackImage, BackMark | 101);
  EXPECT_EQ(doc.GetBackImage(4, 4), 32768 + 100) << "reads include the mark";
  EXPECT_EQ(doc.GetBigTileSet(4, 4), (32768 + 100) / 50);
  EXPECT_EQ(doc.GetBigTilePiece(4, 4), (32768 + 100) % 50);

  Cell(5, 5).FrontImage = FrontMark;
  doc.SetObject(5, 5, 0);
  EXPECT_EQ(Cell(5, 5).FrontImage, 32768);
  EXPECT_EQ(Cell(5, 5).ObjectLibrary, 0);
  EXPECT_EQ(doc.GetObjectNumber(5, 5), -1);
  EXPECT_EQ(doc.GetFrontMark(5, 5), 32768);

  Cell(6, 6).DoorIndex = DoorCore | 3;
  Cell(6, 6).DoorOffset = 2;
  Cell(6, 6).Light = 4;
  Cell(6, 6).AniFrame = AniAlpha | 5;
  std::uint8_t light = 0, door = 0, offset = 0;
  ASSERT_TRUE(doc.GetDoorInfo(6, 6, light, door, offset));
  EXPECT_EQ(light, 4);
  EXPECT_EQ(door, 0x83) << "DoorCore is handed out with the door number";
  EXPECT_EQ(offset, 2);
  EXPECT_EQ(doc.GetAniFrameCount(6, 6), 5) << "AniAlpha is not part of the frame count";
}

TEST_F(MapDocumentTest, ObjectNumbersPackWithTheMultiplier65535) {
  doc.SetObject(7, 7, 7 * 65535 + 12);
  EXPECT_EQ(Cell(7, 7).FrontImage & 0x7FFF, 12);
  EXPECT_EQ(Cell(7, 7).ObjectLibrary, 7);
  EXPECT_EQ(doc.GetObjectNumber(7, 7), 7 * 65535 + 11);
  EXPECT_EQ(ObjectLibraryOf(doc.GetObjectNumber(7, 7)), 7) << "QblObjects8";

  Cell(8, 8).FrontImage = 0;
  Cell(8, 8).ObjectLibrary = 3;
  EXPECT_EQ(doc.GetObjectNumber(8, 8), 3 * 65535 - 1) << "image 65534 of library 2, which names no image";

  doc.SetLight(9, 9, 0x1234);
  EXPECT_EQ(Cell(9, 9).Light, 0x34) << "byte values keep their low 8 bits";
}

TEST(ObjectLibraryOf, PicksTheLibraryOrTheFirst) {
  const std::pair<std::int32_t, int> cases[] = {
      {0, 0}, {65534, 0}, {65535, 1}, {7 * 65535 + 11, 7}, {17 * 65535, 17}, {18 * 65535 - 1, 17},
      {18 * 65535, 0}, {-1, 0}, {-65535, 0}, {-2147483647 - 1, 0}, {2147483647, 0},
  };
  for (const auto& [number, library] : cases) EXPECT_EQ(ObjectLibraryOf(number), library) << number;
}

TEST_F(MapDocumentTest, BigTileBlockWritesFourCellsKeepingEachMark) {
  Cell(999, 998).BackImage = BackMark;
  doc.SetBigTileBlock(998, 998, 77);
  EXPECT_EQ(Cell(998, 998).BackImage, 77);
  EXPECT_EQ(Cell(999, 998).BackImage, BackMark | 77);
  EXPECT_EQ(Cell(998, 999).BackImage, 77);
  EXPECT_EQ(Cell(999, 999).BackImage, 77);
  doc.SetBigTileBlock(999, 0, 77);
  EXPECT_EQ(Cell(999, 0).BackImage, 0) << "x 999 is outside the block's bounds";
}

class ModifiedRecorder : public MapDocumentObserver {
 public:
  void ModifiedChanged(bool modified) override { changes.push_back(modified); }
  std::vector<bool> changes;
};

TEST_F(MapDocumentTest, ModifiedChangesAreHeardOnceEach) {
  ModifiedRecorder recorder;
  doc.SetObserver(&recorder);
  doc.SetModified(true);
  doc.SetModified(true);
  doc.SetModified(false);
  doc.SetObserver(nullptr);
  doc.SetModified(true);
  EXPECT_EQ(recorder.changes, (std::vector<bool>{true, false}));
  EXPECT_TRUE(doc.Modified());
}

TEST_F(MapDocumentTest, UndoRestoresTheSnapshot) {
  doc.SetMiddleImage(1, 1, 5);
  doc.TakeUndoSnapshot();
  doc.SetMiddleImage(1, 1, 6);
  doc.SetMiddleImage(1010, 1010, 6);
  doc.MapWidth = 50;
  doc.SetModified(true);
  doc.RestoreUndoSnapshot();
  EXPECT_EQ(Cell(1, 1).MiddleImage, 5);
  EXPECT_EQ(Cell(1010, 1010).MiddleImage, 0) << "the snapshot covers the whole grid";
  EXPECT_EQ(doc.MapWidth, 50) << "undo leaves the document fields alone";
  EXPECT_TRUE(doc.Modified());

  doc.RestoreUndoSnapshot();
  EXPECT_EQ(Cell(1, 1).MiddleImage, 5) << "a second undo gives the same map";
}

TEST_F(MapDocumentTest, UndoAfterClearingEmptiesTheMap) {
  doc.SetMiddleImage(1, 1, 5);
  doc.TakeUndoSnapshot();
  doc.ClearGrids();
  doc.SetMiddleImage(2, 2, 5);
  doc.RestoreUndoSnapshot();
  EXPECT_EQ(Cell(1, 1).MiddleImage, 0);
  EXPECT_EQ(Cell(2, 2).MiddleImage, 0);
}

}  // namespace
}  // namespace tarnwick
