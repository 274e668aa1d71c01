/*
 * Checks the text format of object set files in both directions. Reading runs from text through
 * ObjectSetReader, which takes it in pieces and hands sets and entries to a visitor; writing runs
 * from an ObjectSetList through ObjectSetWriter to a sink. ParseObjectSets is first checked
 * against written-out results and then serves as the yardstick for LoadObjectSets, as
 * FormatObjectSets does for SaveObjectSets. The file tests work in a temporary folder and also
 * check that a failed load or save leaves the list and its Modified flag as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/objects/object_set.h"
#include "core/objects/object_set_file.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// A line this long reads as an all-zero entry.
constexpr std::size_t UnsplitLineLengthForTests = 20479;

// An entry in the file's order of values, Alpha as t or f.
std::string EntryText(const ObjectSetEntry& e) {
  // Alpha shows as t for any value but 0, so entries that differ just in a non-zero Alpha look
  // alike in this text.
  return std::to_string(e.Dx) + " " + std::to_string(e.Dy) + " " + std::to_string(e.TileIndex) + " " +
         std::to_string(e.ObjectRef) + " " + std::to_string(e.Marks) + " " + std::to_string(e.Frames) + " " +
         std::to_string(e.Ticks) + " " + (e.Alpha ? "t" : "f") + " " + std::to_string(e.LightValue) + " " +
         std::to_string(e.DoorValue) + " " + std::to_string(e.DoorOffsetValue);
}

// Sets as "[entry; entry][...]".
std::string Summary(const std::vector<ObjectSet>& sets) {
  std::string text;
  for (const ObjectSet& set : sets) {
    text += "[";
    for (std::size_t i = 0; i < set.Entries.size(); ++i) text += (i ? "; " : "") + EntryText(set.Entries[i]);
    text += "]";
  }
  return text;
}

struct ReadCase {
  const char* name;
  std::string text;
  std::string sets;
};

class CollectingVisitor : public ObjectSetVisitor {
 public:
  // BeginSet has to come before the first AddEntry, since sets.back() needs a set to add to.
  void BeginSet() override { sets.emplace_back(); }
  void AddEntry(const ObjectSetEntry& entry) override { sets.back().Entries.push_back(entry); }
  std::vector<ObjectSet> sets;
};

// The text fed to the reader in pieces of `pieceSize` bytes, as a file is read.
std::vector<ObjectSet> ReadInPieces(std::string_view text, std::size_t pieceSize) {
  CollectingVisitor visitor;
  ObjectSetReader reader(visitor);
  // A piece can end inside a line, so the reader must keep the start of that line until the next
  // Feed. Finish delivers a last line without a line end; without it the 3 3 that closes one of
  // the cases would be lost. pieceSize must not be 0, or the loop would not end.
  for (std::size_t at = 0; at < text.size(); at += pieceSize) reader.Feed(text.substr(at, pieceSize));
  reader.Finish();
  return visitor.sets;
}

TEST(ObjectSetReader, ReadsEveryKindOfLine) {
  // What a line without a readable value gives: text that is no number counts as 0, and the entry
  // is still added.
  const std::string zeros = "0 0 0 0 0 0 0 f 0 0 0";
  // Before a NEW line numbers count in steps of 10000 and are converted to steps of 65535: 10005 =
  // 10000 + 5 becomes 65535 + 5 = 65540, and the first two columns are converted as well, 20000 to
  // 131070. A header makes a set when an entry or another header follows, so a last one alone
  // disappears. The length cases count characters: 7 and 8 with their blanks are 4, so 20474 nines
  // make 20478, still split, and one more gives an all-zero entry.
  const ReadCase cases[] = {
      {"current numbering", "NEW\r\n[0]\r\n1 -2 -1 65540 0 0 0 f 0 0 0 \r\n", "[1 -2 -1 65540 0 0 0 f 0 0 0]"},
      {"old numbering converts objects", "[0]\r\n0 0 -1 10005 0 0 0 f 0 0 0 \r\n", "[0 0 -1 65540 0 0 0 f 0 0 0]"},
      {"the same after NEW stays", "NEW\r\n[0]\r\n0 0 -1 10005 0 0 0 f 0 0 0 \r\n", "[0 0 -1 10005 0 0 0 f 0 0 0]"},
      {"NEW counts from where it stands", "[0]\n0 0 -1 10005\nNEW\n0 0 -1 10005\n",
       "[0 0 -1 65540 0 0 0 f 0 0 0; 0 0 -1 10005 0 0 0 f 0 0 0]"},
      {"old numbering converts every number", "[0]\n-10001 20000 12 -1\n",
       "[-65536 131070 12 -1 0 0 0 f 0 0 0]"},
      {"old hexadecimal is no number", "[0]\n$10 0x10\n", "[" + zeros + "]"},
      {"new hexadecimal is", "NEW\n[0]\n+$10 0x10 $10\n", "[16 16 0 0 0 0 0 f 0 0 0]"},
      {"old beyond 64 bits is no number", "[0]\n99999999999999999999 +7\n", "[0 7 0 0 0 0 0 f 0 0 0]"},
      {"old keeps the low 32 bits first", "[0]\n4294977296\n", "[65535 0 0 0 0 0 0 f 0 0 0]"},
      {"alpha t and T", "NEW\n[0]\n0 0 0 0 0 0 0 t\n0 0 0 0 0 0 0 T\n",
       "[0 0 0 0 0 0 0 t 0 0 0; 0 0 0 0 0 0 0 t 0 0 0]"},
      {"alpha f, a word or nothing", "NEW\n[0]\n0 0 0 0 0 0 0 f\n0 0 0 0 0 0 0 true\n0 0 0 0 0 0 0\n",
       "[" + zeros + "; " + zeros + "; " + zeros + "]"},
      {"short line", "NEW\n[0]\n3 4\n", "[3 4 0 0 0 0 0 f 0 0 0]"},
      {"long line", "NEW\n[0]\n1 2 3 4 1 5 6 t 7 8 9 10 11 12\n", "[1 2 3 4 1 5 6 t 7 8 9]"},
      {"byte columns keep 8 bits", "NEW\n[0]\n0 0 0 0 300 -1 256 f 511 -128 65537\n",
       "[0 0 0 0 44 255 0 f 255 128 1]"},
      {"lines before the first header", "NEW\n1 1 1 1\n[0]\n2 2\n", "[2 2 0 0 0 0 0 f 0 0 0]"},
      {"a header as the last line", "NEW\n[0]\n2 2\n[1]\n", "[2 2 0 0 0 0 0 f 0 0 0]"},
      {"two headers keep an empty set", "NEW\n[0]\n[1]\n2 2\n", "[][2 2 0 0 0 0 0 f 0 0 0]"},
      {"NEW and a header only", "NEW\r\n[0]\r\n", ""},
      {"a header is any line starting with [", "NEW\n[x\n1 1\n[\n2 2\n",
       "[1 1 0 0 0 0 0 f 0 0 0][2 2 0 0 0 0 0 f 0 0 0]"},
      {"line ends CR alone and LF alone", "NEW\r[0]\r1 1\n2 2\r\n\r\n3 3",
       "[1 1 0 0 0 0 0 f 0 0 0; 2 2 0 0 0 0 0 f 0 0 0; 3 3 0 0 0 0 0 f 0 0 0]"},
      {"blanks and control characters trimmed", "\t NEW \x01\n [0]\n\t 5 6 \t\x1f\n",
       "[5 6 0 0 0 0 0 f 0 0 0]"},
      {"a tab is no divider", "NEW\n[0]\n5\t6 7\n", "[0 7 0 0 0 0 0 f 0 0 0]"},
      {"runs of spaces", "NEW\n[0]\n5   6    7\n", "[5 6 7 0 0 0 0 f 0 0 0]"},
      {"lower-case new is an entry", "[0]\nnew\n", "[" + zeros + "]"},
      {"empty text", "", ""},
      {"the longest line that is split",
       "NEW\n[0]\n7 8 " + std::string(20478 - 4, '9') + "\n", "[7 8 0 0 0 0 0 f 0 0 0]"},
      {"a line too long to split", "NEW\n[0]\n7 8 " + std::string(20479 - 4, '9') + "\n", "[" + zeros + "]"},
      {"blanks inside a line count to its length", "NEW\n[0]\n1" + std::string(20476, ' ') + "2\n",
       "[1 2 0 0 0 0 0 f 0 0 0]"},
      {"blanks inside a long line", "NEW\n[0]\n1" + std::string(20477, ' ') + "2\n", "[" + zeros + "]"},
      {"blanks around a line do not", "NEW\n[0]\n" + std::string(30000, '\t') + "7 8" + std::string(30000, ' ') + "\n",
       "[7 8 0 0 0 0 0 f 0 0 0]"},
      {"a long line starting NEW is no marker", "[0]\nNEW" + std::string(20476, ' ') + "x\n10005\n",
       "[" + zeros + "; 65540 0 0 0 0 0 0 f 0 0 0]"},
      {"a long header", "NEW\n[" + std::string(30000, '7') + "\n1 1\n", "[1 1 0 0 0 0 0 f 0 0 0]"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(Summary(ParseObjectSets(c.text)), c.sets) << c.name;
    // A file is read in pieces that may end anywhere: inside a number, between CR and LF.
    for (const std::size_t pieceSize : {1, 2, 3, 7})
      EXPECT_EQ(Summary(ReadInPieces(c.text, pieceSize)), c.sets) << c.name << ", pieces of " << pieceSize;
  }
}

// The problems of a text fed in pieces of `pieceSize` bytes.
SetFileProblems ProblemsOf(std::string_view text, std::size_t pieceSize) {
  CollectingVisitor visitor;
  ObjectSetReader reader(visitor);
  for (std::size_t at = 0; at < text.size(); at += pieceSize) reader.Feed(text.substr(at, pieceSize));
  // An unfinished last line is judged in Finish, so Problems has to be asked after it.
  reader.Finish();
  return reader.Problems();
}

// Lines the reader had to make something of are named, so that a damaged file is not saved back
// unnoticed; a file as the writer writes it has none.
TEST(ObjectSetReader, NamesTheLinesItCouldNotTakeAsWritten) {
  const std::string good = "1 -2 -1 65540 0 1 2 t 3 4 5 ";
  const struct {
    const char* name;
    std::string text;
    std::vector<std::size_t> lines;
    std::size_t count;
    std::size_t endsInside;
  } cases[] = {
      {"as written", "NEW\r\n[0]\r\n" + good + "\r\n" + good + "\r\n[1]\r\n", {}, 0, 0},
      {"old numbering as written", "[0]\n0 0 -1 10005 0 0 0 f 0 0 0\n", {}, 0, 0},
      {"values missing", "NEW\r\n[0]\r\n3 4\r\n" + good + "\r\n", {3}, 1, 0},
      {"a value left over", "NEW\n[0]\n" + good + " 9\n", {3}, 1, 0},
      {"a number of ten thousand digits", "NEW\n[0]\n" + std::string(10000, '7') + "\n", {3}, 1, 0},
      {"a line too long to split", "NEW\n[0]\n" + std::string(30000, '7') + "\n", {3}, 1, 0},
      {"a byte out of range", "NEW\n[0]\n0 0 0 0 300 0 0 f 0 0 0\n", {3}, 1, 0},
      {"a wide value beyond 32 bits", "NEW\n[0]\n4294967296 0 0 0 0 0 0 f 0 0 0\n", {3}, 1, 0},
      {"alpha neither t nor f", "NEW\n[0]\n0 0 0 0 0 0 0 true 0 0 0\n", {3}, 1, 0},
      {"text before the first header", "NEW\nnotes\n[0]\n" + good + "\n", {2}, 1, 0},
      {"cut inside a line", "NEW\r\n[0]\r\n" + good + "\r\n1 -2 -1 65", {4}, 1, 4},
      {"cut after a whole line", "NEW\r\n[0]\r\n" + good + "\r\n" + good, {}, 0, 4},
      {"lines counted by any line end", "NEW\r[0]\n\n3 4\r\n5 6", {4, 5}, 2, 5},
  };
  for (const auto& c : cases) {
    for (const std::size_t pieceSize : {c.text.size() + 1, std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
      const SetFileProblems problems = ProblemsOf(c.text, pieceSize);
      EXPECT_EQ(problems.Lines, c.lines) << c.name << ", pieces of " << pieceSize;
      EXPECT_EQ(problems.Count, c.count) << c.name << ", pieces of " << pieceSize;
      EXPECT_EQ(problems.EndsInsideLine, c.endsInside) << c.name << ", pieces of " << pieceSize;
    }
  }
  // Many damaged lines: the first few are named, all are counted.
  std::string many = "NEW\n[0]\n";
  for (int i = 0; i < 100; ++i) many += "1 2\n";
  const SetFileProblems problems = ProblemsOf(many, many.size());
  EXPECT_EQ(problems.Count, 100u);
  ASSERT_EQ(problems.Lines.size(), SetFileProblems::MaxNamedLines);
  EXPECT_EQ(problems.Lines.front(), 3u);
}

TEST(ObjectSetReader, ParseSetNumberInBothNumberings) {
  // -7 is the fallback and no other expected result, so it marks text that was refused. Old
  // numbers are read as 64 bits, cut to their low 32 bits, then split by 10000 with both parts
  // keeping the sign: -10005 gives -1 x 65535 - 5 = -65540. 9999 holds no full 10000 and stays.
  const struct {
    const char* text;
    bool newFormat;
    std::int32_t expected;
  } cases[] = {
      {"-1", false, -1},           {"12", false, 12},          {"10005", false, 65540},
      {"-10005", false, -65540},   {"9999", false, 9999},      {"", false, -7},
      {" 1", false, -7},           {"+", false, -7},           {"1a", false, -7},
      {"$1F", false, -7},          {"0x1F", true, 31},         {"10005", true, 10005},
      {"", true, -7},              {"abc", true, -7},
      // v = 2147483647: 7483647 + 214748 x 65535 keeps its low 32 bits.
      {"2147483647", false, static_cast<std::int32_t>(std::uint32_t(3647) + std::uint32_t(214748) * 65535u)},
      {"-2147483648", false, static_cast<std::int32_t>(std::uint32_t(-3648) + std::uint32_t(-214748) * 65535u)},
      {"9223372036854775807", false, -1},  // low 32 bits of 2^63 - 1 are -1
      {"9223372036854775808", false, -7},  // beyond 64 bits
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseSetNumber(c.text, -7, c.newFormat), c.expected) << '"' << c.text << "\" new " << c.newFormat;
}

ObjectSet SetOf(std::vector<ObjectSetEntry> entries) { return ObjectSet{std::move(entries)}; }

TEST(ObjectSetWriter, WritesNewThenEverySetWithItsSlotNumber) {
  ObjectSetList list;
  ObjectSetEntry door{1, -2, -1, 65535 + 5};
  door.Marks = 3;
  door.Frames = 4;
  door.Ticks = 2;
  door.Alpha = 1;
  door.LightValue = 255;
  door.DoorValue = 133;
  door.DoorOffsetValue = 2;
  // Replacing the row just past the end adds it, which is how these tests fill a list that starts
  // empty.
  list.ReplaceObjectSet(0, SetOf({ObjectSetEntry{1, -2, -1, 65535 + 5}, door}));
  // An empty slot and a set without entries differ: slot 1 writes nothing, so the headers go from
  // [0] to [2], while set 3 writes its header alone.
  list.InsertEmptySlot(1);
  list.ReplaceObjectSet(2, SetOf({ObjectSetEntry{0, 0, 100, -1}}));
  list.ReplaceObjectSet(3, ObjectSet{});
  EXPECT_EQ(FormatObjectSets(list),
            "NEW\r\n"
            "[0]\r\n"
            "1 -2 -1 65540 0 0 0 f 0 0 0 \r\n"
            "1 -2 -1 65540 3 4 2 t 255 133 2 \r\n"
            "[2]\r\n"
            "0 0 100 -1 0 0 0 f 0 0 0 \r\n"
            "[3]\r\n");
}

TEST(ObjectSetWriter, WhatIsWrittenReadsBackSetForSet) {
  ObjectSetList list;
  ObjectSetEntry full{-2147483647 - 1, 2147483647, 2147483647, -1};
  full.Marks = 255;
  full.Frames = 128;
  full.Ticks = 1;
  full.Alpha = 1;
  full.LightValue = 4;
  full.DoorValue = 255;
  full.DoorOffsetValue = 255;
  list.ReplaceObjectSet(0, SetOf({full, ObjectSetEntry{3, 4, -1, 17 * 65535 + 65534}}));
  list.InsertEmptySlot(1);
  list.ReplaceObjectSet(2, ObjectSet{});
  // The last set needs an entry, because the reader drops a header with nothing after it.
  list.ReplaceObjectSet(3, SetOf({ObjectSetEntry{0, 0, 0, 0}}));

  const std::vector<ObjectSet> read = ParseObjectSets(FormatObjectSets(list));
  // The empty slot is gone; the set without entries keeps its place between two others.
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0], *list.GetObjectSet(0));
  EXPECT_EQ(read[1], ObjectSet{});
  EXPECT_EQ(read[2], *list.GetObjectSet(3));
}

class ObjectSetFileTest : public ::testing::Test {
 protected:
  // A list with an empty slot and one set, marked as changed.
  ObjectSetList EditedList() {
    // Inserting at 0 pushes the set to row 1, so the list has 2 rows and the set stands in the
    // second. The failure tests look for that state afterwards.
    ObjectSetList list;
    list.ReplaceObjectSet(0, SetOf({ObjectSetEntry{9, 9, -1, 1}}));
    list.InsertEmptySlot(0);
    return list;
  }

  TempDir dir;
};

TEST_F(ObjectSetFileTest, SaveThenLoadGivesTheSetsWithoutEmptySlots) {
  ObjectSetList list = EditedList();
  const auto file = dir / "town.set";
  ASSERT_TRUE(SaveObjectSets(list, file));
  EXPECT_FALSE(list.Modified());
  // The header holds the slot number 1, but loading numbers the sets by their place in the file,
  // so this one comes back in row 0.
  EXPECT_EQ(ReadBytes(file), "NEW\r\n[1]\r\n9 9 -1 1 0 0 0 f 0 0 0 \r\n");

  ObjectSetList loaded = EditedList();
  // The list now has changes, an empty slot and a set on the clipboard: loading must replace the
  // rows and clear the flag, but leave the clipboard.
  loaded.CopyObjectSet(1);
  ASSERT_TRUE(LoadObjectSets(loaded, file));
  EXPECT_EQ(loaded.Count(), 1);
  EXPECT_EQ(*loaded.GetObjectSet(0), *list.GetObjectSet(1));
  EXPECT_FALSE(loaded.Modified());
  EXPECT_EQ(loaded.SetClipboard().size(), 1u) << "loading keeps the clipboard";
}

TEST_F(ObjectSetFileTest, LoadReadsAFileLargerThanOnePiece) {
  // Sets of all sizes, some empty, in every line ending, well past one piece of reading.
  std::string text = "NEW\r\n";
  // Set n gets n % 20 entries, so 50 of the 1000 are empty. Line ends switch between CR, LF and CR
  // LF, so a piece may also end between the two characters of one line end.
  for (int set = 0; set < 1000; ++set) {
    text += "[" + std::to_string(set) + "]" + (set % 3 == 0 ? "\r" : "\r\n");
    for (int e = 0; e < set % 20; ++e)
      text += std::to_string(set) + " " + std::to_string(e) + " -1 7 " + (e % 2 ? "\n" : "\r\n");
  }
  text += "[1000]\r\n";  // empty at the end: dropped
  WriteBytes(dir / "large.set", text);
  ASSERT_GT(text.size(), 100000u);

  ObjectSetList list;
  ASSERT_TRUE(LoadObjectSets(list, dir / "large.set"));
  const std::vector<ObjectSet> expected = ParseObjectSets(text);
  ASSERT_EQ(expected.size(), 1000u);
  ASSERT_EQ(list.Count(), 1000);
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(*list.GetObjectSet(i), expected[static_cast<std::size_t>(i)]) << i;
}

// Sets are kept packed, each field as few bytes as its value needs; what a list hands out must
// be what the reader read, field for field.
TEST_F(ObjectSetFileTest, TheLoadedListHoldsEveryFieldTheReaderRead) {
  // Each of the eleven values alone, so that no field is packed in another's place.
  std::string eachField = "NEW\r\n[0]\r\n";
  // Each line has 200 in one column and 0 in the others, or t in the Alpha column, where a 0 reads
  // as f. 200 needs all 8 bits of a byte field, so a lost high bit would show.
  for (int field = 0; field < 11; ++field) {
    for (int value = 0; value < 11; ++value) eachField += value == field ? (field == 7 ? "t " : "200 ") : "0 ";
    eachField += "\r\n";
  }
  std::string manySets = "NEW\n";  // across several of the kept offsets, with empty sets among them
  for (int set = 0; set < 300; ++set) {
    manySets += "[" + std::to_string(set) + "]\n";
    for (int e = 0; e < set % 3; ++e) manySets += std::to_string(set) + " " + std::to_string(-e) + " -1 65540\n";
  }
  // The expected sets stay blank in these cases: the result comes from ParseObjectSets on the same
  // text, so a case states input alone.
  const ReadCase cases[] = {
      {"extremes", "NEW\r\n[0]\r\n-2147483648 2147483647 -1 1 255 254 1 T 128 127 64 \r\n0 0 0 0 0 0 0 f 0 0 0 \r\n", ""},
      {"hex and signs after NEW", "NEW\n[0]\n-$7FFFFFFF +$10 0x40 -64 -1 -1 -1 t -1 -1 -1\n", ""},
      {"old numbering", "[0]\r10005 -10005 99999999 170005 300 -1\r", ""},
      {"each field alone", eachField, ""},
      {"empty sets between and a last one dropped", "[0]\n[1]\n[2]\n1\n[3]\n[4]\n", ""},
      {"headers only", "[\n[\n[\n[\n", ""},
      {"last set without a line end", "NEW\r\n[0]\r\n1 2 3 4\r\n[1]\r\n5 6 7 8 1 2 3 t 4 5 6", ""},
      {"an overlong line", "[0]\n" + std::string(UnsplitLineLengthForTests, '7') + "\n1\n", ""},
      {"many sets", manySets, ""},
  };
  for (const ReadCase& c : cases) {
    WriteBytes(dir / "case.set", c.text);
    // Starting from a filled list shows that the old rows go: one left over would change Count.
    ObjectSetList list = EditedList();
    ASSERT_TRUE(LoadObjectSets(list, dir / "case.set")) << c.name;
    const std::vector<ObjectSet> expected = ParseObjectSets(c.text);
    ASSERT_EQ(list.Count(), static_cast<int>(expected.size())) << c.name;
    for (int row = 0; row < list.Count(); ++row) {
      const ObjectSet* set = list.GetObjectSet(row);
      ASSERT_NE(set, nullptr) << c.name << " row " << row;
      EXPECT_EQ(Summary({*set}), Summary({expected[static_cast<std::size_t>(row)]})) << c.name << " row " << row;
    }
  }
}

TEST_F(ObjectSetFileTest, ASetOfTheMostEntriesLoadsAndOneMoreIsRefused) {
  std::string text = "NEW\n[0]\n1 2\n[1]\n";
  text.reserve(text.size() + 2 * (MaxSetEntries + 1));
  // x is no number, so each two-byte line gives an all-zero entry, a short way to reach the limit.
  // The reserve above counts those two bytes per entry, with room for one line more.
  for (std::size_t e = 0; e < MaxSetEntries; ++e) text += "x\n";
  WriteBytes(dir / "most.set", text);
  // The added 3 has no line end, so it becomes an entry when reading finishes; the limit has to
  // hold there too.
  WriteBytes(dir / "more.set", text + "3");

  ObjectSetList list;
  ASSERT_TRUE(LoadObjectSets(list, dir / "most.set"));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetObjectSet(0)->Entries, (std::vector<ObjectSetEntry>{ObjectSetEntry{1, 2}}));
  EXPECT_EQ(list.GetObjectSet(1)->Entries.size(), MaxSetEntries);
  EXPECT_EQ(list.GetObjectSet(1)->Entries.back(), ObjectSetEntry{});

  ObjectSetList kept = EditedList();
  // The refused file begins with a good set, so the checks on kept also show that sets read before
  // the failure do not reach the list.
  const Result refused = LoadObjectSets(kept, dir / "more.set");
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.Reason(), "set 1 has more than 2000000 entries");
  EXPECT_EQ(kept.Count(), 2) << "the list stays as it was";
  EXPECT_TRUE(kept.Modified());
}

TEST_F(ObjectSetFileTest, AFileTheWriterMadeIsSavedBackByteForByte) {
  ObjectSetList made;
  ObjectSetEntry full{-2147483647 - 1, 2147483647, -1, 17 * 65535 + 65534, 255, 1, 1, 200, 255, 3, 3};
  made.ReplaceObjectSet(0, ObjectSet{{full, ObjectSetEntry{0, 0, -1, -1}, ObjectSetEntry{}}});
  made.ReplaceObjectSet(1, ObjectSet{});  // kept: a header follows it
  // The list has no empty slot, and its last set, 149, has 149 % 4 = 1 entry. An empty slot would
  // shift the later header numbers on loading, and a last set without entries would be dropped, so
  // the bytes could not match.
  for (int set = 2; set < 150; ++set) {
    ObjectSet entries;
    for (int e = 0; e < set % 4; ++e) entries.Entries.push_back(ObjectSetEntry{e, -set, set * 7, 65535 + e});
    made.ReplaceObjectSet(set, std::move(entries));
  }
  const std::string text = FormatObjectSets(made);
  WriteBytes(dir / "made.set", text);

  ObjectSetList list;
  ASSERT_TRUE(LoadObjectSets(list, dir / "made.set"));
  ASSERT_TRUE(SaveObjectSets(list, dir / "again.set"));
  EXPECT_EQ(ReadBytes(dir / "again.set"), text);
}

TEST_F(ObjectSetFileTest, SaveWritesLargeListsWhole) {
  ObjectSetList list;
  // 50 x 200 entries of at least 25 bytes each make over 250000 bytes; text lost or repeated
  // anywhere in the file would show in the comparison.
  for (int set = 0; set < 50; ++set) {
    ObjectSet entries;
    for (int e = 0; e < 200; ++e) entries.Entries.push_back(ObjectSetEntry{set, e, -1, set * e});
    list.ReplaceObjectSet(list.Count(), std::move(entries));
  }
  ASSERT_TRUE(SaveObjectSets(list, dir / "large.set"));
  const std::string saved = ReadBytes(dir / "large.set");
  ASSERT_GT(saved.size(), 200000u);
  EXPECT_EQ(saved, FormatObjectSets(list));
}

TEST(ObjectSetWriter, StopsAtTheFirstFailureOfItsSink) {
  int calls = 0;
  ObjectSetWriter writer([&calls](std::string_view) {
    // The second call alone fails. Were the sink called again it would report success, so the
    // final count of 2 shows that the writer stopped and kept the failure for Finish.
    return ++calls == 2 ? Result::Failure("disk full") : Result::Success();
  });
  writer.Header(0);
  // Ends as soon as Failed reports the error; the bound stops the loop if none comes.
  for (int i = 0; i < 20000 && !writer.Failed(); ++i) writer.Entry(ObjectSetEntry{i, i, i, i});
  // Entries given after the failure must not reach the sink or change the result.
  for (int i = 0; i < 20000; ++i) writer.Entry(ObjectSetEntry{i, i, i, i});
  const Result finished = writer.Finish();
  EXPECT_FALSE(finished);
  EXPECT_EQ(finished.Reason(), "disk full");
  EXPECT_EQ(calls, 2);
}

TEST_F(ObjectSetFileTest, LoadThatFailsLeavesTheListAsItWas) {
  std::filesystem::create_directory(dir / "folder.set");
  const struct {
    const char* name;
    std::filesystem::path path;
    const char* reason;
  } cases[] = {
      {"missing", dir / "none.set", "no such file"},
      {"a folder", dir / "folder.set", "not a regular file"},
  };
  for (const auto& c : cases) {
    ObjectSetList list = EditedList();
    const Result loaded = LoadObjectSets(list, c.path);
    EXPECT_FALSE(loaded) << c.name;
    EXPECT_EQ(loaded.Reason(), c.reason) << c.name;
    EXPECT_EQ(list.Count(), 2) << c.name;
    EXPECT_NE(list.GetObjectSet(1), nullptr) << c.name;
    EXPECT_TRUE(list.Modified()) << c.name;
  }
}

TEST_F(ObjectSetFileTest, SaveThatFailsKeepsTheOldFileAndTheFlag) {
  ObjectSetList list = EditedList();
  // Saving does not create the missing folder. The flag stays set, so the list still counts as
  // having unsaved changes.
  const Result saved = SaveObjectSets(list, dir / "no folder" / "town.set");
  EXPECT_FALSE(saved);
  EXPECT_FALSE(saved.Reason().empty());
  EXPECT_TRUE(list.Modified());

  // A target that cannot be replaced (a folder with something in it) stays as it was.
  std::filesystem::create_directories(dir / "busy.set" / "inside");
  EXPECT_FALSE(SaveObjectSets(list, dir / "busy.set"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "busy.set" / "inside"));
  EXPECT_TRUE(list.Modified());
}

TEST_F(ObjectSetFileTest, DefaultFileIsFoundWhateverItsCase) {
  // Where the file system tells case apart, opening quorv.set would miss this name, so the lookup
  // has to ignore case itself. The entry is short; its missing values read as 0.
  WriteBytes(dir / "QUORV.Set", "NEW\r\n[0]\r\n1 1 -1 5 \r\n");
  ObjectSetList list;
  ASSERT_TRUE(LoadDefaultObjectSets(list, dir.Path()));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetObjectSet(0)->Entries.at(0).ObjectRef, 5);
}

TEST_F(ObjectSetFileTest, NoDefaultFileIsNoFailure) {
  ObjectSetList list = EditedList();
  // A folder without the file counts as success, and the list keeps its rows.
  EXPECT_TRUE(LoadDefaultObjectSets(list, dir.Path()));
  EXPECT_EQ(list.Count(), 2);

  // Now the name exists but is a folder, so this counts as a failure to read and not as a missing
  // file.
  std::filesystem::create_directory(dir / "quorv.set");
  const Result unreadable = LoadDefaultObjectSets(list, dir.Path());
  EXPECT_FALSE(unreadable);
  EXPECT_EQ(list.Count(), 2);
}

}  // namespace
}  // namespace tarnwick
