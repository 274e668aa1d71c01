/*
 * Runs the plan commands of the tool and checks their exit codes, their messages and the files
 * they leave in temporary folders. The usual path is that "plan new" writes a plan, "plan split"
 * cuts a map into segment files of 40 x 40 cells beside that plan, and "plan join" or "plan info"
 * reads them back. Split and join need a plan file that already exists, so the order matters.
 * Cells are made from their position, so one that lands elsewhere shows as a mismatch. A segment's
 * name is the identifier, 100 plus the row and 100 plus the column: W102103 is row 2, column 3.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <vector>

#include "core/document/map_file.h"
#include "core/segments/plan_file.h"
#include "core/segments/segment_file.h"
#include "support/child_process.h"
#include "support/map_fixture.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::HangLimit;
using testing::ReadBytes;
using testing::ReturnsWithin;
using testing::RunTool;
using testing::TempDir;
using testing::WriteBytes;

// A cell whose fields differ from its neighbours' (library 7 would be written as 6).
MapCell DistinctCell(int x, int y) {
  // Two cells share a seed only when they lie 7 columns and 211 rows apart, or a multiple of that,
  // since 7 * 211 equals 211 * 7. The maps made here are under 211 rows high or one column wide,
  // so none holds the same seed twice. The largest seed of a 200 x 200 map is 43383, which still
  // fits the 16 bits of BackImage.
  const int seed = x * 211 + y * 7 + 1;
  MapCell cell{};
  cell.BackImage = static_cast<std::uint16_t>(seed);
  cell.ExtraImage = static_cast<std::uint16_t>(seed * 3);
  cell.MiddleImage = static_cast<std::uint16_t>(seed * 5);
  // The top bit is set in every cell and the seed fills the other 15, so seed 226 gives 0x80E2.
  cell.FrontImage = static_cast<std::uint16_t>(0x8000 | (seed & 0x7FFF));
  cell.DoorIndex = static_cast<std::uint8_t>(seed);
  cell.DoorOffset = static_cast<std::uint8_t>(seed >> 3);
  cell.AniFrame = static_cast<std::uint8_t>(seed >> 5);
  cell.AniTick = static_cast<std::uint8_t>(seed + 9);
  // The remainder keeps the library within 0..5, so writing does not change it; seed 226 gives 4.
  cell.ObjectLibrary = static_cast<std::uint8_t>(seed % 6);
  cell.Light = static_cast<std::uint8_t>(seed >> 2);
  // SameCell compares this byte too, so a cell read back matches only when its trailer is 10 as
  // well.
  cell.Trailer = 10;
  return cell;
}

// Compares raw bytes, so a difference in any field counts, the trailer included. Padding added to
// MapCell by a new member would be compared too.
bool SameCell(const MapCell& a, const MapCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Empty as a map file stores it: every field 0 but the trailer byte.
bool EmptyInMap(const MapCell& cell) {
  // Taking the trailer from the cell under test leaves that byte out of the comparison, while any
  // other byte that is set still fails. Cells parsed from a segment file are compared with
  // MapCell{} directly instead, trailer included.
  MapCell empty{};
  empty.Trailer = cell.Trailer;
  return SameCell(cell, empty);
}

// Gives each test its own folder, as gtest makes a new fixture object for every test, and the
// helpers that put maps into it and read them back.
class PlanCommandTest : public ::testing::Test {
 protected:
  TempDir dir;

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // Returns the full path, ready to be an argument of RunTool. A failed write is reported with
  // EXPECT because gtest's ASSERT macros only work in functions that return void.
  std::string WriteDistinctMap(const std::string& name, int width, int height) {
    MapValue map;
    {
      // The inner block ends the life of the setup before the map is written, so whatever its
      // destructor does has happened by then.
      testing::MapSetup setup(map);
      setup.Size(width, height).Word(0x3C5A);
      for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) setup(x, y) = DistinctCell(x, y);
    }
    EXPECT_TRUE(WriteMapFile(map, Path(name)));
    return Path(name);
  }

  // The pointer is never null: a failed read is reported and the map is returned as it stands, so
  // callers may use it without a check.
  std::unique_ptr<MapValue> ReadMap(const std::string& path) {
    auto map = std::make_unique<MapValue>();
    EXPECT_TRUE(ReadMapFile(*map, path, false)) << path;
    return map;
  }
};

// The plan of 5 x 5 segments covers exactly 5 * 40 = 200 cells each way, so no segment is cut,
// padded or absent and every cell must come back byte for byte.
TEST_F(PlanCommandTest, SplitThenJoinGivesTheSameCells) {
  const std::string map = WriteDistinctMap("whole.map", 200, 200);
  const std::string plan = Path("world.mp");
  ASSERT_EQ(RunTool({"plan", "new", plan, "--ident", "W", "--cols", "5", "--rows", "5"}).code, 0);

  const CliRun split = RunTool({"plan", "split", map, plan});
  ASSERT_EQ(split.code, 0) << split.err;
  // This is the last segment, row 4 and column 4, which holds cells 160..199 both ways.
  EXPECT_TRUE(std::filesystem::exists(dir / "W104104.sem"));
  EXPECT_EQ(ReadBytes(dir / "W102103.sem").size(), SegmentFileSize);

  const CliRun join = RunTool({"plan", "join", plan, "-o", Path("joined.map")});
  ASSERT_EQ(join.code, 0) << join.err;
  // Join names absent segments here even when it exits with 0, so the code alone would not show
  // that one was missed.
  EXPECT_TRUE(join.err.empty()) << join.err;

  const auto original = ReadMap(map);
  const auto joined = ReadMap(Path("joined.map"));
  ASSERT_EQ(joined->MapWidth(), 200);
  ASSERT_EQ(joined->MapHeight(), 200);
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 200; ++y)
      ASSERT_TRUE(SameCell(joined->MapGrid().At(x, y), original->MapGrid().At(x, y))) << x << "," << y;
}

// The map of 50 x 30 cells reaches into columns 0 and 1 of the plan and only into row 0. Split
// therefore has to fill up the segment at the map's edge, and join has to cope with segments that
// have no file.
TEST_F(PlanCommandTest, SegmentsPastTheMapAreEmptyAndAMissingOneIsNamed) {
  const std::string map = WriteDistinctMap("small.map", 50, 30);
  const std::string plan = Path("wide.mp");
  ASSERT_EQ(RunTool({"plan", "new", plan, "--ident", "A", "--cols", "3", "--rows", "2"}).code, 0);
  ASSERT_EQ(RunTool({"plan", "split", map, plan}).code, 0);

  auto block = std::make_unique<SegmentBlock>();
  ASSERT_TRUE(ParseSegmentBytes(ReadBytes(dir / "A100101.sem"), *block));
  // Segment column 1 starts at map column 40, so its cell 9, 29 is the map's last cell, 49, 29,
  // and its cell 10 would be map column 50.
  EXPECT_TRUE(SameCell(block->At(9, 29), DistinctCell(49, 29)));
  EXPECT_TRUE(SameCell(block->At(10, 0), MapCell{})) << "column 50 is outside the map";
  EXPECT_TRUE(SameCell(block->At(0, 30), MapCell{})) << "row 30 is outside the map";

  // This segment held map columns 0..39; without its file the join still succeeds and leaves that
  // area empty.
  std::filesystem::remove(dir / "A100100.sem");
  // Letter case does not matter.
  std::filesystem::rename(dir / "A100101.sem", dir / "a100101.SEM");
  const CliRun join = RunTool({"plan", "join", plan, "-o", Path("joined.map")});
  ASSERT_EQ(join.code, 0) << join.err;
  EXPECT_NE(join.err.find("A100100.sem"), std::string::npos) << join.err;
  // The search leaves out the identifier and the extension, so it would find the renamed file
  // reported under either spelling.
  EXPECT_EQ(join.err.find("100101"), std::string::npos) << join.err;

  const auto joined = ReadMap(Path("joined.map"));
  // The size comes from the plan, 3 * 40 by 2 * 40, and not from the 50 x 30 map that was split.
  EXPECT_EQ(joined->MapWidth(), 120);
  EXPECT_EQ(joined->MapHeight(), 80);
  EXPECT_TRUE(EmptyInMap(joined->MapGrid().At(39, 29))) << "the missing segment's area";
  EXPECT_TRUE(SameCell(joined->MapGrid().At(45, 29), DistinctCell(45, 29)));
  EXPECT_TRUE(EmptyInMap(joined->MapGrid().At(45, 30)));
}

// Thirty columns of 40 would make 1200 cells, so the width is cut to 999. No split has run, so
// every segment is missing, which shows in the messages how far join looks.
TEST_F(PlanCommandTest, JoinKeepsTo999Cells) {
  const std::string plan = Path("big.mp");
  ASSERT_EQ(RunTool({"plan", "new", plan, "--ident", "B", "--cols", "30", "--rows", "1"}).code, 0);
  const CliRun join = RunTool({"plan", "join", plan, "-o", Path("big.map")});
  ASSERT_EQ(join.code, 0) << join.err;
  const auto joined = ReadMap(Path("big.map"));
  EXPECT_EQ(joined->MapWidth(), 999);
  EXPECT_EQ(joined->MapHeight(), 40);
  // Segment 24 covers columns 960..999 and so still holds cells of the map; segment 25 would start
  // at column 1000.
  EXPECT_NE(join.err.find("B100124.sem"), std::string::npos);
  EXPECT_EQ(join.err.find("B100125.sem"), std::string::npos) << "beyond 999 cells";
}

TEST_F(PlanCommandTest, JoinNamesTheSegmentsThatReachBeyondAMap) {
  const std::string plan = Path("wide.mp");
  ASSERT_EQ(RunTool({"plan", "new", plan, "--ident", "W", "--cols", "26", "--rows", "1"}).code, 0);
  MapValue map;
  // Only the block's last column is lit, and the same block is saved under all three names. In
  // segment 24 that column falls on 24 * 40 + 39 = 999, the first one outside the map, so a join
  // that is off by one would bring the light into column 998.
  testing::MapSetup{map}.Size(40, 40)(39, 0).Light = 5;
  for (const char* name : {"W100124.sem", "W100125.sem", "W100100.sem"})
    ASSERT_TRUE(SaveSegmentFile(map, 0, 0, dir / name));
  const CliRun join = RunTool({"plan", "join", plan, "-o", Path("wide.map")});
  // Cells left out are a warning and not a failure, so the exit code stays 0.
  EXPECT_EQ(join.code, 0) << join.err;
  EXPECT_NE(join.err.find(Path("W100124.sem") + ": reaches beyond the 999 x 999 cells a map holds; its cells past them are left out"),
            std::string::npos)
      << join.err;
  EXPECT_NE(join.err.find(Path("W100125.sem") + ": lies beyond the 999 x 999 cells a map holds; left out"),
            std::string::npos)
      << join.err;
  EXPECT_EQ(join.err.find("W100100.sem"), std::string::npos) << "inside the map";
  EXPECT_EQ(ReadMap(Path("wide.map"))->MapGrid().At(24 * 40 + 38, 0).Light, 0) << "the segment's cell 39 is past 998";
}

// A plan of no segments, or of fewer than none, is no plan for any command.
TEST_F(PlanCommandTest, CountsBelowOneAreRefusedByEveryCommand) {
  WriteDistinctMap("small.map", 3, 3);
  for (const auto& [cols, rows, reason] : {std::tuple{0, 3, "a plan has 1 to 900 columns, not 0"},
                                            std::tuple{3, -2, "a plan has 1 to 900 rows, not -2"}}) {
    // The plan is built by hand, because "plan new" does not write such counts. Byte 0 is the
    // identifier's length, the identifier follows, and the counts stand at bytes 16 and 20.
    std::string bytes(24, '\0');
    bytes[0] = 1;
    bytes[1] = 'N';
    // Each count is stored lowest byte first. The cast to unsigned makes the shifts of a negative
    // count well defined, so -2 becomes FE FF FF FF.
    for (int i = 0; i < 4; ++i) {
      bytes[16 + i] = static_cast<char>((static_cast<std::uint32_t>(cols) >> (8 * i)) & 0xFF);
      bytes[20 + i] = static_cast<char>((static_cast<std::uint32_t>(rows) >> (8 * i)) & 0xFF);
    }
    WriteBytes(dir / "none.mp", bytes);
    const std::vector<std::vector<std::string>> commands = {{"plan", "info", Path("none.mp")},
                                                            {"plan", "split", Path("small.map"), Path("none.mp")},
                                                            {"plan", "join", Path("none.mp"), "-o", Path("none.map")}};
    for (const auto& args : commands) {
      const CliRun run = RunTool(args);
      EXPECT_EQ(run.code, 1) << args[1];
      EXPECT_EQ(run.err, "tarnwick-cli: " + Path("none.mp") + ": " + reason + "\n") << args[1];
    }
    // N100100.sem is the first name a split would write, so its absence shows that the counts were
    // checked before any output.
    EXPECT_FALSE(fs::exists(dir / "none.map"));
    EXPECT_FALSE(fs::exists(dir / "N100100.sem"));
  }
  // The same count given on the command line is a usage error, code 2, while one found in a file
  // gives code 1.
  EXPECT_EQ(RunTool({"plan", "new", Path("zero.mp"), "--ident", "Z", "--cols", "0", "--rows", "3"}).code, 2);
}

// The identifier is not ASCII, so the test also covers its way from the arguments into the plan,
// the file names and both forms of output.
TEST_F(PlanCommandTest, InfoListsTheSegmentsAndWhichFilesExist) {
  const std::string plan = Path("地图.mp");
  ASSERT_EQ(RunTool({"plan", "new", plan, "--ident", "地图", "--cols", "2", "--rows", "1"}).code, 0);
  // Only the second segment gets a file, so the listing has to show one of each state.
  WriteBytes(dir / "地图100101.sem", SegmentBytes(SegmentBlock{}));

  const CliRun json = RunTool({"plan", "info", plan, "--json"});
  ASSERT_EQ(json.code, 0) << json.err;
  // The whole text is compared, so the order of the keys and the closing newline are part of what
  // scripts may rely on.
  EXPECT_EQ(json.out,
            "{\"cols\":2,\"ident\":\"地图\",\"rows\":1,\"segments\":["
            "{\"col\":0,\"exists\":false,\"name\":\"地图100100\",\"row\":0},"
            "{\"col\":1,\"exists\":true,\"name\":\"地图100101\",\"row\":0}]}\n");

  const CliRun text = RunTool({"plan", "info", plan});
  ASSERT_EQ(text.code, 0);
  EXPECT_NE(text.out.find("ident:    地图"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("0 0 地图100100 missing"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("1 0 地图100101 exists"), std::string::npos) << text.out;

  // The identifier is stored in code page 936.
  const std::string bytes = ReadBytes(plan);
  ASSERT_EQ(bytes.size(), PlanFileSize);
  // The first byte is the length in bytes and not in characters: the two characters take two bytes
  // each in this code page, which makes 4.
  EXPECT_EQ(bytes.substr(0, 5), "\x04\xB5\xD8\xCD\xBC");
}

TEST_F(PlanCommandTest, ErrorsNameTheFileAndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    // Code 1 stands for a file or an identifier that is refused, code 2 for arguments that are
    // wrong in themselves.
    int code;
    const char* mentions;
  };
  const std::string plan = Path("p.mp");
  // The identifier becomes the start of file names, so the first four cases try ones that would
  // lead to another folder or drive. The count of 901 is one past the limit of 900.
  const Case cases[] = {
      {{"plan", "new", plan, "--ident", "../x", "--cols", "2", "--rows", "2"}, 1, "p.mp"},
      {{"plan", "new", plan, "--ident", "..", "--cols", "2", "--rows", "2"}, 1, "p.mp"},
      {{"plan", "new", plan, "--ident", "a\\b", "--cols", "2", "--rows", "2"}, 1, "p.mp"},
      {{"plan", "new", plan, "--ident", "c:", "--cols", "2", "--rows", "2"}, 1, "p.mp"},
      {{"plan", "new", Path("none/p.mp"), "--ident", "A", "--cols", "2", "--rows", "2"}, 1, "none/p.mp"},
      {{"plan", "new", plan, "--ident", "A", "--cols", "0", "--rows", "2"}, 2, "--cols"},
      {{"plan", "new", plan, "--ident", "A", "--cols", "2", "--rows", "901"}, 2, "--rows"},
      {{"plan", "new", plan, "--ident", "A", "--cols", "2x", "--rows", "2"}, 2, "--cols"},
      {{"plan", "new", plan, "--cols", "2", "--rows", "2"}, 2, "--ident"},
      {{"plan", "info", Path("missing.mp")}, 1, "missing.mp"},
      {{"plan", "split", Path("missing.map"), Path("missing.mp")}, 1, "missing.mp"},
      {{"plan", "join", Path("missing.mp"), "-o", Path("out.map")}, 1, "missing.mp"},
      {{"plan", "join", Path("missing.mp")}, 2, "-o"},
      {{"plan"}, 2, "plan"},
      {{"plan", "bogus"}, 2, "bogus"},
      {{"plan", "info"}, 2, "plan info"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunTool(c.args);
    EXPECT_EQ(run.code, c.code) << c.args[1] << " " << run.err;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    // Many cases share this one path, so a plan written by mistake would also fail the cases after
    // it.
    EXPECT_FALSE(std::filesystem::exists(plan)) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.map"));
  }

  // A plan file that names a path is refused before any segment is read or written.
  WriteBytes(plan, std::string("\x05../up") + std::string(18, '\0'));
  const std::string map = WriteDistinctMap("m.map", 40, 40);
  const CliRun split = RunTool({"plan", "split", map, plan});
  EXPECT_EQ(split.code, 1);
  EXPECT_NE(split.err.find("p.mp"), std::string::npos) << split.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "up100100.sem"));
}

TEST_F(PlanCommandTest, HelpNamesThePlanCommands) {
  const CliRun help = RunTool({"--help"});
  // The last text is only a piece of a sentence, so rewording the help can fail this test while
  // all four commands are still listed.
  for (const char* text : {"plan new", "plan info", "plan split", "plan join", "are not written"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
}

// The number written is the smaller of what the map needs and what the plan has, taken each way
// and multiplied. A map of 41 x 81 needs 2 x 3 = 6 files however large the plan is, while 200 x
// 200 needs 5 x 5 but gets the 2 x 3 its plan allows.
TEST_F(PlanCommandTest, SplitWritesOnlyTheSegmentsTheMapCovers) {
  struct Case {
    int mapWidth, mapHeight;
    const char* cols;
    const char* rows;
    int written;
  };
  const Case cases[] = {
      {1, 1, "60", "60", 1},  {40, 40, "60", "60", 1},  {41, 40, "60", "60", 2},
      {41, 81, "60", "60", 6}, {200, 200, "2", "3", 6}, {1, 999, "2", "30", 25},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps the count of files exact. The map is written to the
    // fixture's folder instead, so it is not counted.
    TempDir folder;
    const std::string row = std::to_string(c.mapWidth) + " x " + std::to_string(c.mapHeight) + " into " + c.cols +
                            " x " + c.rows;
    const std::string map = WriteDistinctMap("m.map", c.mapWidth, c.mapHeight);
    const std::string plan = (folder / "p.mp").string();
    ASSERT_EQ(RunTool({"plan", "new", plan, "--ident", "S", "--cols", c.cols, "--rows", c.rows}).code, 0);
    // An old segment beyond the map is not the map's to change.
    WriteBytes(folder / "S159159.sem", "kept");

    const CliRun split = RunTool({"plan", "split", map, plan});
    ASSERT_EQ(split.code, 0) << row << ": " << split.err;
    EXPECT_NE(split.out.find("Wrote " + std::to_string(c.written) + " segment files"), std::string::npos)
        << row << ": " << split.out;
    const auto files = std::distance(fs::directory_iterator(folder.Path()), {});
    EXPECT_EQ(files, c.written + 2) << row << ": the plan, the old segment and the written ones";
    EXPECT_EQ(ReadBytes(folder / "S159159.sem"), "kept") << row;

    auto block = std::make_unique<SegmentBlock>();
    // Subtracting one first keeps a full segment from counting as the next: width 40 gives column
    // 39 / 40 = 0, and width 41 gives column 1.
    const int lastCol = (c.mapWidth - 1) / 40, lastRow = (c.mapHeight - 1) / 40;
    // A plan smaller than the map has no segment for the map's last cell, as with 200 x 200 into 2
    // x 3, so there is nothing to look at.
    if (lastCol < std::stoi(c.cols) && lastRow < std::stoi(c.rows)) {
      ASSERT_TRUE(ParseSegmentBytes(ReadBytes(folder / SegmentFileName("S", lastCol, lastRow)), *block)) << row;
      EXPECT_TRUE(SameCell(block->At((c.mapWidth - 1) % 40, (c.mapHeight - 1) % 40),
                           DistinctCell(c.mapWidth - 1, c.mapHeight - 1)))
          << row;
    }
  }
}

// The map fills all six segments of the plan and four of their names are taken by something else.
// Split must refuse those four, write the other two and still exit with 1.
TEST_F(PlanCommandTest, SplitRefusesSegmentNamesThatAreNotRegularFilesAndWritesTheOthers) {
  const fs::path outside = dir / "outside";
  const fs::path folder = dir / "plan";
  fs::create_directories(outside);
  fs::create_directories(folder);
  WriteBytes(outside / "victim.txt", "victim");
  const std::string map = WriteDistinctMap("m.map", 120, 80);
  const std::string plan = (folder / "p.mp").string();
  ASSERT_EQ(RunTool({"plan", "new", plan, "--ident", "P", "--cols", "3", "--rows", "2"}).code, 0);
  // A link's relative target is resolved from the folder that holds the link. This one leads to a
  // file that exists and could be overwritten, the next to one that does not exist and could be
  // created.
  fs::create_symlink("../outside/victim.txt", folder / "P100100.sem");
  fs::create_symlink("../outside/made.sem", folder / "P100101.sem");
  ASSERT_EQ(::mkfifo((folder / "P101100.sem").c_str(), 0600), 0);
  fs::create_symlink("p101101.SEM", folder / "p101101.SEM");  // a loop, found whatever the case

  // Opening the FIFO for writing would wait for a reader forever.
  ASSERT_TRUE(ReturnsWithin(HangLimit, [&] { (void)RunTool({"plan", "split", map, plan}); }));
  // The command runs a second time, now directly, to get its output; the timed run only shows that
  // it returns.
  const CliRun split = RunTool({"plan", "split", map, plan});
  EXPECT_EQ(split.code, 1);
  for (const char* name : {"P100100.sem: a symbolic link", "P100101.sem: a symbolic link", "P101100.sem: a FIFO",
                           "p101101.SEM: a symbolic link"})
    EXPECT_NE(split.err.find(name), std::string::npos) << name << " in " << split.err;
  EXPECT_NE(split.out.find("Wrote 2 segment files"), std::string::npos) << split.out;

  EXPECT_EQ(ReadBytes(outside / "victim.txt"), "victim");
  // Writing through the dangling link would have created this file.
  EXPECT_FALSE(fs::exists(outside / "made.sem"));
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), 1);
  EXPECT_TRUE(fs::is_symlink(folder / "P100100.sem"));
  EXPECT_TRUE(fs::is_symlink(folder / "P100101.sem"));
  // The FIFO is looked at by its own status and not opened, which could block.
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder / "P101100.sem")));
  auto block = std::make_unique<SegmentBlock>();
  // Row 1, column 2 is one of the two free names. It covers columns 80..119 and rows 40..79, so
  // its last cell is the map's last cell.
  ASSERT_TRUE(ParseSegmentBytes(ReadBytes(folder / "P101102.sem"), *block));
  EXPECT_TRUE(SameCell(block->At(39, 39), DistinctCell(119, 79)));
}

// Of the four segments only the first is a regular file. The others are a link to a valid segment,
// a link to itself and a FIFO, and each has to be named for what it is and not as missing.
TEST_F(PlanCommandTest, JoinAndInfoNameWhatStandsInASegmentsPlace) {
  const fs::path outside = dir / "outside";
  const fs::path folder = dir / "plan";
  fs::create_directories(outside);
  fs::create_directories(folder);
  auto secret = std::make_unique<SegmentBlock>();
  secret->At(0, 0) = DistinctCell(1, 2);
  WriteBytes(outside / "secret.sem", SegmentBytes(*secret));
  const std::string plan = (folder / "p.mp").string();
  ASSERT_EQ(RunTool({"plan", "new", plan, "--ident", "J", "--cols", "4", "--rows", "1"}).code, 0);
  WriteBytes(folder / "J100100.sem", SegmentBytes(*secret));
  fs::create_symlink(outside / "secret.sem", folder / "J100101.sem");
  fs::create_symlink("J100102.sem", folder / "J100102.sem");
  ASSERT_EQ(::mkfifo((folder / "J100103.sem").c_str(), 0600), 0);

  // Opening a FIFO for reading can wait for a writer just as long, so this run is timed too.
  ASSERT_TRUE(ReturnsWithin(HangLimit, [&] { (void)RunTool({"plan", "join", plan, "-o", Path("j.map")}); }));
  const CliRun join = RunTool({"plan", "join", plan, "-o", Path("j.map")});
  // A refused segment makes join exit with 1, unlike a missing one, yet the map is still written
  // from what could be read.
  EXPECT_EQ(join.code, 1);
  for (const char* text : {"J100101.sem: a symbolic link", "J100102.sem: a symbolic link", "J100103.sem: a FIFO"})
    EXPECT_NE(join.err.find(text), std::string::npos) << text << " in " << join.err;
  EXPECT_EQ(join.err.find("missing"), std::string::npos) << join.err;
  const auto joined = ReadMap(Path("j.map"));
  EXPECT_EQ(joined->MapGrid().At(0, 0).MiddleImage, DistinctCell(1, 2).MiddleImage);
  // Cell 40, 0 is the first one of the linked segment, where the cell at 0, 0 of the file outside
  // would appear if the link were followed.
  EXPECT_TRUE(EmptyInMap(joined->MapGrid().At(40, 0))) << "nothing is read through the link";

  const CliRun text = RunTool({"plan", "info", plan});
  ASSERT_EQ(text.code, 0) << text.err;
  for (const char* line : {"0 0 J100100 exists\n", "1 0 J100101 refused: a symbolic link, not a regular file\n",
                           "2 0 J100102 refused: a symbolic link, not a regular file\n",
                           "3 0 J100103 refused: a FIFO, not a regular file\n"})
    EXPECT_NE(text.out.find(line), std::string::npos) << line << " in " << text.out;
  const CliRun json = RunTool({"plan", "info", plan, "--json"});
  ASSERT_EQ(json.code, 0) << json.err;
  // A refused segment counts as not existing and carries the reason in a key that the other
  // entries do not have.
  EXPECT_NE(json.out.find("{\"col\":2,\"exists\":false,\"name\":\"J100102\",\"refused\":\"a symbolic link, not a "
                          "regular file\",\"row\":0}"),
            std::string::npos)
      << json.out;
}

// A plan is known by its exact size, so one byte more or less is refused, and so is a map given in
// the plan's place.
TEST_F(PlanCommandTest, AFileOfAnotherSizeIsNotAPlanFile) {
  const std::string map = WriteDistinctMap("m.map", 40, 40);
  const std::string mapBytes = ReadBytes(map);
  const std::string plan = Path("p.mp");
  ASSERT_EQ(RunTool({"plan", "new", plan, "--ident", "A", "--cols", "1", "--rows", "1"}).code, 0);
  const std::string bytes = ReadBytes(plan);
  WriteBytes(dir / "long.mp", bytes + "x");
  WriteBytes(dir / "short.mp", bytes.substr(0, 23));
  struct Case {
    std::vector<std::string> args;
    std::string file;
  };
  const Case cases[] = {
      {{"plan", "info", map}, map},
      {{"plan", "info", Path("long.mp"), "--json"}, Path("long.mp")},
      {{"plan", "info", Path("short.mp")}, Path("short.mp")},
      {{"plan", "split", plan, map}, map},  // the two swapped
      {{"plan", "join", Path("long.mp"), "-o", Path("out.map")}, Path("long.mp")},
  };
  for (const Case& c : cases) {
    const CliRun run = RunTool(c.args);
    EXPECT_EQ(run.code, 1) << c.args[1] << " " << c.file;
    EXPECT_NE(run.err.find(c.file + ": not a plan file"), std::string::npos) << run.err;
    // With --json too, nothing may reach standard output, or a script could take a partial listing
    // for a result.
    EXPECT_TRUE(run.out.empty()) << run.out;
  }
  EXPECT_FALSE(fs::exists(dir / "out.map"));
  EXPECT_EQ(ReadBytes(map), mapBytes) << "the map given as a plan is untouched";
}

}  // namespace
}  // namespace tarnwick
