/*
 * Writes maps to files in a temporary folder and reads them back, checking the bytes on disk, the
 * cells read and the reasons for refusals. A file is a 54-byte header followed by 15-byte cell
 * records, column after column, with the size and the 16-bit fields XORed with a word kept in the
 * header. Plain values go through WriteMapFile, ReadMapFile and the in-memory EncodeMapFile and
 * ReadMapBytes, which must agree with the file versions. Documents go through SaveMapDocument,
 * where the file, the history and Modified have to stay in step. A failed read leaves a MapValue
 * untouched, but a MapDocument is cleared once the file has been opened.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <limits>
#include <utility>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/document/map_file.h"
#include "support/map_fixture.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::MapSetup;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Reads a little-endian value; offset + 1 must lie inside bytes. The casts matter because char may
// be signed: a low byte such as 0xA5 would otherwise become negative and fill the high byte with
// ones.
std::uint16_t U16At(const std::string& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                    (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

// Records run down a column before moving to the next x. In a map 2 high, cell (1, 1) is record 1
// * 2 + 1 = 3 and starts at 54 + 15 * 3 = 99.
std::size_t RecordOffset(int x, int y, int height) {
  return MapHeaderSize + CellRecordSize * (static_cast<std::size_t>(x) * height + y);
}

// A map header of the given size and word, then `bodyBytes` zeros.
std::string HeaderBytes(std::uint16_t width, std::uint16_t height, std::uint16_t word, std::size_t bodyBytes) {
  std::string bytes(MapHeaderSize + bodyBytes, '\0');
  // The size is stored XORed with the word, low byte first. A width of 0 under the word 0x0F0F is
  // therefore 0x0F0F in the file, so a reader has to undo the XOR before it can judge the size.
  bytes[21] = static_cast<char>((width ^ word) & 0xFF);
  bytes[22] = static_cast<char>((width ^ word) >> 8);
  bytes[23] = static_cast<char>(word & 0xFF);
  bytes[24] = static_cast<char>(word >> 8);
  bytes[25] = static_cast<char>((height ^ word) & 0xFF);
  bytes[26] = static_cast<char>((height ^ word) >> 8);
  return bytes;
}

// A cell whose every field differs from the others and from its neighbours'.
MapCell DistinctCell(int x, int y) {
  // The casts keep only the low bits, so large coordinates wrap instead of failing. The top bits
  // of BackImage, FrontImage and DoorIndex are always set, so losing a mark would show.
  const int seed = x * 37 + y * 11 + 1;
  MapCell cell{};
  cell.BackImage = static_cast<std::uint16_t>(0x8000 | (seed * 3));
  cell.ExtraImage = static_cast<std::uint16_t>(seed * 5);
  cell.MiddleImage = static_cast<std::uint16_t>(seed * 7);
  cell.FrontImage = static_cast<std::uint16_t>(0x8000 | (seed * 9));
  cell.DoorIndex = static_cast<std::uint8_t>(0x80 | seed);
  cell.DoorOffset = static_cast<std::uint8_t>(seed + 1);
  cell.AniFrame = static_cast<std::uint8_t>(seed + 2);
  cell.AniTick = static_cast<std::uint8_t>(seed + 3);
  // Stays within 0 to 5, clear of library 7, which a write turns into 6 and which would spoil a
  // plain comparison.
  cell.ObjectLibrary = static_cast<std::uint8_t>(seed % 6);
  cell.Light = static_cast<std::uint8_t>(seed + 4);
  // A file holds 10 here, so tests that compare whole cells have to allow for the trailer.
  cell.Trailer = 0;
  return cell;
}

class MapFileTest : public ::testing::Test {
 protected:
  MapValue map;
  std::unique_ptr<MapDocument> owned = std::make_unique<MapDocument>();
  MapDocument& doc = *owned;
  TempDir dir;

  // Fills only the cells inside the size; tests that need something beyond it put it there
  // themselves.
  void FillDistinct(int width, int height) {
    MapSetup setup(map);
    setup.Size(width, height);
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < height; ++y) setup(x, y) = DistinctCell(x, y);
  }
};

TEST_F(MapFileTest, OneCellMapWithWordZeroIs69Bytes) {
  MapSetup{map}.Size(1, 1)(0, 0).MiddleImage = 3;
  const auto path = dir / "one.map";
  // Takes the save time as an argument, so the date in the header is known. 46000.5 has an exact
  // binary form and can be compared with EXPECT_EQ.
  ASSERT_TRUE(WriteMapFileAt(map, path, 46000.5));

  const std::string bytes = ReadBytes(path);
  // The 54 header bytes and a single record of 15.
  ASSERT_EQ(bytes.size(), 69u);
  // The title starts with its length, and its characters follow from byte 1.
  EXPECT_EQ(bytes[0], 13);
  EXPECT_EQ(bytes.substr(1, 13), "Quorvantelish");
  EXPECT_EQ(U16At(bytes, 21), 1);
  EXPECT_EQ(U16At(bytes, 23), 0);
  EXPECT_EQ(U16At(bytes, 25), 1);
  double saveTime = 0;
  // Offset 27 is not aligned for a double, so the bytes are copied out rather than read through a
  // pointer.
  std::memcpy(&saveTime, bytes.data() + 27, sizeof saveTime);
  EXPECT_EQ(saveTime, 46000.5);
  // The date ends at byte 35, and these 19 spaces fill the header up to 54.
  EXPECT_EQ(bytes.substr(35, 19), std::string(19, ' '));
  EXPECT_EQ(U16At(bytes, 54 + 4), 3);
  EXPECT_EQ(bytes.back(), 10) << "the trailer byte";
}

TEST_F(MapFileTest, WordScramblesEverySixteenBitFieldAndTheSize) {
  const int width = 3, height = 4;
  FillDistinct(width, height);
  // The two bytes of the word differ, so swapping them or leaving one out would show. The width 3
  // is stored as 0xA559 and the height 4 as 0xA55E.
  MapSetup{map}.Word(0xA55A);
  const auto path = dir / "scrambled.map";
  ASSERT_TRUE(WriteMapFile(map, path));

  const std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 54u + 15u * width * height);
  EXPECT_EQ(U16At(bytes, 21), width ^ 0xA55A);
  EXPECT_EQ(U16At(bytes, 23), 0xA55A);
  EXPECT_EQ(U16At(bytes, 25), height ^ 0xA55A);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const MapCell& cell = map.MapGrid().At(x, y);
      const std::size_t at = RecordOffset(x, y, height);
      EXPECT_EQ(U16At(bytes, at + 0), cell.BackImage ^ 0xA55A);
      EXPECT_EQ(U16At(bytes, at + 2), cell.ExtraImage ^ 0xA55A);
      EXPECT_EQ(U16At(bytes, at + 4), cell.MiddleImage ^ 0xA55A);
      EXPECT_EQ(U16At(bytes, at + 6), cell.FrontImage ^ 0xA55A);
      // Compares six one-byte fields at once, DoorIndex through Light, which relies on MapCell
      // keeping them side by side in the order of the file.
      EXPECT_EQ(std::memcmp(bytes.data() + at + 8, &cell.DoorIndex, 6), 0) << "byte fields are stored plain";
      EXPECT_EQ(bytes[at + 14], 10);
    }
  }

  MapValue readBack;
  ASSERT_TRUE(ReadMapFile(readBack, path, false));
  EXPECT_EQ(readBack.MapWidth(), width);
  EXPECT_EQ(readBack.MapHeight(), height);
  EXPECT_EQ(readBack.XorWord(), 0xA55A);
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      MapCell expected = map.MapGrid().At(x, y);
      // The trailer is the one byte that does not come back as it was in memory: the cells were
      // filled with 0 and the file says 10.
      expected.Trailer = 10;
      EXPECT_EQ(std::memcmp(&readBack.MapGrid().At(x, y), &expected, sizeof expected), 0) << x << "," << y;
    }
  }
  EXPECT_EQ(readBack.MapGrid().At(width, 0).BackImage, 0) << "cells outside the map stay empty";
}

TEST_F(MapFileTest, LibrarySevenIsWrittenAsSixWithoutTouchingTheDocument) {
  {
    MapSetup setup(doc);
    setup.Size(2, 2);
    setup(1, 1).ObjectLibrary = 7;
    setup(0, 1).ObjectLibrary = 8;
    // Outside the 2 x 2 map, so it has no record in the file.
    setup(5, 5).ObjectLibrary = 7;
  }
  const auto path = dir / "seven.map";
  ASSERT_TRUE(WriteMapFile(doc.Map(), path));
  const std::string bytes = ReadBytes(path);
  // The library is byte 12 of a record, here byte 99 + 12 = 111 of the file. Library 8 beside it
  // shows that only 7 is replaced.
  EXPECT_EQ(bytes[RecordOffset(1, 1, 2) + 12], 6);
  EXPECT_EQ(bytes[RecordOffset(0, 1, 2) + 12], 8);
  EXPECT_EQ(doc.MapGrid().At(1, 1).ObjectLibrary, 7) << "only the bytes written are relabelled";
}

// The editor's save: the document, the file and Modified agree however the history is walked.
class MapSaveTest : public MapFileTest {
 protected:
  // A library-7 object placed by an edit at (1, 1) of a 2 x 2 map loaded from a file.
  void PlaceLibrarySevenObject() {
    // Starts with an empty, unmodified history, so the edit below is step 0 and the only unsaved
    // change.
    MapSetup{doc}.Size(2, 2).Loaded();
    MapEdit edit = doc.BeginEdit("Place Object");
    // The library is 7, because the number lies between 7 * 65535 and 8 * 65535. The edit is
    // committed when the function returns.
    edit.SetObject(1, 1, 7 * 65535 + 4);
  }
  int LibraryInDocument() const { return doc.MapGrid().At(1, 1).ObjectLibrary; }
  int LibraryInFile(const std::filesystem::path& path) const { return ReadBytes(path)[RecordOffset(1, 1, 2) + 12]; }
};

TEST_F(MapSaveTest, ASaveRelabelsTheDocumentAsOneStepThatIsTheSavedOne) {
  PlaceLibrarySevenObject();
  const auto path = dir / "saved.map";
  ASSERT_TRUE(SaveMapDocument(doc, path));
  EXPECT_EQ(LibraryInFile(path), 6);
  EXPECT_EQ(LibraryInDocument(), 6);
  EXPECT_FALSE(doc.Modified());
  // The placement and the relabelling. Keeping them apart lets an undo return to library 7 without
  // losing the object.
  ASSERT_EQ(doc.History().Count(), 2u);
  EXPECT_EQ(doc.History().Step(1).Name(), SaveRelabelStepName);

  // Back to the placement: the map holds library 7 again, which the file does not.
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(LibraryInDocument(), 7);
  EXPECT_TRUE(doc.Modified());
  // Takes back the placement too, so that the redos below cross both steps from the start.
  ASSERT_TRUE(doc.Undo());
  // Redo across the save: first the placement (7, unsaved), then the save's own step (6, saved).
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(LibraryInDocument(), 7);
  EXPECT_TRUE(doc.Modified());
  ASSERT_TRUE(doc.Redo());
  EXPECT_EQ(LibraryInDocument(), 6);
  EXPECT_FALSE(doc.Modified());
}

TEST_F(MapSaveTest, AFailedSaveChangesNothing) {
  PlaceLibrarySevenObject();
  const std::size_t steps = doc.History().Count();
  // The folder does not exist, so the write cannot succeed. The relabelling must not be left
  // behind in the document, or it would hold a change for a file that was never written.
  const Result saved = SaveMapDocument(doc, dir / "no-such-folder" / "saved.map");
  EXPECT_FALSE(saved);
  EXPECT_EQ(LibraryInDocument(), 7);
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.History().Count(), steps);
}

TEST_F(MapSaveTest, AMapWithoutLibrarySevenIsSavedWithoutAStep) {
  MapSetup{doc}.Size(2, 2).Loaded();
  testing::MakeUnsavedWork(doc);
  ASSERT_TRUE(SaveMapDocument(doc, dir / "plain.map"));
  // The one step is the unsaved work itself: without a library 7 in the map the save has nothing
  // to relabel and adds none.
  EXPECT_EQ(doc.History().Count(), 1u);
  EXPECT_FALSE(doc.Modified());
}

TEST_F(MapSaveTest, AFifoInTheMapsPlaceIsRefusedWithoutWaitingForAReader) {
  PlaceLibrarySevenObject();
  const auto fifo = dir / "fifo.map";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader is there, so a save that wrote into the pipe would not block: it must refuse.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // A non-blocking open for reading succeeds at once even though nobody has the pipe open for
  // writing.
  ASSERT_GE(reader, 0);
  const Result saved = SaveMapDocument(doc, fifo);
  char byte = 0;
  // Gives 0 when no writer has the pipe open and -1 when one has but wrote nothing, which is why
  // the check below accepts both.
  const ssize_t got = ::read(reader, &byte, 1);
  ::close(reader);
  EXPECT_FALSE(saved);
  EXPECT_EQ(saved.Reason(), "a FIFO, not a regular file");
  EXPECT_LE(got, 0) << "nothing went into the pipe";
  EXPECT_TRUE(doc.Modified());
}

TEST_F(MapFileTest, OldFormatUnscramblesOnlyRowZero) {
  FillDistinct(2, 3);
  MapSetup{map}.Word(0x1234);
  const auto path = dir / "old.map";
  ASSERT_TRUE(WriteMapFile(map, path));

  MapValue old;
  ASSERT_TRUE(ReadMapFile(old, path, true));
  for (int x = 0; x < 2; ++x) {
    for (int y = 0; y < 3; ++y) {
      const MapCell& original = map.MapGrid().At(x, y);
      const MapCell& read = old.MapGrid().At(x, y);
      // What is left of the XOR after the read: nothing in row 0, where it was undone, and the
      // whole word in the rows below. The byte fields were never scrambled and match in all rows.
      const std::uint16_t word = y == 0 ? 0 : 0x1234;
      EXPECT_EQ(read.BackImage, original.BackImage ^ word) << x << "," << y;
      EXPECT_EQ(read.ExtraImage, original.ExtraImage ^ word);
      EXPECT_EQ(read.MiddleImage, original.MiddleImage ^ word);
      EXPECT_EQ(read.FrontImage, original.FrontImage ^ word);
      EXPECT_EQ(read.Light, original.Light);
    }
  }
}

TEST_F(MapFileTest, ConvertOldCellsClearsFrontMarkAndLibraryInsideTheMap) {
  FillDistinct(2, 2);
  {
    MapSetup setup(map);
    // Row 2 is the first one below a map 2 high.
    setup(0, 2).FrontImage = 0x8005;
    setup(0, 2).ObjectLibrary = 4;
  }
  // A copy, not a reference, because the conversion changes the cells in place.
  const MapCell before = map.MapGrid().At(1, 1);
  ConvertOldCells(map);
  const MapCell& after = map.MapGrid().At(1, 1);
  // Only the top bit goes; the 15 image bits stay.
  EXPECT_EQ(after.FrontImage, before.FrontImage & 0x7FFF);
  EXPECT_EQ(after.ObjectLibrary, 0);
  EXPECT_EQ(after.BackImage, before.BackImage) << "nothing else changes";
  EXPECT_EQ(after.DoorIndex, before.DoorIndex);
  EXPECT_EQ(map.MapGrid().At(0, 2).FrontImage, 0x8005) << "cells outside the map are left alone";
}

struct RefusedHeader {
  const char* name;
  std::uint16_t width;
  std::uint16_t height;
};

TEST_F(MapFileTest, RefusesSizesOutsideOneTo999AndKeepsTheOldSize) {
  // 0 and 1000 are the nearest values outside the accepted range, and 65535 is the largest the
  // field can hold.
  const RefusedHeader cases[] = {{"zero width", 0, 5}, {"zero height", 5, 0}, {"width 1000", 1000, 5},
                                 {"height 65535", 5, 65535}};
  for (const auto& c : cases) {
    MapSetup{doc}.Size(123, 45).Word(77);
    {
      MapEdit edit = doc.BeginEdit("Small Tile");
      // The read in the round before has cleared this cell, so the write is a real change again
      // and makes the one step expected below. Had the 9 survived, the edit would leave no step.
      edit.SetMiddleImage(3, 3, 9);
    }
    ASSERT_EQ(doc.History().Count(), 1u);
    const auto path = dir / "refused.map";
    WriteBytes(path, HeaderBytes(c.width, c.height, 0x0F0F, 15 * 4));
    const Result read = ReadMapFile(doc, path, false);
    EXPECT_FALSE(read) << c.name;
    EXPECT_FALSE(read.Reason().empty());
    EXPECT_EQ(doc.MapWidth(), 123) << c.name;
    EXPECT_EQ(doc.MapHeight(), 45);
    EXPECT_EQ(doc.XorWord(), 77);
    EXPECT_EQ(doc.MapGrid().At(3, 3).MiddleImage, 0) << "the grid is cleared once the file is open";
    EXPECT_EQ(doc.History().Count(), 0u) << "and so is the history";
  }
}

TEST_F(MapFileTest, ShortHeaderIsRefusedAndMissingFileChangesNothing) {
  MapSetup{doc}(1, 1).MiddleImage = 4;
  // The file is never opened, so this is refused before anything is cleared, unlike the short file
  // further down.
  const Result read = ReadMapFile(doc, dir / "missing.map", false);
  EXPECT_FALSE(read);
  EXPECT_EQ(read.Reason(), "no such file");
  EXPECT_EQ(doc.MapGrid().At(1, 1).MiddleImage, 4) << "a missing file leaves the grids alone";

  // One byte less than a header. This file does open, so the document is emptied before the read
  // fails.
  WriteBytes(dir / "short.map", std::string(53, '\0'));
  EXPECT_FALSE(ReadMapFile(doc, dir / "short.map", false));
  EXPECT_EQ(doc.MapGrid().At(1, 1).MiddleImage, 0);
  EXPECT_FALSE(ReadMapFile(doc, dir.Path(), false)) << "a folder is not a map";
}

// Reading into a value first is how a command keeps the open map when a file turns out not to
// be one: a read that fails changes nothing of the value, cells beyond its size included.
TEST_F(MapFileTest, AFailedReadLeavesTheValueAsItWas) {
  struct Case {
    const char* what;
    std::string bytes;  // of the file; none for a missing file
    bool exists;
  };
  const Case cases[] = {
      {"missing file", "", false},
      {"no bytes", "", true},
      {"short header", HeaderBytes(4, 4, 0x1111, 0).substr(0, 53), true},
      {"zero width", HeaderBytes(0, 4, 0x2222, 15 * 4), true},
      {"height 1000", HeaderBytes(4, 1000, 0, 15 * 4), true},
  };
  FillDistinct(6, 5);
  // The cell at (1005, 1005) lies beyond the map but belongs to the value, so the comparisons
  // below cover it as well.
  MapSetup{map}.Word(0x4242)(1005, 1005).Light = 3;
  const MapValue before = map;
  for (const Case& c : cases) {
    const auto path = dir / "refused.map";
    std::filesystem::remove(path);
    if (c.exists) WriteBytes(path, c.bytes);
    const Result fromFile = ReadMapFile(map, path, false);
    EXPECT_FALSE(fromFile) << c.what;
    EXPECT_FALSE(fromFile.Reason().empty()) << c.what;
    EXPECT_TRUE(map == before) << c.what;
    // A missing file has no counterpart in memory, so only the other cases go on to ReadMapBytes.
    if (!c.exists) continue;
    // Reads in the old format, so that the refusals are tried with both settings of the flag.
    EXPECT_FALSE(ReadMapBytes(map, c.bytes, true)) << c.what;
    EXPECT_TRUE(map == before) << c.what;
  }
  EXPECT_FALSE(ReadMapFile(map, dir.Path(), false)) << "a folder is not a map";
  EXPECT_TRUE(map == before);
}

// A read replaces the whole value: nothing of a larger map, nor of the cells it kept beyond its
// size, is left.
TEST_F(MapFileTest, AReadIntoAValueLeavesNothingOfTheMapBefore) {
  MapValue small;
  MapSetup{small}.Size(3, 2).Word(0x0101)(2, 1).MiddleImage = 4;
  ASSERT_TRUE(WriteMapFile(small, dir / "small.map"));
  // Read into a new value and not taken from small, so it holds exactly what the file gives, the
  // trailer bytes included.
  MapValue expected;
  ASSERT_TRUE(ReadMapFile(expected, dir / "small.map", false));

  // The largest map there is, so leftovers could show at any position outside the 3 x 2 one.
  FillDistinct(999, 999);
  MapSetup{map}(1010, 1010).Light = 2;
  ASSERT_TRUE(ReadMapFile(map, dir / "small.map", false));
  EXPECT_TRUE(map == expected);
  EXPECT_EQ(map.MapGrid().At(2, 1).MiddleImage, 4);
  EXPECT_EQ(map.MapGrid().At(998, 998).BackImage, 0);
}

TEST_F(MapFileTest, ShortBodyLeavesTheMissingCellsEmpty) {
  FillDistinct(2, 2);
  // With all bits set in the word, undoing the XOR on a missing byte would turn its 0 into 0xFF.
  MapSetup{map}.Word(0xFFFF);
  const auto path = dir / "cut.map";
  ASSERT_TRUE(WriteMapFile(map, path));
  const std::string whole = ReadBytes(path);
  // One whole record and the first five bytes of the next.
  WriteBytes(path, whole.substr(0, 54 + 15 + 5));

  MapValue read;
  ASSERT_TRUE(ReadMapFile(read, path, false));
  EXPECT_EQ(read.MapGrid().At(0, 0).BackImage, map.MapGrid().At(0, 0).BackImage);
  EXPECT_EQ(read.MapGrid().At(0, 1).BackImage, map.MapGrid().At(0, 1).BackImage);
  EXPECT_EQ(read.MapGrid().At(0, 1).ExtraImage, map.MapGrid().At(0, 1).ExtraImage);
  // The five bytes left of this record are BackImage, ExtraImage and the low byte of MiddleImage.
  // That low byte is still unscrambled, although its other half is not there.
  EXPECT_EQ(read.MapGrid().At(0, 1).MiddleImage & 0x00FF, map.MapGrid().At(0, 1).MiddleImage & 0x00FF);
  EXPECT_EQ(read.MapGrid().At(0, 1).MiddleImage & 0xFF00, 0) << "a byte that is not in the file stays zero";
  EXPECT_EQ(read.MapGrid().At(0, 1).FrontImage, 0);
  EXPECT_EQ(read.MapGrid().At(1, 0).BackImage, 0);
  EXPECT_EQ(read.MapGrid().At(1, 1).FrontImage, 0);
}

TEST_F(MapFileTest, SavingOverALongerFileLeavesExactlyTheMap) {
  const auto path = dir / "over.map";
  // Far longer than the 144 bytes of the new map, so any tail of the old file would show in the
  // size.
  WriteBytes(path, std::string(100000, 'x'));
  MapSetup{map}.Size(3, 2);
  ASSERT_TRUE(WriteMapFile(map, path));
  EXPECT_EQ(ReadBytes(path).size(), 54u + 15u * 6);
}

TEST_F(MapFileTest, ZeroWidthMapIsABareHeaderThatReadingRefuses) {
  MapSetup{map}.Size(0, 20);
  const auto path = dir / "empty.map";
  // Writing accepts a size that reading does not: there are no cells to write, and the width of 0
  // is refused only when the file is read.
  ASSERT_TRUE(WriteMapFile(map, path));
  EXPECT_EQ(ReadBytes(path).size(), 54u);
  EXPECT_FALSE(ReadMapFile(map, path, false));
}

TEST_F(MapFileTest, FailedSaveLeavesThePreviousFileIntact) {
  const auto path = dir / "precious.map";
  WriteBytes(path, "the designer's earlier map");
  // About 15 million bytes when written, so the limit set below is reached long before the end.
  FillDistinct(999, 999);

  // Let the disk "fill up" half way: writes past 64 KiB fail with EFBIG.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit tight = previous;
  // Only the soft limit is lowered. The hard one stays, so the old value can be set again
  // afterwards.
  tight.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  const Result saved = WriteMapFile(map, path);
  // Restored before the checks, because the limit holds for the whole process and would hit the
  // tests that follow.
  setrlimit(RLIMIT_FSIZE, &previous);

  EXPECT_FALSE(saved);
  EXPECT_FALSE(saved.Reason().empty());
  EXPECT_EQ(ReadBytes(path), "the designer's earlier map");
  // The one entry is the earlier map itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << "no temporary file is left";

  EXPECT_FALSE(WriteMapFile(map, dir / "no-such-folder" / "x.map"));
}

// A save writes a few columns at a time; the file is the encoder's bytes all the same, for a map
// of many such pieces and one that ends inside one.
TEST_F(MapFileTest, TheWriterWritesTheEncodersBytesPieceByPiece) {
  for (const int width : {999, 130}) {
    FillDistinct(width, 3);
    MapSetup{map}.Word(0x5AA5);
    std::string whole;
    ASSERT_TRUE(EncodeMapFile(map, 46000.25, whole));
    // Given the same date as the encoder, since the eight date bytes would otherwise differ.
    ASSERT_TRUE(WriteMapFileAt(map, dir / "wide.map", 46000.25));
    EXPECT_EQ(ReadBytes(dir / "wide.map"), whole) << width;
  }
}

TEST_F(MapFileTest, ReadingBytesInMemoryGivesWhatReadingTheFileGives) {
  FillDistinct(4, 3);
  MapSetup{map}.Word(0x3C3C);
  std::string whole;
  ASSERT_TRUE(EncodeMapFile(map, 46000.25, whole));
  ASSERT_TRUE(WriteMapFileAt(map, dir / "same.map", 46000.25));
  ASSERT_EQ(ReadBytes(dir / "same.map"), whole) << "the encoder is what the writer writes";

  struct Case {
    const char* what;
    std::string bytes;
    bool oldFormat;
  };
  // Columns are 3 records high here. The cut at 15 * 4 + 7 falls 7 bytes into cell (1, 1), halfway
  // through its FrontImage. The cut at 15 * 5 ends cleanly after that cell, with one record of the
  // column missing.
  const Case cases[] = {{"whole", whole, false},
                        {"old format", whole, true},
                        {"cut inside a record", whole.substr(0, 54 + 15 * 4 + 7), false},
                        {"cut inside a column", whole.substr(0, 54 + 15 * 5), true},
                        {"header only", whole.substr(0, 54), false},
                        {"short header", whole.substr(0, 40), false},
                        {"nothing", "", false}};
  for (const Case& c : cases) {
    MapValue fromFile;
    MapValue fromBytes;
    WriteBytes(dir / "case.map", c.bytes);
    const Result fileRead = ReadMapFile(fromFile, dir / "case.map", c.oldFormat);
    const Result bytesRead = ReadMapBytes(fromBytes, c.bytes, c.oldFormat);
    // The failing cases have to agree as well, down to the wording of the reason.
    EXPECT_EQ(fileRead.Ok(), bytesRead.Ok()) << c.what;
    EXPECT_EQ(fileRead.Reason(), bytesRead.Reason()) << c.what;
    EXPECT_EQ(fromFile.MapWidth(), fromBytes.MapWidth()) << c.what;
    EXPECT_EQ(fromFile.XorWord(), fromBytes.XorWord()) << c.what;
    // Compares all slots of the grid and not only the map, so bytes placed wrongly beyond its size
    // would show.
    EXPECT_EQ(std::memcmp(fromFile.MapGrid().Data(), fromBytes.MapGrid().Data(),
                          CellGrid::SlotCount * sizeof(MapCell)),
              0)
        << c.what;
  }
}

TEST_F(MapFileTest, ASmallMapReadAfterALargeOneShowsNothingOfIt) {
  FillDistinct(999, 999);
  ASSERT_TRUE(WriteMapFile(map, dir / "large.map"));
  // Only the size and the word change: the four cells still hold the large map's values, which the
  // expected map below takes from here.
  MapSetup{map}.Size(2, 2).Word(0);
  ASSERT_TRUE(WriteMapFile(map, dir / "small.map"));

  auto reader = std::make_unique<MapDocument>();
  ASSERT_TRUE(ReadMapFile(*reader, dir / "large.map", false));
  {
    MapEdit edit = reader->BeginEdit("Light");
    // Leaves a step that points at a cell far outside the small map, so undoing it after the
    // second read would write into the wrong map.
    edit.SetLight(998, 998, 1);
  }
  MapSetup{*reader}(1005, 1005).Light = 1;  // beyond any map
  ASSERT_TRUE(ReadMapFile(*reader, dir / "small.map", false));
  // Put together by hand from an empty value and four cells, so it cannot share a mistake with the
  // reader.
  MapValue expected;
  {
    MapSetup setup(expected);
    for (int x = 0; x < 2; ++x)
      for (int y = 0; y < 2; ++y) {
        setup(x, y) = map.MapGrid().At(x, y);
        setup(x, y).Trailer = 10;
      }
  }
  const auto same = [](const CellGrid& a, const CellGrid& b) {
    return std::memcmp(a.Data(), b.Data(), CellGrid::SlotCount * sizeof(MapCell)) == 0;
  };
  EXPECT_TRUE(same(reader->MapGrid(), expected.MapGrid()));
  EXPECT_EQ(reader->History().Count(), 0u) << "no step of the large map is left to undo";
}

TEST_F(MapFileTest, AMapThatReadsIsWrittenAndReadBackAsTheSameCells) {
  // Whatever a file holds, what was read is what a save keeps (apart from the trailer, which
  // is always written as 10, and library 7, which is written as 6).
  FillDistinct(3, 5);
  // Placed at (1, 1), the first record that the shortest cut below reaches into.
  MapSetup{map}(1, 1).ObjectLibrary = 7;
  MapSetup{map}.Word(0x0102);
  std::string bytes;
  ASSERT_TRUE(EncodeMapFile(map, 0.0, bytes));
  for (bool oldFormat : {false, true}) {
    // The whole file is 279 bytes. Taking off 20 loses the last record and 5 bytes of the one
    // before. The last cut keeps six records and 3 bytes of (1, 1), so the library byte there is
    // gone and reads as 0.
    for (std::size_t cut : {bytes.size(), bytes.size() - 20, std::size_t{54 + 15 * 6 + 3}}) {
      MapValue first;
      ASSERT_TRUE(ReadMapBytes(first, std::string_view(bytes).substr(0, cut), oldFormat));
      std::string written;
      ASSERT_TRUE(EncodeMapFile(first, 1.0, written));
      MapValue second;
      // Always the current format, even when the first read used the old one: a write scrambles
      // all rows alike.
      ASSERT_TRUE(ReadMapBytes(second, written, false));
      EXPECT_EQ(second.MapWidth(), first.MapWidth());
      EXPECT_EQ(second.MapHeight(), first.MapHeight());
      EXPECT_EQ(second.XorWord(), first.XorWord());
      for (int x = 0; x < CellGrid::Size; ++x)
        for (int y = 0; y < CellGrid::Size; ++y) {
          MapCell a = first.MapGrid().At(x, y);
          MapCell b = second.MapGrid().At(x, y);
          a.Trailer = b.Trailer = 0;
          // The library is tested as it was read, so the case where the cut removed it needs no
          // exception.
          if (a.ObjectLibrary == 7 && x < first.MapWidth() && y < first.MapHeight()) a.ObjectLibrary = 6;
          // ASSERT stops at the first difference; with EXPECT a fault could print a message for
          // each cell of the grid.
          ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << x << "," << y << (oldFormat ? " old" : "") << " cut " << cut;
        }
    }
  }
}

TEST(OleDate, FormatsLocalDateAndTime) {
  struct Case {
    double date;
    const char* text;
  };
  // Day 0 is 1899-12-30. For negative dates the whole part picks the day and the fraction still
  // runs forward: -1.25 is day -1, 12-29, at 0.25 of a day, 06:00. Rounding to the nearest second
  // may carry over, as 43199.6 seconds become 12:00:00, but never past the last day, which is held
  // at 23:59:59. Dates outside the years 100 to 9999, NaN and infinities give an empty string.
  const Case cases[] = {
      {0.0, "1899-12-30T00:00:00"},
      {1.0, "1899-12-31T00:00:00"},
      {2.0, "1900-01-01T00:00:00"},
      {60.0, "1900-02-28T00:00:00"},  // 1900 is no leap year
      {61.0, "1900-03-01T00:00:00"},
      {36584.0, "2000-02-28T00:00:00"},
      {36585.0, "2000-02-29T00:00:00"},  // 2000 is one
      {36586.0, "2000-03-01T00:00:00"},
      {43890.75, "2020-02-29T18:00:00"},
      {73415.0, "2100-12-31T00:00:00"},
      {46372.5, "2026-12-16T12:00:00"},
      {46372.0 + 43199.6 / 86400, "2026-12-16T12:00:00"},  // to the nearest second
      {-1.0, "1899-12-29T00:00:00"},
      {-1.25, "1899-12-29T06:00:00"},  // the fraction is the time of day, counted forward
      {-366.5, "1898-12-29T12:00:00"},
      {-36522.0, "1800-01-01T00:00:00"},
      {-657434.0, "0100-01-01T00:00:00"},
      {2958465.0, "9999-12-31T00:00:00"},
      {2958465.9999999, "9999-12-31T23:59:59"},  // rounds to the next day, which is out of reach
      {2958465.999999, "9999-12-31T23:59:59"},
      {2958466.0, ""},
      {-657435.0, ""},
      {1e300, ""},
      {std::numeric_limits<double>::quiet_NaN(), ""},
      {-std::numeric_limits<double>::infinity(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(OleDateToIso8601(c.date), c.text) << c.date;

  const double now = CurrentOleDate();
  // A wide window of plausible present dates: it catches a wrong epoch or unit without tying the
  // test to a day.
  EXPECT_GT(now, 46000.0);
  EXPECT_LT(now, 80000.0);
  // The clock and the formatter agree on today's date.
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  char today[16];
  std::strftime(today, sizeof today, "%Y-%m-%d", &local);
  const std::string formatted = OleDateToIso8601(now);
  // In the last minute of a day the two clock readings, or the rounding to a second, can fall on
  // different sides of midnight, so the dates are not compared then.
  if (local.tm_hour != 23 || local.tm_min != 59) {
    EXPECT_EQ(formatted.substr(0, 10), today);
  }
}

}  // namespace
}  // namespace tarnwick
