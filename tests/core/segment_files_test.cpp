/*
 * Checks identifier text, plan files and segment files first as bytes in memory and then as files
 * on disk. The helpers build file images by hand, so the parsers are tested against bytes that the
 * matching writers did not produce, and DistinctCell gives cells whose position can be told from
 * their contents. Disk tests work in a TempDir and compare what is left there after a success or a
 * refusal. The SegmentFolder tests list a folder first and then look up, read or write by name
 * through that listing. Many refusal tests fill the output beforehand, because the rule differs: a
 * refused identifier or plan leaves its output alone, while a refused segment read empties its
 * block.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

#include "core/segments/gbk_text.h"
#include "core/segments/plan_file.h"
#include "core/segments/segment_file.h"
#include "core/segments/segment_folder.h"
#include "core/segments/segment_names.h"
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

// Two lower-case digits per byte, high half first. The cast to unsigned char matters because a
// plain char may be signed, and a byte such as 0xB5 would then give a negative index into the
// digits.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

// The 24 bytes of a plan file written by hand: length byte, identifier bytes, counts.
std::string PlanFileBytes(unsigned char length, const std::string& identBytes, std::int32_t cols, std::int32_t rows) {
  // Zero filling supplies the padding behind a short identifier. The length byte is taken as given
  // and not derived from identBytes, so a test can store a length that disagrees with the text,
  // such as 200 before 15 letters.
  std::string bytes(PlanFileSize, '\0');
  bytes[0] = static_cast<char>(length);
  bytes.replace(1, identBytes.size(), identBytes);
  for (int i = 0; i < 4; ++i) {
    // Counts are stored lowest byte first: 900 is 0x384 and becomes 84 03 00 00. The cast to an
    // unsigned type comes before the shift, so negative counts yield their two's complement bytes.
    bytes[16 + i] = static_cast<char>((static_cast<std::uint32_t>(cols) >> (8 * i)) & 0xFF);
    bytes[20 + i] = static_cast<char>((static_cast<std::uint32_t>(rows) >> (8 * i)) & 0xFF);
  }
  return bytes;
}

// A cell whose fields all differ, and differ from every other cell's.
MapCell DistinctCell(int col, int row) {
  // The factor 41 exceeds the 40 rows of a segment, so seeds do not meet within one: (0, 39) gives
  // 40 and (1, 0) gives 42. Adding 1 keeps cell (0, 0) different from an empty cell.
  const int seed = col * 41 + row + 1;
  MapCell cell{};
  // The set top bit makes the high byte nonzero even for small seeds, so a swapped or lost high
  // byte shows. Seed 1 gives 0x8001. The one-byte fields below simply wrap at 256, so seed 300 is
  // stored as 44.
  cell.BackImage = static_cast<std::uint16_t>(0x8000 | seed);
  cell.ExtraImage = static_cast<std::uint16_t>(seed * 3);
  cell.MiddleImage = static_cast<std::uint16_t>(seed * 5);
  cell.FrontImage = static_cast<std::uint16_t>(0x8000 | (seed * 7));
  cell.DoorIndex = static_cast<std::uint8_t>(seed);
  cell.DoorOffset = static_cast<std::uint8_t>(seed + 1);
  cell.AniFrame = static_cast<std::uint8_t>(seed + 2);
  cell.AniTick = static_cast<std::uint8_t>(seed + 3);
  cell.ObjectLibrary = static_cast<std::uint8_t>(seed % 18);
  cell.Light = static_cast<std::uint8_t>(seed + 4);
  cell.Trailer = static_cast<std::uint8_t>(seed + 5);
  return cell;
}

// Takes the cell's memory as it stands. This equals the file form only while a cell is exactly 15
// bytes in memory with its fields in file order, which the segment file tests rely on.
std::string CellBytes(const MapCell& cell) { return std::string(reinterpret_cast<const char*>(&cell), sizeof cell); }

// Compares every byte of the two cells, so a field added to MapCell is covered without a change
// here.
bool SameCell(const MapCell& a, const MapCell& b) { return CellBytes(a) == CellBytes(b); }

bool IsEmpty(const MapCell& cell) { return SameCell(cell, MapCell{}); }

// A segment file's bytes with the given header width and height and `columns` full columns of
// distinct cells, cut to `size` bytes when that is smaller.
std::string SegmentFileBytes(std::uint16_t width, std::uint16_t height, int columns,
                             std::size_t size = std::string::npos) {
  // Only width and height are filled in. The rest of the header stays zero, unlike what
  // SegmentBytes writes, so tests that parse these bytes also show that reading does not depend on
  // the text in the header.
  std::string bytes(SegmentHeaderSize, '\0');
  bytes[0] = static_cast<char>(width & 0xFF);
  bytes[1] = static_cast<char>(width >> 8);
  bytes[2] = static_cast<char>(height & 0xFF);
  bytes[3] = static_cast<char>(height >> 8);
  for (int col = 0; col < columns; ++col)
    for (int row = 0; row < SegmentCells; ++row) bytes += CellBytes(DistinctCell(col, row));
  // The default size, npos, makes substr return everything. A smaller size may end in the middle
  // of a column or even of a cell.
  return bytes.substr(0, size);
}

// ---- Names ---------------------------------------------------------------------------------

TEST(SegmentNames, IdentifierThenRowThenColumnEachPlus100) {
  // The arguments are column then row, but the name puts the row first: column 11, row 4 of Z
  // gives 104 and then 111. The highest index, 899, gives 999, so both numbers keep three digits.
  struct Case {
    const char* ident;
    std::int32_t col;
    std::int32_t row;
    const char* name;
  };
  const Case cases[] = {
      // Identifier A, 3 x 3: the first row, then the last row.
      {"A", 0, 0, "A100100"},
      {"A", 1, 0, "A100101"},
      {"A", 2, 0, "A100102"},
      {"A", 0, 2, "A102100"},
      {"A", 1, 2, "A102101"},
      {"A", 2, 2, "A102102"},
      {"A", 2, 1, "A101102"},
      // Identifier Z, 12 x 5: the last segment.
      {"Z", 11, 4, "Z104111"},
      {"", 0, 0, "100100"},
      {"地图", 899, 899, "地图999999"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SegmentName(c.ident, c.col, c.row), c.name) << c.ident << " " << c.col << "," << c.row;
    EXPECT_EQ(SegmentFileName(c.ident, c.col, c.row), std::string(c.name) + ".sem");
  }
}

// ---- Identifiers ---------------------------------------------------------------------------

TEST(SegmentIdentifier, IsTrimmedAndCutTo15BytesOfCodePage936) {
  // The limit counts bytes in code page 936, not characters. "A" and seven two-byte characters
  // make exactly 15 bytes, so all seven stay, while without the "A" the same seven use 14 and the
  // spare byte is left unused. Blanks inside the text are kept.
  const std::pair<const char*, const char*> cases[] = {
      {"A", "A"},
      {"  A  ", "A"},
      {"\tB1\n", "B1"},
      {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNO"},
      // Seven two-byte characters fill 14 bytes; the eighth would need 16.
      {"地图地图地图地图", "地图地图地图地"},
      {"A地图地图地图地图", "A地图地图地图地"},
      // A cut that leaves a blank at the end drops it.
      {"ABCDEFGHIJKLMN OP", "ABCDEFGHIJKLMN"},
      {"", ""},
      {"a b", "a b"},
      {"€", "€"},
  };
  for (const auto& [text, expected] : cases) {
    // The starting text proves that a success really writes its output, which matters most for the
    // empty identifier.
    std::string ident = "unchanged";
    ASSERT_TRUE(PrepareIdentifier(text, ident)) << "\"" << text << "\"";
    EXPECT_EQ(ident, expected) << "\"" << text << "\"";
  }
}

TEST(SegmentIdentifier, RefusesWhatCouldSteerAPath) {
  // Tabs are trimmed at the ends but refused inside, and "  ..  " shows that the dot names are
  // checked after trimming. Literals such as "a\x01" "b" are split because a hex escape would
  // otherwise take the b as another digit.
  const char* const refused[] = {
      "a/b", "../x", "a\\b", "C:", "a:b", "a\x01" "b", "a\tb", "x\x7F", "a\xC2\x85" "b", ".", "..", "  ..  ",
      // Characters code page 936 cannot hold, and text that is not UTF-8.
      "한", "\xFF\xFE",
  };
  for (const char* text : refused) {
    // A refusal must give a reason and leave the caller's identifier as it was, so a caller can
    // pass its current value directly.
    std::string ident = "unchanged";
    const Result result = PrepareIdentifier(text, ident);
    EXPECT_FALSE(result) << "\"" << text << "\"";
    EXPECT_FALSE(result.Reason().empty()) << "\"" << text << "\"";
    EXPECT_EQ(ident, "unchanged") << "\"" << text << "\"";
  }
}

TEST(SegmentIdentifier, CodePage936RoundTripsAndKeepsTrailBytesThatLookLikeSeparators) {
  // In code page 936 the second byte of 乗 is 0x5C, the backslash: only the decoded text counts.
  std::string gbk;
  ASSERT_TRUE(Utf8ToGbk("乗地图€", gbk));
  // The bytes divide into 815c, b5d8, cdbc and the single byte 80 for the euro sign, so one- and
  // two-byte characters are both covered.
  EXPECT_EQ(Hex(gbk), "815cb5d8cdbc80");
  std::string back;
  ASSERT_TRUE(GbkToUtf8(gbk, back));
  EXPECT_EQ(back, "乗地图€");
  std::string ident;
  // A check for separators made on the encoded bytes would refuse this character because of its
  // 0x5C.
  EXPECT_TRUE(PrepareIdentifier("乗", ident));
  EXPECT_EQ(ident, "乗");
}

// ---- Plan files ----------------------------------------------------------------------------

TEST(PlanFile, BytesHoldLengthIdentifierAndCounts) {
  std::string bytes;
  ASSERT_TRUE(PlanBytes({"A", 3, 5}, bytes));
  // One length byte, one letter and 14 zero bytes fill the first 16 bytes. Columns start at offset
  // 16 and rows at offset 20.
  EXPECT_EQ(Hex(bytes), "01" "41" + std::string(28, '0') + "03000000" "05000000");

  ASSERT_TRUE(PlanBytes({"地图", 12, 900}, bytes));
  // The length byte counts encoded bytes, so two characters give 4. They are followed by 11 zero
  // bytes, and 900 appears as 84030000.
  EXPECT_EQ(Hex(bytes), "04" "b5d8cdbc" + std::string(22, '0') + "0c000000" "84030000");

}

// A plan of no segments, or of fewer than none, is no plan: neither written nor read.
TEST(PlanFile, CountsOutsideOneTo900AreRefusedBothWays) {
  const struct {
    std::int32_t cols;
    std::int32_t rows;
    const char* reason;
  } cases[] = {
      {0, 3, "a plan has 1 to 900 columns, not 0"},
      {-1, 3, "a plan has 1 to 900 columns, not -1"},
      {3, -2147483647 - 1, "a plan has 1 to 900 rows, not -2147483648"},
      {901, 1, "a plan has 1 to 900 columns, not 901"},
      {1, 0, "a plan has 1 to 900 rows, not 0"},
  };
  // Writer and parser must give the same wording for the same counts. The lowest 32-bit value is
  // written as -2147483647 - 1 in the table because 2147483648 does not fit an int before the
  // minus is applied.
  for (const auto& c : cases) {
    std::string bytes;
    const Result written = PlanBytes({"Q", c.cols, c.rows}, bytes);
    EXPECT_EQ(written.Reason(), c.reason);
    EXPECT_TRUE(bytes.empty());
    // Values no case uses, so a parser that assigned fields before checking the counts would be
    // noticed.
    PlanFile plan{"kept", 7, 9};
    const Result read = ParsePlanBytes(PlanFileBytes(1, "Q", c.cols, c.rows), plan);
    EXPECT_EQ(read.Reason(), c.reason);
    EXPECT_EQ(plan.Ident, "kept");
  }
}

TEST(PlanFile, ReadsWhatItWrites) {
  // The plans cover the limits that must survive a round trip: 900 columns, an empty identifier,
  // one of the full 15 bytes, and one whose encoded form contains a 0x5C byte.
  for (const PlanFile& plan : {PlanFile{"A", 3, 3}, PlanFile{"Z", 12, 5}, PlanFile{"乗地图", 900, 1},
                               PlanFile{"", 1, 1}, PlanFile{"ABCDEFGHIJKLMNO", 2, 2}}) {
    std::string bytes;
    ASSERT_TRUE(PlanBytes(plan, bytes)) << plan.Ident;
    ASSERT_EQ(bytes.size(), PlanFileSize);
    PlanFile read;
    ASSERT_TRUE(ParsePlanBytes(bytes, read)) << plan.Ident;
    EXPECT_EQ(read.Ident, plan.Ident);
    EXPECT_EQ(read.Cols, plan.Cols);
    EXPECT_EQ(read.Rows, plan.Rows);
  }
}

TEST(PlanFile, ReadingKeepsToFifteenBytesAndWholeCharacters) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* ident;
  };
  // A length above 15 is taken as 15, and half a character at the end is dropped. Length 3 over b5
  // d8 cd bc covers b5 d8 and a lone cd, which leaves one character. Only the first 24 bytes
  // count, so a longer file is still accepted.
  const Case cases[] = {
      {"length above 15", PlanFileBytes(200, "ABCDEFGHIJKLMNO", 1, 1), "ABCDEFGHIJKLMNO"},
      {"length 255", PlanFileBytes(255, "ABCDEFGHIJKLMNO", 1, 1), "ABCDEFGHIJKLMNO"},
      {"length cuts a character", PlanFileBytes(3, "\xB5\xD8\xCD\xBC", 1, 1), "地"},
      {"15th byte leads a character", PlanFileBytes(16, "ABCDEFGHIJKLMN\xB5", 1, 1), "ABCDEFGHIJKLMN"},
      {"bytes after the length", PlanFileBytes(1, "AXYZ", 1, 1), "A"},
      {"blanks around", PlanFileBytes(4, " A  ", 1, 1), "A"},
      {"trail byte 0x5C", PlanFileBytes(2, "\x81\x5C", 1, 1), "乗"},
      {"longer file", PlanFileBytes(1, "B", 2, 3) + "more", "B"},
  };
  for (const auto& c : cases) {
    PlanFile plan;
    ASSERT_TRUE(ParsePlanBytes(c.bytes, plan)) << c.what;
    EXPECT_EQ(plan.Ident, c.ident) << c.what;
  }
}

TEST(PlanFile, RefusesShortFilesPathsInIdentifiersAndHugeCounts) {
  // The short case is one byte under the full 24. The control case passes an explicit length of 3,
  // since a string built from the bare literal would end at its zero byte.
  const std::pair<const char*, std::string> cases[] = {
      {"short", PlanFileBytes(1, "A", 3, 3).substr(0, 23)},
      {"empty", ""},
      {"slash", PlanFileBytes(3, "a/b", 3, 3)},
      {"backslash", PlanFileBytes(3, "a\\b", 3, 3)},
      {"colon", PlanFileBytes(2, "C:", 3, 3)},
      {"dot dot", PlanFileBytes(2, "..", 3, 3)},
      {"dot", PlanFileBytes(1, ".", 3, 3)},
      {"control", PlanFileBytes(3, std::string("a\0b", 3), 3, 3)},
      {"not code page 936", PlanFileBytes(2, "\x81\x7F", 3, 3)},
      {"901 columns", PlanFileBytes(1, "A", 901, 3)},
      {"huge rows", PlanFileBytes(1, "A", 3, 2147483647)},
  };
  for (const auto& [what, bytes] : cases) {
    // All fields start with usable values, so a refused file can be seen to leave the plan already
    // held in place.
    PlanFile plan{"kept", 7, 8};
    const Result result = ParsePlanBytes(bytes, plan);
    EXPECT_FALSE(result) << what;
    EXPECT_FALSE(result.Reason().empty()) << what;
    EXPECT_EQ(plan.Ident, "kept") << what;
    EXPECT_EQ(plan.Cols, 7) << what;
  }
}

TEST(PlanFile, RefusedPlansWriteNoFile) {
  // A fresh folder lets the final emptiness check cover everything the refused writes might have
  // created, whatever its name.
  TempDir dir;
  for (const char* ident : {"../up", "a/b", "..", "x\\y", "c:"}) {
    EXPECT_FALSE(WritePlanFile(dir / "plan.mp", {ident, 3, 3})) << ident;
    EXPECT_FALSE(std::filesystem::exists(dir / "plan.mp")) << ident;
  }
  EXPECT_FALSE(WritePlanFile(dir / "plan.mp", {"A", 901, 1}));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "no temporary file is left behind either";
}

TEST(PlanFile, FilesAreFoundWhateverTheirLetterCase) {
  TempDir dir;
  // The extension differs in case as well as the name, so a lookup that ignored case in only one
  // of them would fail below.
  ASSERT_TRUE(WritePlanFile(dir / "World.MP", {"W", 4, 2}));
  PlanFile plan;
  ASSERT_TRUE(ReadPlanFile(dir / "world.mp", plan));
  EXPECT_EQ(plan.Ident, "W");
  // Saving under another case replaces the file rather than adding a second one.
  ASSERT_TRUE(WritePlanFile(dir / "WORLD.mp", {"V", 1, 1}));
  // The braces stand for a default-constructed iterator, which is the end of the listing, so this
  // counts the folder's entries.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  ASSERT_TRUE(ReadPlanFile(dir / "World.MP", plan));
  EXPECT_EQ(plan.Ident, "V");

  EXPECT_FALSE(ReadPlanFile(dir / "missing.mp", plan));
  // A folder may match the name too, but it must be reported as a failure and not read as an empty
  // plan.
  std::filesystem::create_directory(dir / "folder.mp");
  EXPECT_FALSE(ReadPlanFile(dir / "folder.mp", plan));
}

// ---- Segment files -------------------------------------------------------------------------

TEST(SegmentFile, BytesHoldTheHeaderAndUnscrambledColumns) {
  // A block holds 1600 cells of 15 bytes, 24000 bytes in all, so the tests keep it on the heap.
  auto block = std::make_unique<SegmentBlock>();
  for (int col = 0; col < SegmentCells; ++col)
    for (int row = 0; row < SegmentCells; ++row) block->At(col, row) = DistinctCell(col, row);

  const std::string bytes = SegmentBytes(*block);
  // The size is the 52 header bytes plus 40 columns of 40 cells of 15 bytes.
  ASSERT_EQ(bytes.size(), 24052u);
  // Width and height are both 40, 0x28 with the low byte first. The fifth byte, 0x0d, is the
  // length of the 13 letters that follow, and zeros fill the header up to byte 52.
  EXPECT_EQ(Hex(bytes.substr(0, 5)), "280028000d");
  EXPECT_EQ(bytes.substr(5, 13), "Quorvantelish");
  EXPECT_EQ(bytes.substr(18, 34), std::string(34, '\0'));
  // Column by column, 40 cells of 15 bytes each, stored as the grid holds them.
  const std::pair<int, int> places[] = {{0, 0}, {0, 39}, {1, 0}, {17, 23}, {39, 39}};
  for (const auto& [col, row] : places) {
    // The column is the outer step: 600 bytes per column, 15 per cell. Cell (17, 23) starts at 52
    // + 10200 + 345 = 10597.
    const std::size_t at = 52 + static_cast<std::size_t>(col) * 600 + static_cast<std::size_t>(row) * 15;
    EXPECT_EQ(bytes.substr(at, 15), CellBytes(DistinctCell(col, row))) << col << "," << row;
  }
  const MapCell first = DistinctCell(0, 0);
  // Cell (0, 0) has seed 1, so BackImage is 0x8001 and the file must hold 01 and then 80.
  EXPECT_EQ(static_cast<unsigned char>(bytes[52]), first.BackImage & 0xFF) << "the 16-bit fields are not scrambled";
  EXPECT_EQ(static_cast<unsigned char>(bytes[53]), first.BackImage >> 8);

  auto read = std::make_unique<SegmentBlock>();
  ASSERT_TRUE(ParseSegmentBytes(bytes, *read));
  EXPECT_EQ(std::memcmp(read->Cells.data(), block->Cells.data(), sizeof block->Cells), 0);
}

TEST(SegmentFile, HeaderDecidesTheColumnsRead) {
  struct Case {
    const char* what;
    std::string bytes;
    int fullColumns;    // columns read whole
    int partialRows;    // whole cells read in the next column
  };
  // Width sets how many columns are read, up to 40, while height only matters when it is 0. A file
  // may end early: 52 + 600 * 12 + 15 * 7 = 7357 bytes give 12 whole columns and 7 cells of the
  // next. Widths above 40 come with data for the extra columns, so reading them would have
  // something to show.
  const Case cases[] = {
      {"40 x 40", SegmentFileBytes(40, 40, 40), 40, 0},
      {"height 0 reads nothing", SegmentFileBytes(40, 0, 40), 0, 0},
      {"width 0 reads nothing", SegmentFileBytes(0, 40, 40), 0, 0},
      {"width 20 fills the left 20 columns", SegmentFileBytes(20, 40, 40), 20, 0},
      {"height 1 still reads whole columns", SegmentFileBytes(40, 1, 40), 40, 0},
      {"width 41 reads 40 columns", SegmentFileBytes(41, 40, 41), 40, 0},
      {"width 65535 reads 40 columns", SegmentFileBytes(65535, 40, 45), 40, 0},
      {"shorter than its header", SegmentFileBytes(40, 40, 40, 52 + 600 * 12 + 15 * 7), 12, 7},
      {"a cell cut short", SegmentFileBytes(40, 40, 40, 52 + 600 * 3 + 15 * 5 + 9), 3, 5},
      {"header only", SegmentFileBytes(40, 40, 0), 0, 0},
  };
  for (const auto& c : cases) {
    auto block = std::make_unique<SegmentBlock>();
    ASSERT_TRUE(ParseSegmentBytes(c.bytes, *block)) << c.what;
    for (int col = 0; col < SegmentCells; ++col) {
      for (int row = 0; row < SegmentCells; ++row) {
        const MapCell& cell = block->At(col, row);
        // The position right after the last whole cell is left out of both checks, since it may
        // hold part of a cell. That content is compared by itself after the loop.
        const bool whole = col < c.fullColumns || (col == c.fullColumns && row < c.partialRows);
        if (whole) {
          ASSERT_TRUE(SameCell(cell, DistinctCell(col, row))) << c.what << " at " << col << "," << row;
        } else if (!(col == c.fullColumns && row == c.partialRows)) {
          ASSERT_TRUE(IsEmpty(cell)) << c.what << " at " << col << "," << row;
        }
      }
    }
  }
  // A cell cut short keeps the bytes that arrived and no more.
  auto block = std::make_unique<SegmentBlock>();
  ASSERT_TRUE(ParseSegmentBytes(SegmentFileBytes(40, 40, 40, 52 + 600 * 3 + 15 * 5 + 9), *block));
  // Nine of the cell's 15 bytes are in the file, so the remaining six must be zero.
  const std::string expected = CellBytes(DistinctCell(3, 5)).substr(0, 9) + std::string(6, '\0');
  EXPECT_EQ(CellBytes(block->At(3, 5)), expected);
}

TEST(SegmentFile, ShortHeaderIsRefused) {
  auto block = std::make_unique<SegmentBlock>();
  // A mark in the block shows that a refused read empties it and does not leave earlier cells that
  // could pass for loaded ones.
  block->At(0, 0).Light = 9;
  // One byte less than the 52-byte header is the longest input that must be refused. A file of
  // just the header is accepted as an empty segment.
  const Result result = ParseSegmentBytes(std::string(51, '\x28'), *block);
  EXPECT_FALSE(result);
  EXPECT_NE(result.Reason().find("short"), std::string::npos);
  EXPECT_TRUE(IsEmpty(block->At(0, 0)));
}

// The test framework builds a new object for each test, so every test starts with its own map and
// its own folder.
class SegmentFileOnDisk : public ::testing::Test {
 protected:
  MapValue map;
  TempDir dir;
};

TEST_F(SegmentFileOnDisk, SaveThenLoadMovesTheCellsOfOneArea) {
  for (int x = 0; x < 120; ++x)
    for (int y = 0; y < 120; ++y) testing::MapSetup{map}(x, y) = DistinctCell(x, y);
  // The saved area is x 40 to 79 and y 80 to 119. Position comes from the arguments and not from
  // the file name, so the same file can be loaded elsewhere below.
  ASSERT_TRUE(SaveSegmentFile(map, 40, 80, dir / "A102101.sem"));
  EXPECT_EQ(ReadBytes(dir / "A102101.sem").size(), SegmentFileSize);

  // Clearing first means that cells found afterwards can only come from the file.
  map.Grid().Clear();
  ASSERT_TRUE(LoadSegmentFile(map.Grid(), 0, 40, dir / "A102101.sem"));
  for (int x = 0; x < 120; ++x) {
    for (int y = 0; y < 120; ++y) {
      // The file's first cell came from (40, 80) and lands on (0, 40), so a loaded cell at (x, y)
      // is the one made for (x + 40, y + 40). Everything outside the area must stay empty.
      const bool inside = x < 40 && y >= 40 && y < 80;
      if (inside)
        ASSERT_TRUE(SameCell(map.MapGrid().At(x, y), DistinctCell(x + 40, y + 40))) << x << "," << y;
      else
        ASSERT_TRUE(IsEmpty(map.MapGrid().At(x, y))) << x << "," << y;
    }
  }
}

TEST_F(SegmentFileOnDisk, WideHeaderDoesNotSpillIntoTheNextSegment) {
  // The file holds 45 columns. If the header's width were followed past 40, the sixth group of 600
  // bytes beyond x = 74 would be no trouble, but column 40 would land on x = 80, in the next
  // segment.
  WriteBytes(dir / "wide.sem", SegmentFileBytes(65535, 40, 45));
  ASSERT_TRUE(LoadSegmentFile(map.Grid(), 40, 40, dir / "wide.sem"));
  EXPECT_TRUE(SameCell(map.MapGrid().At(79, 40), DistinctCell(39, 0)));
  for (int y = 0; y < 120; ++y) ASSERT_TRUE(IsEmpty(map.MapGrid().At(80, y))) << y;
}

TEST_F(SegmentFileOnDisk, AreasAtTheGridsEdgeKeepInsideIt) {
  // The grid is 1011 cells wide: a segment at 1000 has 11 columns inside it.
  for (int x = 1000; x < CellGrid::Size; ++x) testing::MapSetup{map}(x, 0) = DistinctCell(x, 0);
  ASSERT_TRUE(SaveSegmentFile(map, 1000, 0, dir / "edge.sem"));
  auto block = std::make_unique<SegmentBlock>();
  ASSERT_TRUE(ParseSegmentBytes(ReadBytes(dir / "edge.sem"), *block));
  // Column 10 of the block is x = 1010, the last in the grid. Column 11 lies outside and is saved
  // as empty cells.
  EXPECT_TRUE(SameCell(block->At(10, 0), DistinctCell(1010, 0)));
  EXPECT_TRUE(IsEmpty(block->At(11, 0)));

  map.Grid().Clear();
  // From 990, columns up to 20 fit and the rest are dropped without making the load fail. Column
  // 10 lands on x = 1000.
  ASSERT_TRUE(LoadSegmentFile(map.Grid(), 990, 990, dir / "edge.sem"));
  EXPECT_TRUE(SameCell(map.MapGrid().At(1000, 990), DistinctCell(1010, 0)));
  // No row of this area is inside the grid, and the load still succeeds. The extreme value also
  // tests the position arithmetic at the lower end of 32 bits.
  ASSERT_TRUE(LoadSegmentFile(map.Grid(), -20, -2147483647 - 1, dir / "edge.sem"));
}

TEST_F(SegmentFileOnDisk, FailuresLeaveTheGridAndTheOldFileAlone) {
  // The mark lies inside the area that each failing load aims at, so clearing the area before the
  // file has been read and checked would erase it.
  testing::MapSetup{map}(3, 3).Light = 7;
  EXPECT_FALSE(LoadSegmentFile(map.Grid(), 0, 0, dir / "missing.sem"));
  WriteBytes(dir / "short.sem", std::string(20, '\0'));
  EXPECT_FALSE(LoadSegmentFile(map.Grid(), 0, 0, dir / "short.sem"));
  std::filesystem::create_directory(dir / "folder.sem");
  EXPECT_FALSE(LoadSegmentFile(map.Grid(), 0, 0, dir / "folder.sem"));
  EXPECT_EQ(map.MapGrid().At(3, 3).Light, 7);

  // Saving onto a folder fails and leaves no temporary file beside it.
  const Result saved = SaveSegmentFile(map, 0, 0, dir / "folder.sem");
  EXPECT_FALSE(saved);
  EXPECT_FALSE(saved.Reason().empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.sem"));
  // The two entries are short.sem and folder.sem, both made by this test.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

TEST_F(SegmentFileOnDisk, FilesAreFoundWhateverTheirLetterCase) {
  // The stored name differs from the requested one in its first letter and its extension.
  WriteBytes(dir / "a100100.SEM", SegmentFileBytes(40, 40, 40));
  ASSERT_TRUE(LoadSegmentFile(map.Grid(), 0, 0, dir / "A100100.sem"));
  EXPECT_TRUE(SameCell(map.MapGrid().At(5, 6), DistinctCell(5, 6)));

  map.Grid().Clear();
  ASSERT_TRUE(SaveSegmentFile(map, 0, 0, dir / "A100100.sem"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
  // The grid was cleared before saving, so the file under its old spelling must now hold an empty
  // segment.
  EXPECT_EQ(ReadBytes(dir / "a100100.SEM"), SegmentBytes(SegmentBlock{}));
}

// ---- The plan folder ------------------------------------------------------------------------

// The type bits of what stands at a path itself.
mode_t TypeOf(const fs::path& path) {
  // The struct keyword is needed because a function named stat hides the type.
  struct stat status {};
  // lstat describes a link itself and not its target, so a replaced link is noticed. The mask
  // removes the permission bits, and 0 means that nothing could be found at the path.
  return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}

// Every file under `folder` with its bytes, links as "-> target".
std::string Contents(const fs::path& folder) {
  std::string all;
  // The iterator does not enter linked folders by default. Two results can be compared as text as
  // long as the folder was not changed between the walks.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    all += entry.path().lexically_relative(folder).string() + ": ";
    // The link test comes first because reading the bytes would follow the link, and fail on a
    // dangling one.
    all += entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string() : ReadBytes(entry.path());
    all += "\n";
  }
  return all;
}

TEST(SegmentFolder, ReadsAndWritesOnlyRegularFilesInsideTheFolder) {
  TempDir dir;
  const fs::path plan = dir / "plan";
  const fs::path outside = dir / "outside";
  fs::create_directories(plan);
  fs::create_directories(outside);
  WriteBytes(outside / "victim.sem", SegmentFileBytes(40, 40, 40));
  WriteBytes(plan / "inside.sem", SegmentFileBytes(40, 40, 40));

  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;  // puts the entry at the path
    const char* reason;                          // what a refusal says; null for a regular file
  };
  // The dangling link points at a name that does not exist outside, so a write that followed it
  // would create made.sem and change the outside contents. The loop is a link whose target is its
  // own name.
  const Case cases[] = {
      {"a regular file", [](const fs::path& at) { WriteBytes(at, SegmentFileBytes(40, 40, 40)); }, nullptr},
      {"a link to a file outside", [](const fs::path& at) { fs::create_symlink("../outside/victim.sem", at); },
       "a symbolic link"},
      {"a link to a file inside", [](const fs::path& at) { fs::create_symlink("inside.sem", at); },
       "a symbolic link"},
      {"a dangling link", [](const fs::path& at) { fs::create_symlink("../outside/made.sem", at); },
       "a symbolic link"},
      {"a link in a loop", [](const fs::path& at) { fs::create_symlink(at.filename(), at); }, "a symbolic link"},
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "a FIFO"},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }, "a folder"},
  };
  // The name the plan asks for, and the name in the folder (the lookup ignores letter case).
  const std::pair<const char*, const char*> names[] = {{"A100100.sem", "A100100.sem"}, {"A100100.sem", "a100100.SEM"}};
  for (const auto& c : cases) {
    for (const auto& name : names) {
      const char* const asked = name.first;
      const char* const stored = name.second;
      const std::string row = std::string(c.what) + " named " + stored;
      const fs::path at = plan / stored;
      // The entry has to exist before the folder is listed, and its type and the outside contents
      // are recorded before any read or write.
      c.make(at);
      const mode_t type = TypeOf(at);
      const std::string outsideBefore = Contents(outside);
      SegmentFolder folder;
      ASSERT_TRUE(SegmentFolder::List(plan, folder)) << row;
      EXPECT_EQ(folder.PathOf(asked), at) << row;

      auto block = std::make_unique<SegmentBlock>();
      // Shows whether a refused read empties the block. The guarded run below ignores results,
      // since it only has to return. Its write puts back the cells just read, so a regular file
      // still holds them for the checked read.
      block->At(1, 1).Light = 5;
      // A regression that opened the FIFO would wait for its other end: it must fail, not hang.
      // (A regular file gets its own cells back.)
      ASSERT_TRUE(ReturnsWithin(HangLimit, [&] {
        (void)folder.Read(asked, *block);
        (void)folder.Write(asked, *block);
      })) << row;

      const FileEntry entry = folder.Look(asked);
      const Result read = folder.Read(asked, *block);
      // Writing an empty block, after the read, makes a successful write visible: the file changes
      // from distinct cells to empty ones.
      const Result written = folder.Write(asked, SegmentBlock{});
      if (c.reason == nullptr) {
        EXPECT_EQ(entry.What, FileEntry::Kind::RegularFile) << row;
        EXPECT_TRUE(read) << row << ": " << read.Reason();
        EXPECT_TRUE(SameCell(block->At(2, 3), DistinctCell(2, 3))) << row;
        EXPECT_TRUE(written) << row << ": " << written.Reason();
        EXPECT_EQ(ReadBytes(at), SegmentBytes(SegmentBlock{})) << row;
      } else {
        EXPECT_EQ(entry.What, FileEntry::Kind::Other) << row;
        EXPECT_NE(entry.Reason.find(c.reason), std::string::npos) << row << ": " << entry.Reason;
        EXPECT_FALSE(read) << row;
        EXPECT_NE(read.Reason().find(c.reason), std::string::npos) << row << ": " << read.Reason();
        EXPECT_TRUE(IsEmpty(block->At(1, 1))) << row;
        EXPECT_FALSE(written) << row;
        EXPECT_NE(written.Reason().find(c.reason), std::string::npos) << row << ": " << written.Reason();
        // A write that replaced the entry by renaming a new file over it would turn the link or
        // FIFO into a regular file.
        EXPECT_EQ(TypeOf(at), type) << row << ": still what it was";
      }
      EXPECT_EQ(Contents(outside), outsideBefore) << row << ": nothing outside the folder is touched";
      // Both spellings at once would mean that the write went to the requested name and not to the
      // entry found for it.
      EXPECT_FALSE(TypeOf(plan / "A100100.sem") != 0 && TypeOf(plan / "a100100.SEM") != 0) << row << ": no second file";
      // Clears the way for the next name. For a link this removes the link and leaves its target.
      fs::remove_all(at);
    }
  }
}

TEST(SegmentFolder, AbsentSegmentsAreMadeUnderTheirExactName) {
  TempDir dir;
  SegmentFolder folder;
  ASSERT_TRUE(SegmentFolder::List(dir.Path(), folder));
  // Absent is kept apart from Other: a new file may be created here, whereas an entry of another
  // type blocks the write.
  EXPECT_EQ(folder.Look("A100100.sem").What, FileEntry::Kind::Absent);
  auto block = std::make_unique<SegmentBlock>();
  const Result read = folder.Read("A100100.sem", *block);
  EXPECT_FALSE(read);
  EXPECT_EQ(read.Reason(), "no such file");

  block->At(0, 0) = DistinctCell(0, 0);
  // The folder is not listed again after this, so the lookups below depend on Write adding the new
  // name to the listing.
  ASSERT_TRUE(folder.Write("A100100.sem", *block));
  EXPECT_EQ(folder.Look("a100100.sem").What, FileEntry::Kind::RegularFile) << "the listing knows what it wrote";
  EXPECT_EQ(folder.PathOf("a100100.sem"), dir / "A100100.sem");
  EXPECT_EQ(ReadBytes(dir / "A100100.sem"), SegmentBytes(*block));
}

TEST(SegmentFolder, AnExactNameComesFirstThenTheSameLookAlikeWhateverTheListingOrder) {
  TempDir dir;
  for (const char* name : {"a100100.sem", "A100100.SEM", "A100101.sem", "a100101.SEM", "b100100.Sem", "B100100.sEm"})
    WriteBytes(dir / name, name);
  SegmentFolder folder;
  ASSERT_TRUE(SegmentFolder::List(dir.Path(), folder));
  // Without an exact match, the smallest name in byte order wins. Capitals sort before small
  // letters, so "A100100.SEM" comes before "a100100.sem". An exact match wins even when it is the
  // larger name, as "a100101.SEM" does.
  const std::pair<const char*, const char*> cases[] = {
      {"A100101.sem", "A100101.sem"},  // exact
      {"a100101.SEM", "a100101.SEM"},  // exact
      {"A100100.sem", "A100100.SEM"},  // the least of the look-alikes
      {"B100100.sem", "B100100.sEm"},
      {"C100100.sem", "C100100.sem"},  // none: where a new file goes
  };
  for (const auto& [asked, found] : cases) EXPECT_EQ(folder.PathOf(asked), dir / found) << asked;
}

TEST(SegmentFolder, AFolderThatCannotBeListedIsAFailure) {
  TempDir dir;
  WriteBytes(dir / "file", "x");
  // The two failures differ: nothing exists at the first path, and the second is a file. Neither
  // may pass for an empty folder, where every segment would merely be absent.
  for (const fs::path& folder : {dir / "missing", dir / "file"}) {
    SegmentFolder listed;
    const Result result = SegmentFolder::List(folder, listed);
    EXPECT_FALSE(result) << folder;
    EXPECT_FALSE(result.Reason().empty()) << folder;
  }
}

}  // namespace
}  // namespace tarnwick
