/*
 * Checks a list of per-set flags kept in a text file, and the arithmetic that maps palette rows
 * and columns to image numbers. The flag tests write raw bytes into a temporary folder, load them,
 * size or toggle the list, save it, and compare both the list and the bytes on disk. Sizing comes
 * before toggling when nothing was loaded, because Toggle refuses an entry that the list does not
 * have. The palette tests are plain tables of inputs and results, where -1 means no image or tile.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tools/tile_attributes.h"
#include "core/tools/tile_palette_rules.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using Flags = std::vector<std::uint8_t>;

// Ends the last line with CR LF too, as the saved file does: {"1", "0"} becomes "1\r\n0\r\n".
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// Directory iteration has no defined order, so compare the result directly only where a single
// entry is expected, as the callers here do.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

TEST(TileAttributesTest, OnlyLinesThatAreExactlyOneFlagASet) {
  TempDir dir;
  WriteBytes(dir / "Tile.Atr", "1\r\n0\r\nyes\r\n1\r\n");
  TileAttributes attributes;
  ASSERT_TRUE(attributes.LoadAttributes(dir.Path()));
  // "yes" counts as 0 but still takes up an entry; dropping it would shift the flag of set 3 onto
  // set 2.
  EXPECT_EQ(attributes.Flags(), (Flags{1, 0, 0, 1}));
  EXPECT_TRUE(attributes.IsFlagged(0));
  EXPECT_FALSE(attributes.IsFlagged(2));
  EXPECT_TRUE(attributes.IsFlagged(3));
  EXPECT_FALSE(attributes.IsFlagged(4));
  EXPECT_FALSE(attributes.IsFlagged(-1));
}

TEST(TileAttributesTest, SizedForTwentySetsAnF1WritesEveryEntryBack) {
  TempDir dir;
  WriteBytes(dir / "Tile.Atr", "1\r\n0\r\nyes\r\n1\r\n");
  TileAttributes attributes;
  ASSERT_TRUE(attributes.LoadAttributes(dir.Path()));
  // Twenty sets make 21 entries: the four loaded ones keep their values and the added ones are 0.
  attributes.SetSetCount(20);
  ASSERT_TRUE(attributes.Toggle(2));
  ASSERT_TRUE(attributes.SaveAttributes(dir.Path()));

  std::vector<std::string> expected = {"1", "0", "1", "1"};
  expected.resize(21, "0");
  EXPECT_EQ(ReadBytes(dir / "Tile.Atr"), Lines(expected));
}

TEST(TileAttributesTest, MissingFileLeavesTheListAndTheFirstToggleCreatesIt) {
  TempDir dir;
  TileAttributes attributes;
  attributes.SetSetCount(2);
  ASSERT_TRUE(attributes.Toggle(1));
  EXPECT_FALSE(attributes.LoadAttributes(dir.Path()));
  // The failed load must leave the list alone, or the toggle made before it would be lost.
  EXPECT_EQ(attributes.Flags(), (Flags{0, 1, 0}));

  ASSERT_TRUE(attributes.SaveAttributes(dir.Path()));
  // Also shows that saving leaves no helper file behind in the folder.
  EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"Tile.Atr"});
  EXPECT_EQ(ReadBytes(dir / "Tile.Atr"), "0\r\n1\r\n0\r\n");
}

TEST(TileAttributesTest, AnyCasingOfTheNameIsTheSameFile) {
  for (const char* stored : {"tile.atr", "TILE.ATR", "Tile.atr", "Tile.Atr"}) {
    SCOPED_TRACE(stored);
    TempDir dir;
    WriteBytes(dir / stored, "0\r\n1\r\n");
    TileAttributes attributes;
    ASSERT_TRUE(attributes.LoadAttributes(dir.Path()));
    EXPECT_EQ(attributes.Flags(), (Flags{0, 1}));

    ASSERT_TRUE(attributes.Toggle(0));
    ASSERT_TRUE(attributes.SaveAttributes(dir.Path()));
    // The save has to reuse the stored spelling. Where file names are case-sensitive, writing
    // "Tile.Atr" beside "tile.atr" would leave two files.
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{stored});
    EXPECT_EQ(ReadBytes(dir / stored), "1\r\n1\r\n");
  }
}

TEST(TileAttributesTest, LineEndsAndOddLines) {
  const struct {
    const char* text;
    Flags flags;
  } cases[] = {
      {"", {}},
      {"1", {1}},
      {"1\n0\n1\n", {1, 0, 1}},
      {"1\r0\r1\r", {1, 0, 1}},
      {"1\r\n0\r\n1", {1, 0, 1}},
      {"1\r\n1\n1\r0", {1, 1, 1, 0}},
      {"1\r\n\r\n1\r\n", {1, 0, 1}},
      {"1\n\r1", {1, 0, 1}},
      {" 1\r\n1 \r\n11\r\n+1\r\n01\r\n", {0, 0, 0, 0, 0}},
      {"\xEF\xBB\xBF" "1\r\n0\r\n", {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(TileAttributes::ParseText(c.text), c.flags);
  }
}

TEST(TileAttributesTest, CrOnlyFileLoadsFromDisk) {
  TempDir dir;
  // Goes through the file rather than ParseText alone, so the lone CRs must survive the reading as
  // well; the last flag has no line end.
  WriteBytes(dir / "Tile.Atr", "0\r1\r1");
  TileAttributes attributes;
  ASSERT_TRUE(attributes.LoadAttributes(dir.Path()));
  EXPECT_EQ(attributes.Flags(), (Flags{0, 1, 1}));
}

// A list shorter than the set count grows to the count plus one, so 19 entries for 20 sets become
// 21. A list that already has as many entries as sets stays as it is: 20 remain 20, not 21.
TEST(TileAttributesTest, SizingGrowsOnlyAShortList) {
  const struct {
    std::size_t before;
    std::int32_t sets;
    std::size_t after;
  } cases[] = {
      {0, 20, 21}, {4, 20, 21}, {19, 20, 21}, {20, 20, 20}, {25, 20, 25}, {0, 0, 0}, {3, 0, 3}, {3, -5, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.before << " entries, " << c.sets << " sets");
    TileAttributes attributes;
    // Relies on the rule under test, so it cannot make a list of one entry: a count of 0 leaves an
    // empty list empty. A new row that starts from 1 would stop at the assertion below.
    attributes.SetSetCount(static_cast<std::int32_t>(c.before) - 1);  // makes `before` entries, all 0
    if (c.before == 0) {
      ASSERT_EQ(attributes.Count(), 0);
    }
    // Turns each entry to 1, so that the old entries can be told from the zeros that growing
    // appends.
    for (std::int32_t set = 0; set < attributes.Count(); ++set) attributes.Toggle(set);
    ASSERT_EQ(attributes.Count(), static_cast<std::int32_t>(c.before));

    attributes.SetSetCount(c.sets);
    EXPECT_EQ(attributes.Count(), static_cast<std::int32_t>(c.after));
    for (std::int32_t set = 0; set < attributes.Count(); ++set)
      EXPECT_EQ(attributes.IsFlagged(set), set < static_cast<std::int32_t>(c.before)) << set;
  }
}

TEST(TileAttributesTest, ToggleOutsideTheListChangesNothing) {
  TileAttributes attributes;
  attributes.SetSetCount(1);
  // One set gives two entries, 0 and 1, so 2 is the first index past the end. The extreme values
  // would catch a bounds check that overflows.
  for (const std::int32_t set : {-1, 2, INT_MAX, INT_MIN}) EXPECT_FALSE(attributes.Toggle(set)) << set;
  EXPECT_EQ(attributes.Flags(), (Flags{0, 0}));
  EXPECT_TRUE(attributes.Toggle(1));
  EXPECT_TRUE(attributes.Toggle(1));
  EXPECT_EQ(attributes.Flags(), (Flags{0, 0}));
}

TEST(TileAttributesTest, AFailedSaveSaysSoAndKeepsTheOldFile) {
  TempDir dir;
  TileAttributes attributes;
  attributes.SetSetCount(1);
  const Result saved = attributes.SaveAttributes(dir / "no such folder");
  EXPECT_FALSE(saved);
  EXPECT_FALSE(saved.Reason().empty());

  // A folder in the file's place cannot be replaced by a file.
  std::filesystem::create_directory(dir / "Tile.Atr");
  // With a file inside, the folder cannot be removed as an empty one could, and its content shows
  // that the failed save left it untouched.
  WriteBytes(dir / "Tile.Atr" / "keep", "x");
  EXPECT_FALSE(attributes.SaveAttributes(dir.Path()));
  EXPECT_EQ(ReadBytes(dir / "Tile.Atr" / "keep"), "x");
}

TEST(TileAttributesTest, AFolderNamedLikeTheFileIsNotRead) {
  TempDir dir;
  // The lower-case spelling would match as a name, so the load must also look at what kind of
  // entry it found.
  std::filesystem::create_directory(dir / "tile.atr");
  TileAttributes attributes;
  attributes.SetSetCount(0);
  EXPECT_FALSE(attributes.LoadAttributes(dir.Path()));
  EXPECT_EQ(attributes.Count(), 0);
}

// The file's name is the editor's own: a link in its place is never written through, and a file
// too large to be a list of flags is refused unread.
TEST(TileAttributesTest, ALinkInThePlaceOfTheFileIsNotWrittenThroughNorAHugeFileRead) {
  TempDir dir;
  WriteBytes(dir / "elsewhere.txt", "keep");
  std::filesystem::create_symlink(dir / "elsewhere.txt", dir / "Tile.Atr");
  TileAttributes attributes;
  attributes.SetSetCount(2);
  EXPECT_FALSE(attributes.SaveAttributes(dir.Path()));
  EXPECT_EQ(ReadBytes(dir / "elsewhere.txt"), "keep");
  // The link must still be a link: replacing it with a regular file would spare its target but is
  // not allowed either.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "Tile.Atr"));

  TempDir large;
  WriteBytes(large / "Tile.Atr", "1\r\n");
  // Growing the file keeps its valid first line, so a load that read it anyway would change the
  // list from {0, 0, 0}.
  std::filesystem::resize_file(large / "Tile.Atr", TileAttributes::MaxFileBytes + 1);
  EXPECT_FALSE(attributes.LoadAttributes(large.Path()));
  EXPECT_EQ(attributes.Flags(), (Flags{0, 0, 0})) << "the list stays as it was";
}

// A big set spans 50 images and a small one 60, and a partly filled set counts: 1001 big images
// make 21 sets. The INT_MAX rows rule out rounding up by adding 49 or 59 first in 32 bits, which
// would overflow.
TEST(TilePaletteRulesTest, SetCounts) {
  const struct {
    TileSetKind kind;
    std::int32_t images;
    std::int32_t sets;
  } cases[] = {
      {TileSetKind::Big, 1000, 20},      {TileSetKind::Big, 1001, 21},  {TileSetKind::Big, 1, 1},
      {TileSetKind::Big, 0, 0},          {TileSetKind::Big, -7, 0},     {TileSetKind::Big, INT_MAX, 42949673},
      {TileSetKind::Small, 600, 10},     {TileSetKind::Small, 601, 11}, {TileSetKind::Small, 59, 1},
      {TileSetKind::Small, INT_MAX, 35791395},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SetCountFor(c.kind, c.images), c.sets) << (c.kind == TileSetKind::Big ? "big " : "small ") << c.images;
}

// The image is the row times 50 or 60 plus an offset for the column: 22, 0, 21 for big sets and
// 33, 0, 17 for small ones. Small row 1, column 0 is 60 + 33 = 93. A result beyond the 32-bit
// range gives -1: row 35791394 starts at 2147483640, which fits, but adding 33 does not.
TEST(TilePaletteRulesTest, ImagesOfASetRow) {
  const struct {
    TileSetKind kind;
    std::int32_t row;
    std::int32_t column;
    std::int32_t image;
  } cases[] = {
      {TileSetKind::Big, 0, 0, 22},     {TileSetKind::Big, 0, 1, 0},       {TileSetKind::Big, 0, 2, 21},
      {TileSetKind::Big, 20, 0, 1022},  {TileSetKind::Big, 20, 1, 1000},   {TileSetKind::Big, 20, 2, 1021},
      {TileSetKind::Small, 1, 0, 93},   {TileSetKind::Small, 1, 1, 60},    {TileSetKind::Small, 1, 2, 77},
      {TileSetKind::Big, 0, 3, -1},     {TileSetKind::Big, 0, -1, -1},     {TileSetKind::Big, -1, 1, -1},
      {TileSetKind::Big, INT_MAX, 1, -1}, {TileSetKind::Small, 35791394, 1, 2147483640},
      {TileSetKind::Small, 35791394, 0, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SetPaletteImage(c.kind, c.row, c.column), c.image) << c.row << "," << c.column;
}

TEST(TilePaletteRulesTest, WhichSetRowsAreDrawn) {
  // The big-tile palette stops at its set count; the small-tile palette tests the row against
  // the library's image count, so its extra row still asks for (absent) images.
  EXPECT_EQ(SetPaletteCellImage(TileSetKind::Big, 19, 1, 20, 1000), 950);
  EXPECT_EQ(SetPaletteCellImage(TileSetKind::Big, 20, 1, 20, 1000), -1);
  EXPECT_EQ(SetPaletteCellImage(TileSetKind::Big, 0, 1, 0, 1000), -1);
  // Row 10 lies past the ten sets but is below 600, so the answer is 10 * 60 = 600, one past the
  // last image, 599. Callers must cope with a number the library does not hold.
  EXPECT_EQ(SetPaletteCellImage(TileSetKind::Small, 10, 1, 10, 600), 600);
  EXPECT_EQ(SetPaletteCellImage(TileSetKind::Small, 600, 1, 10, 600), -1);
  EXPECT_EQ(SetPaletteCellImage(TileSetKind::Small, -1, 1, 10, 600), -1);
}

TEST(TilePaletteRulesTest, TilesRowsAndSelectedTile) {
  const struct {
    std::int32_t images;
    std::int32_t rows;
  } rowCases[] = {{1000, 200}, {1001, 200}, {12, 2}, {5, 1}, {4, 1}, {0, 1}, {-3, 1}};
  // Five tiles fill a row and the count rounds down, with a minimum of one: 12 images give 2 rows,
  // and 4 or none still give 1.
  for (const auto& c : rowCases) EXPECT_EQ(TileGridRowCount(c.images), c.rows) << c.images;

  const struct {
    std::int32_t row;
    std::int32_t column;
    std::int32_t images;
    std::int32_t tile;
  } tileCases[] = {
      {1, 4, 12, 9},     {2, 1, 12, 11},      {2, 2, 12, -1},   {0, 0, 0, -1},       {199, 4, 1000, 999},
      {200, 0, 1001, 1000}, {-1, 0, 10, -1},  {0, 5, 10, -1},   {INT_MAX, 4, INT_MAX, -1},
  };
  // The tile is row * 5 + column, limited by the image count rather than by the row count. With
  // 1001 images the grid counts 200 rows, yet row 200, column 0 still yields tile 1000. With 12
  // images, row 2 ends after column 1, tile 11.
  for (const auto& c : tileCases) EXPECT_EQ(SelectedTile(c.row, c.column, c.images), c.tile) << c.row << "," << c.column;
}

}  // namespace
}  // namespace tarnwick
