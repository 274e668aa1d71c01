// diff, merge, cells and plan diff on maps and segment files made with the project's writers.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "core/compare/conflict_list.h"
#include "core/compare/change_outlines.h"
#include "core/document/map_file.h"
#include "core/render/overview_export.h"
#include "core/segments/plan_file.h"
#include "core/segments/segment_file.h"
#include "support/cli_runner.h"
#include "support/map_fixture.h"
#include "support/png_reader.h"
#include "support/refusing_stream.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using CellEdit = std::function<void(testing::MapSetup&)>;
using testing::CliRun, testing::ReadBytes, testing::RunTool, testing::TempDir, testing::WriteBytes;

// The fixture turns each test's edits into real files in a folder of its own, since GoogleTest
// builds a new fixture object for every test. The tests run the command line on those files and
// compare exit code, output and error text. For diff, 0 means no difference, 1 means a difference
// and 2 means trouble, so a caller can tell a changed map from one that could not be compared.
class CompareTest : public ::testing::Test {
 protected:
  TempDir dir;

  // A map of the size, its cells as `edit` sets them, written with the map writer.
  std::string WriteMap(const std::string& name, int width, int height, const CellEdit& edit = {},
                       std::uint16_t word = 0) {
    MapValue map;
    {
      // The setup lives only in this inner block, so it is destroyed before the map is written
      // below.
      testing::MapSetup setup(map);
      setup.Size(width, height).Word(word);
      // Every map starts with a back image in cell (0, 0), set before `edit` runs so that an edit
      // can replace it. Maps made here therefore agree in that cell unless a test changes it. The
      // picture tests set it back to 0, because otherwise the map would draw from a library.
      setup(0, 0).BackImage = 3;
      if (edit) edit(setup);
    }
    const fs::path path = dir / name;
    // A failed write is recorded here but does not stop the test, and the path is returned either
    // way.
    EXPECT_TRUE(WriteMapFileAt(map, path, 46372.5));
    return path.string();
  }

  // Takes a whole path where WriteMap takes a name, so that the plan test can put segments into
  // subfolders. Without an edit the file holds a block in its default state.
  std::string WriteSegment(const fs::path& path, const std::function<void(SegmentBlock&)>& edit = {}) {
    auto block = std::make_unique<SegmentBlock>();
    if (edit) edit(*block);
    WriteBytes(path, SegmentBytes(*block));
    return path.string();
  }

  // Reads a merged map back from disk, so the merge tests check the file and not only the printed
  // report. GoogleTest's ASSERT macros need a function that returns void, hence the EXPECT: after
  // a failed read the caller still gets a map, and the recorded reason explains the mismatches
  // that follow.
  std::unique_ptr<MapValue> ReadMap(const std::string& path) {
    auto map = std::make_unique<MapValue>();
    const Result read = ReadMapFile(*map, path, false);
    EXPECT_TRUE(read) << read.Reason();
    return map;
  }
};

TEST_F(CompareTest, DiffAnswersAsDiffAndCmpDo) {
  const std::string a = WriteMap("a.map", 4, 3);
  const std::string same = WriteMap("same.map", 4, 3, {}, 0x1234);  // another scramble word
  const std::string b = WriteMap("b.map", 4, 3, [](auto& cells) { cells(2, 1).Light = 2; });
  const std::string segment = WriteSegment(dir / "A100100.sem");
  std::string bytes = ReadBytes(b);
  // A cell takes 15 bytes, so a 4 x 3 map holds 12 * 15 = 180 bytes of cells. Dropping the last 15
  // leaves 165, the two numbers the error message must give. The second file keeps 20 bytes, which
  // is less than the header itself.
  WriteBytes(dir / "short.map", bytes.substr(0, bytes.size() - 15));
  WriteBytes(dir / "header.map", bytes.substr(0, 20));
  const std::string shortMap = (dir / "short.map").string(), header = (dir / "header.map").string();

  // Each row is a command line, its exit code and a piece of the error it must print. The broken
  // inputs stand once on the left and once on the right, so both arguments have to be checked.
  const struct {
    std::vector<std::string> args;
    int code;
    const char* err;  // a piece of the message; "" for none
  } cases[] = {
      {{"diff", a, same}, 0, ""},
      {{"diff", a, b}, 1, ""},
      {{"diff", a, b, "--json"}, 1, ""},
      {{"diff", a}, 2, "compares two maps"},
      {{"diff", a, b, same}, 2, "compares two maps"},
      {{"diff", a, segment}, 2, "not one of each"},
      {{"diff", a, b, "--libs", dir.Path().string()}, 2, "--libs goes with --picture"},
      {{"diff", a, b, "--picture", (dir / "x.gif").string()}, 2, "cannot write \".gif\""},
      {{"diff", a, b, "--bogus"}, 2, "unknown option"},
      {{"diff", a, (dir / "missing.map").string()}, 2, "missing.map: no such file"},
      {{"diff", shortMap, a}, 2, "cut short: it holds 165 of the 180 bytes"},
      {{"diff", a, header}, 2, "shorter than a map header"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunTool(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(run.code, c.code) << shown << "\n" << run.err;
    // Differing maps are no error, so exit code 1 comes with an empty error stream. Where a
    // message is expected, the output must be empty too: diff may not print half an answer before
    // it finds the trouble.
    if (*c.err == '\0') {
      EXPECT_EQ(run.err, "") << shown;
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << shown << "\n" << run.err;
      EXPECT_EQ(run.out, "") << shown;
    }
  }
  // Equal maps print nothing at all, not even a count. The two files differ in their scramble
  // word, so this also shows that cells are compared by value and not by file bytes.
  EXPECT_EQ(RunTool({"diff", a, same}).out, "");
}

// Every layer in words, the headers' differences, and cells the larger map holds alone.
TEST_F(CompareTest, DiffNamesEachChangedLayerInWords) {
  const std::string a = WriteMap("a.map", 3, 2, [](auto& cells) {
    cells(1, 1).FrontImage = 5;
    cells(1, 1).ObjectLibrary = 2;
    cells(2, 0).DoorIndex = 0x81;
  });
  const std::string b = WriteMap("b.map", 3, 3, [](auto& cells) {
    // The stored value carries two things. The high bit 0x8000 is the back mark, and the rest is
    // the image number plus one: 53 is image 52, which is piece 2 of set 1 when sets hold 50
    // images. One field thus gives two lines below, one for tiles and one for marks.
    cells(0, 0).BackImage = 0x8000 | 53;
    cells(1, 1).FrontImage = 6;
    cells(1, 1).ObjectLibrary = 2;
    // 0x82 splits the same way into the alpha bit 0x80 and a count of 2 frames. In the door index
    // below, 0x81 is door 1 with the core bit.
    cells(1, 1).AniFrame = 0x82;
    cells(2, 0).DoorIndex = 0x81;
    cells(2, 0).DoorOffset = 4;
    // This cell lies in row 2, which the 3 x 2 map lacks. It is compared with an empty cell, so
    // the row's other cells, empty in the larger map, are not reported.
    cells(2, 2).MiddleImage = 9;
  });
  std::string bytes = ReadBytes(b);
  // Byte 1 of a map file is the first letter of the title, so this changes the title and leaves
  // the cells as they were.
  bytes[1] = 'Z';
  WriteBytes(b, bytes);

  const CliRun run = RunTool({"diff", a, b});
  EXPECT_EQ(run.code, 1) << run.err;
  // The header lines come first, then the cells, with a line for each changed layer. The total
  // counts both ways: cells (0, 0) and (1, 1) have two changes each, (2, 0) and (2, 2) one each,
  // which makes 4 cells and 6 changes.
  EXPECT_EQ(run.out,
            "size: 3 x 2 -> 3 x 3\n"
            "title: \"Quorvantelish\" -> \"Zuorvantelish\"\n"
            "(0, 0) tiles: image 2 (set 0, piece 2) -> image 52 (set 1, piece 2)\n"
            "(0, 0) marks: none -> back mark\n"
            "(1, 1) objects: image 4 of Objects3.qbl -> image 5 of Objects3.qbl\n"
            "(1, 1) animation: none -> frames 2, alpha\n"
            "(2, 0) doors: door 1, core -> door 1, core, offset 4\n"
            "(2, 2) small-tiles: none -> image 8\n"
            "4 cells differ (6 changes)\n");
}

TEST_F(CompareTest, DiffPrintsOneJsonObject) {
  const std::string a = WriteMap("a.map", 3, 2);
  // The control character in the name has to be escaped in the JSON text. Unescaped it would make
  // the parse below fail, and the comparison with `b` shows that it comes back unchanged.
  const std::string b = WriteMap("b\x01.map", 4, 2, [](auto& cells) {
    cells(3, 1).Light = 7;
    cells(0, 0).BackImage = 4;
  });
  const CliRun run = RunTool({"diff", a, b, "--json"});
  EXPECT_EQ(run.code, 1) << run.err;
  const Json json = Json::parse(run.out);
  EXPECT_EQ(json["b"], b);
  EXPECT_EQ(json["header"], Json::parse(R"({"size":{"old":{"width":3,"height":2},"new":{"width":4,"height":2}}})"));
  // JSON gives the stored numbers, not the numbers shown in words: the back image appears as 3 and
  // 4 here, while the text form would call them images 2 and 3.
  EXPECT_EQ(json["cells"], Json::parse(R"([{"x":0,"y":0,"changes":[{"layer":"tiles","old":3,"new":4}]},
                                           {"x":3,"y":1,"changes":[{"layer":"lights","old":0,"new":7}]}])"));
  EXPECT_EQ(json["counts"], Json::parse(R"({"cells":2,"changes":2})"));
  // The object stands on one line with a single newline at its end, so a script can read one
  // result per line.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);

  const Json same = Json::parse(RunTool({"diff", a, a, "--json"}).out);
  // Equal maps still give a whole object, with an empty header and an empty cell list, where the
  // text form prints nothing.
  EXPECT_EQ(same["header"], Json::object());
  EXPECT_EQ(same["cells"], Json::array());
}

// The overview of B, as large as the larger map, with each changed cell outlined in its
// layer's colour; this map draws from no library, so the overview is white.
TEST_F(CompareTest, DiffDrawsThePictureOfBWithTheChangesOutlined) {
  const std::string a = WriteMap("a.map", 5, 4, [](auto& cells) {
    cells(0, 0).BackImage = 0;
    cells(4, 3).Light = 1;
  });
  const std::string b = WriteMap("b.map", 4, 4, [](auto& cells) {
    cells(0, 0).BackImage = 0;
    cells(1, 1).Light = 2;
    cells(2, 2).Light = 1;
    // Two layers change in this cell, the light and the door, so it takes the colour for several
    // layers instead of either layer's own.
    cells(2, 2).DoorIndex = 1;
  });
  const fs::path picture = dir / "diff.png";
  const CliRun run = RunTool({"diff", a, b, "--picture", picture.string()});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.err, "");
  const testing::PngPicture png = testing::DecodePng(ReadBytes(picture));
  // A is 5 cells wide and B is 4, both 4 high, so the picture must be 5 x 4 cells although it
  // shows B.
  ASSERT_EQ(png.Width, 5 * OverviewCellWidth);
  ASSERT_EQ(png.Height, 4 * OverviewCellHeight);
  const auto pixel = [&](int x, int y) { return png.Pixels[static_cast<std::size_t>(y * png.Width + x)]; };
  const std::uint32_t lights = DiffOutlineColours[static_cast<int>(CellLayer::Light)];
  // Kinds count from 1 and the colour table from 0, hence the - 1. The merge picture's table is
  // read the same way.
  const std::uint32_t several = DiffOutlineColours[SeveralLayersKind - 1];
  // Cell (1, 1): its block's corner and the pixel before it; its middle is left alone.
  EXPECT_EQ(pixel(6, 4), lights);
  EXPECT_EQ(pixel(5, 3), lights);
  EXPECT_EQ(pixel(8, 5), ColourWhite);
  EXPECT_EQ(pixel(12, 8), several);
  // The cell only A had, beyond B's edge.
  EXPECT_EQ(pixel(24, 12), lights);
  EXPECT_EQ(pixel(0, 0), ColourWhite);
}

TEST_F(CompareTest, DiffComparesSegmentFilesByTheirTitle) {
  // A segment file under a name that does not say so.
  const std::string a = WriteSegment(dir / "A100100.sem", [](SegmentBlock& block) { block.At(39, 0).Light = 1; });
  std::string narrow = SegmentBytes(SegmentBlock{});
  // The first byte of a segment file holds its width. The file is then cut after 20 columns, so
  // its length agrees with the new width and the read is not refused as cut short. Cells are
  // stored column by column, which is why cutting the end removes whole columns.
  narrow[0] = 20;
  WriteBytes(dir / "copy", narrow.substr(0, SegmentHeaderSize + 20 * SegmentColumnBytes));
  const CliRun run = RunTool({"diff", a, (dir / "copy").string()});
  EXPECT_EQ(run.code, 1) << run.err;
  // Column 39 exists only in the wider segment, so its light is reported as changing to none. The
  // singular forms of the total are checked here as well.
  EXPECT_EQ(run.out, "size: 40 x 40 -> 20 x 40\n(39, 0) lights: light 1 -> none\n1 cell differs (1 change)\n");
}

TEST_F(CompareTest, AFailedWriteIsTroubleWhateverTheMapsAre) {
  const std::string a = WriteMap("a.map", 2, 2);
  const std::string b = WriteMap("b.map", 2, 2, [](auto& cells) { cells(1, 1).Light = 1; });
  testing::RefusingBuffer refusing;
  std::ostream out(&refusing);
  std::ostringstream err;
  // RunCli is called directly because the test needs an output stream that refuses every write.
  // These maps differ, which alone would give 1. The lost output must win with 2, or a caller
  // would trust a report that never arrived.
  EXPECT_EQ(cli::RunCli({"diff", a, b}, out, err), 2);
  EXPECT_EQ(err.str(), "tarnwick-cli: standard output: write failed\n");
}

// The paths of one merge. Write fills them by position, so the order of the members matters.
struct MergeFiles {
  std::string base, ours, theirs, out;
};

class MergeTest : public CompareTest {
 protected:
  // The base holds a light at (1, 1); ours and theirs are edits of it.
  MergeFiles Write(const CellEdit& ours, const CellEdit& theirs, int theirsWidth = 4) {
    const CellEdit base = [](testing::MapSetup& cells) { cells(1, 1).Light = 1; };
    // Puts the base's light in front of a side's own edit, so a side differs from the base only by
    // what its test asks for. The inner function outlives this call's parameter and therefore
    // holds its own copy of `edit`. It may hold `base` by reference, since WriteMap runs it before
    // Write returns.
    const auto both = [&](const CellEdit& edit) {
      return [&, edit](testing::MapSetup& cells) {
        base(cells);
        edit(cells);
      };
    };
    // Ours gets a scramble word of its own, so a test can tell from the merged file which side's
    // word was kept.
    return {WriteMap("base.map", 4, 3, base), WriteMap("ours.map", 4, 3, both(ours), 0x0F0F),
            WriteMap("theirs.map", theirsWidth, 3, both(theirs)), (dir / "out.map").string()};
  }
};

TEST_F(MergeTest, ChangesOfBothSidesMergeCleanly) {
  const MergeFiles files = Write([](auto& cells) { cells(0, 2).MiddleImage = 4; },
                                 [](auto& cells) {
                                   cells(3, 0).DoorIndex = 2;
                                   // Removing a light is a change like any other. Ours left the
                                   // base's light alone, so the merge must take the 0 from theirs
                                   // and not treat it as nothing to say.
                                   cells(1, 1).Light = 0;
                                 });
  const CliRun run = RunTool({"merge", files.base, files.ours, files.theirs, "-o", files.out});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "Merged into " + files.out + ": 2 cells took changes from theirs, no conflicts\n");
  const auto merged = ReadMap(files.out);
  EXPECT_EQ(merged->MapGrid().At(0, 2).MiddleImage, 4);
  EXPECT_EQ(merged->MapGrid().At(3, 0).DoorIndex, 2);
  EXPECT_EQ(merged->MapGrid().At(1, 1).Light, 0);
  EXPECT_EQ(merged->XorWord(), 0x0F0F);  // ours' word
}

// A conflict keeps ours in OUT, which is written all the same, and is listed in words, in JSON
// and in the file beside the map; a later clean merge removes that file.
TEST_F(MergeTest, AConflictKeepsOursAndIsListed) {
  const MergeFiles files = Write([](auto& cells) { cells(2, 1).Light = 3; },
                                 [](auto& cells) {
                                   cells(2, 1).Light = 4;
                                   // Conflicts are decided layer by layer. The light was changed
                                   // on both sides and stays as ours has it, while the small tile
                                   // was changed by theirs alone and is taken. The same cell thus
                                   // counts once as a conflict and once as a cell from theirs.
                                   cells(2, 1).MiddleImage = 6;
                                 });
  const std::string list = (dir / "out.map.conflicts.json").string();
  const CliRun run = RunTool({"merge", files.base, files.ours, files.theirs, "-o", files.out, "--conflicts", list});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.out,
            "conflict (2, 1) lights: base none, ours light 3, theirs light 4; kept ours\n"
            "Merged into " + files.out + ": 1 cell took changes from theirs, 1 conflict (ours kept)\n");
  const auto merged = ReadMap(files.out);
  EXPECT_EQ(merged->MapGrid().At(2, 1).Light, 3);
  EXPECT_EQ(merged->MapGrid().At(2, 1).MiddleImage, 6);

  ConflictList read;
  ASSERT_TRUE(ReadConflictList(list, read));
  // The members are x, y, the layer and then the stored values of base, ours and theirs. The base
  // had no light in this cell, so its value is 0.
  EXPECT_EQ(read.Conflicts, (std::vector<MergeConflict>{{2, 1, CellLayer::Light, 0, 3, 4}}));
  EXPECT_EQ(read.Out, (MapSize{4, 3}));
  EXPECT_EQ(read.CellsFromTheirs, 1);
  const CliRun json = RunTool({"merge", files.base, files.ours, files.theirs, "-o", files.out, "--json"});
  EXPECT_EQ(json.code, 1);
  // The printed JSON and the list file are compared byte for byte, so both must keep the same
  // format.
  EXPECT_EQ(json.out, ReadBytes(list));

  // Ours stands in for theirs too. Both sides then differ from the base in the same way, which is
  // no conflict, and the list left by the earlier merge has to go.
  const CliRun clean = RunTool({"merge", files.base, files.ours, files.ours, "-o", files.out, "--conflicts", list});
  EXPECT_EQ(clean.code, 0) << clean.err;
  EXPECT_FALSE(fs::exists(list));
}

// The list's name comes from a path in the repository, where a commit can put a link or a FIFO:
// neither is written through, and the merge says it could not write the list.
TEST_F(MergeTest, AConflictListIsNeverWrittenThroughALinkOrIntoAFifo) {
  const MergeFiles files = Write([](auto& cells) { cells(2, 1).Light = 3; }, [](auto& cells) { cells(2, 1).Light = 4; });
  const fs::path precious = dir / "precious.txt";
  WriteBytes(precious, "keep");
  const fs::path link = dir / "linked.conflicts.json";
  fs::create_symlink(precious, link);
  const fs::path fifo = dir / "fifo.conflicts.json";
  // Opening a FIFO for writing waits until someone reads it, and nobody does here. A merge that
  // tried would hang this test instead of failing it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const fs::path& list : {link, fifo}) {
    SCOPED_TRACE(list.filename().string());
    const CliRun run = RunTool({"merge", files.base, files.ours, files.theirs, "-o", files.out, "--conflicts", list.string()});
    EXPECT_EQ(run.code, 2) << run.err;
    EXPECT_NE(run.err.find("conflict"), std::string::npos) << run.err;
  }
  // The exit code alone would not show whether the link was followed. The target must keep its
  // text, and both the link and the FIFO must still be what they were, neither replaced nor
  // removed.
  EXPECT_EQ(ReadBytes(precious.string()), "keep");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(MergeTest, SizesThatDifferTakeTheLargerAndAreNamed) {
  // Cell (5, 2) lies beyond the 4 columns of base and ours, so only a merge that grows to theirs'
  // width can keep its light. The name given with --name stands in the messages in place of the
  // real output path.
  const MergeFiles files = Write([](auto&) {}, [](auto& cells) { cells(5, 2).Light = 2; }, 6);
  const CliRun run = RunTool({"merge", files.base, files.ours, files.theirs, "-o", files.out, "--name", "world.map"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "sizes differ: ours 4 x 3, theirs 6 x 3; world.map is 6 x 3\n"
            "Merged into world.map: 1 cell took changes from theirs, no conflicts\n");
  const auto merged = ReadMap(files.out);
  EXPECT_EQ(merged->MapWidth(), 6);
  EXPECT_EQ(merged->MapGrid().At(5, 2).Light, 2);
}

// Files added on both sides: version control hands over an empty base, and both sides' cells
// are changes from nothing.
TEST_F(MergeTest, AnEmptyBaseHeldNothing) {
  const MergeFiles files = Write([](auto&) {}, [](auto& cells) { cells(3, 2).DoorIndex = 1; });
  // Replaces the base with a file of no bytes. Both sides then add the light at (1, 1) with the
  // same value, so it must merge without a conflict.
  WriteBytes(files.base, "");
  const CliRun run = RunTool({"merge", files.base, files.ours, files.theirs, "-o", files.out, "--json"});
  EXPECT_EQ(run.code, 0) << run.err;
  const auto merged = ReadMap(files.out);
  EXPECT_EQ(merged->MapGrid().At(3, 2).DoorIndex, 1);
  EXPECT_EQ(merged->MapGrid().At(1, 1).Light, 1);
  EXPECT_EQ(Json::parse(run.out)["sizes"]["base"], Json::parse(R"({"width":0,"height":0})"));
}

TEST_F(MergeTest, TroubleWritesNothing) {
  const MergeFiles files = Write([](auto&) {}, [](auto&) {});
  std::string bytes = ReadBytes(files.theirs);
  // One missing byte is enough for a merge to refuse a map, whereas `cells` still prints what a
  // cut file holds.
  WriteBytes(dir / "short.map", bytes.substr(0, bytes.size() - 1));
  const std::string segment = WriteSegment(dir / "A100100.sem");
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"merge", files.base, files.ours, files.theirs}, "-o OUT is missing"},
      {{"merge", files.base, files.ours, "-o", files.out}, "takes BASE, OURS and THEIRS"},
      {{"merge", files.base, files.ours, (dir / "short.map").string(), "-o", files.out}, "cut short"},
      {{"merge", (dir / "none.map").string(), files.ours, files.theirs, "-o", files.out}, "no such file"},
      {{"merge", segment, files.ours, files.theirs, "-o", files.out}, "three maps or three segment files"},
      {{"merge", files.base, files.ours, segment, "-o", files.out}, "three maps or three segment files"},
      {{"merge", files.base, files.ours, files.theirs, "-o", (dir / "no" / "out.map").string()}, "out.map"},
  };
  for (const auto& c : cases) {
    const CliRun run = RunTool(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(run.code, 2) << shown;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << shown << "\n" << run.err;
    EXPECT_FALSE(fs::exists(files.out)) << shown;
  }
}

// OUT may be OURS itself, as git asks, and segment files merge as maps do.
TEST_F(MergeTest, SegmentFilesMergeInPlace) {
  const std::string base = WriteSegment(dir / "base.sem", [](SegmentBlock& b) { b.At(1, 1).Light = 1; });
  const std::string ours = WriteSegment(dir / "ours.sem", [](SegmentBlock& b) { b.At(1, 1).Light = 2; });
  const std::string theirs = WriteSegment(dir / "theirs.sem", [](SegmentBlock& b) {
    b.At(1, 1).Light = 1;
    b.At(39, 39).MiddleImage = 5;
  });
  // The output is also one of the inputs, so ours must be read completely before it is
  // overwritten. Theirs still has the base's light of 1 at (1, 1), so the 2 from ours is the only
  // change there and wins without a conflict.
  const CliRun run = RunTool({"merge", base, ours, theirs, "-o", ours});
  EXPECT_EQ(run.code, 0) << run.err;
  auto merged = std::make_unique<SegmentBlock>();
  ASSERT_TRUE(ParseSegmentBytes(ReadBytes(ours), *merged));
  EXPECT_EQ(merged->At(1, 1).Light, 2);
  EXPECT_EQ(merged->At(39, 39).MiddleImage, 5);
}

TEST_F(MergeTest, ThePictureOutlinesConflictsAndTheirChanges) {
  const MergeFiles files = Write(
      [](auto& cells) {
        cells(0, 0).BackImage = 0;
        cells(2, 1).Light = 3;
      },
      [](auto& cells) {
        cells(0, 0).BackImage = 0;
        cells(2, 1).Light = 4;
        cells(0, 2).Light = 4;
      });
  // Writes the base again under the same path, now without the back image in cell (0, 0). Both
  // sides clear it too, so none of the three maps draws from a library and the unchanged cells are
  // white.
  WriteMap("base.map", 4, 3, [](auto& cells) {
    cells(0, 0).BackImage = 0;
    cells(1, 1).Light = 1;
  });
  const fs::path picture = dir / "merge.png";
  const CliRun run = RunTool({"merge", files.base, files.ours, files.theirs, "-o", files.out, "--picture", picture.string()});
  EXPECT_EQ(run.code, 1) << run.err;
  const testing::PngPicture png = testing::DecodePng(ReadBytes(picture));
  ASSERT_EQ(png.Width, 4 * OverviewCellWidth);
  const auto pixel = [&](int x, int y) { return png.Pixels[static_cast<std::size_t>(y * png.Width + x)]; };
  // Cell (2, 1) is the conflict and (0, 2) the light only theirs added. The last point lies inside
  // cell (3, 0), which no side touched.
  EXPECT_EQ(pixel(2 * OverviewCellWidth, OverviewCellHeight), MergeOutlineColours[ConflictKind - 1]);
  EXPECT_EQ(pixel(0, 2 * OverviewCellHeight), MergeOutlineColours[FromTheirsKind - 1]);
  EXPECT_EQ(pixel(3 * OverviewCellWidth + 3, 2), ColourWhite);
}

TEST_F(CompareTest, CellsPrintsEveryCellThatHoldsAnything) {
  const std::string map = WriteMap("a.map", 3, 2, [](auto& cells) {
    cells(2, 1).Light = 2;
    // A mark with no image under it: the line for this cell must name the front mark and no
    // object.
    cells(2, 1).FrontImage = 0x8000;
    // The grid accepts a cell outside the map's 3 x 2, but the listing must stop at the size.
    cells(5, 5).Light = 1;  // beyond the map
  });
  const CliRun run = RunTool({"cells", map});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "map 3 x 2, title \"Quorvantelish\"\n"
            "(0, 0) tiles: image 2 (set 0, piece 2)\n"
            "(2, 1) marks: front mark; lights: light 2\n");

  std::string bytes = ReadBytes(map);
  // Cutting 10 of the 90 bytes leaves 80, which is five whole cells and 5 bytes of the sixth. That
  // last cell, (2, 1), is treated as empty rather than read in part, so its line disappears, and
  // the exit code stays 0.
  WriteBytes(dir / "short.map", bytes.substr(0, bytes.size() - 10));
  const CliRun cut = RunTool({"cells", (dir / "short.map").string()});
  EXPECT_EQ(cut.code, 0) << cut.err;
  EXPECT_EQ(cut.out,
            "map 3 x 2, title \"Quorvantelish\"\n"
            "cut short: the file holds 80 of the 90 bytes of cells its header promises; the cells after them are empty\n"
            "(0, 0) tiles: image 2 (set 0, piece 2)\n");

  const std::string segment = WriteSegment(dir / "A100100.sem", [](SegmentBlock& block) { block.At(0, 39).DoorOffset = 1; });
  EXPECT_EQ(RunTool({"cells", segment}).out, "segment 40 x 40, title \"Quorvantelish\"\n(0, 39) doors: offset 1\n");
  // A file that cannot be read gives 1 here, where diff gives 2 because its 1 already means that
  // the maps differ.
  EXPECT_EQ(RunTool({"cells", (dir / "none.map").string()}).code, 1);
  EXPECT_EQ(RunTool({"cells"}).code, 2);
}

// Two plans in two folders: a segment that differs, one only one folder holds, one place only
// the larger plan has, and one the plans share unchanged.
TEST_F(CompareTest, PlanDiffComparesEverySegment) {
  fs::create_directory(dir / "a");
  fs::create_directory(dir / "b");
  // The plans are 2 x 1 and 3 x 1 segments. A segment's file name is the ident, then 100 plus the
  // row, then 100 plus the column, so A100101.sem is column 1 of row 0.
  ASSERT_TRUE(WritePlanFile(dir / "a" / "a.mp", {"A", 2, 1}));
  ASSERT_TRUE(WritePlanFile(dir / "b" / "b.mp", {"B", 3, 1}));
  WriteSegment(dir / "a" / "A100100.sem");
  WriteSegment(dir / "b" / "B100100.sem");
  WriteSegment(dir / "a" / "A100101.sem", [](SegmentBlock& block) { block.At(2, 3).Light = 1; });
  WriteSegment(dir / "b" / "B100101.sem", [](SegmentBlock& block) { block.At(2, 3).Light = 2; });
  WriteSegment(dir / "b" / "B100102.sem", [](SegmentBlock& block) { block.At(0, 0).Light = 5; });
  const std::string a = (dir / "a" / "a.mp").string(), b = (dir / "b" / "b.mp").string();

  const CliRun run = RunTool({"plan", "diff", a, b});
  EXPECT_EQ(run.code, 1) << run.err;
  // Cells are numbered across the whole plan, with 40 to a segment: cell 2 of column 1 is 40 + 2 =
  // 42, and cell 0 of column 2 is 80. The unchanged segment 0, 0 is not mentioned.
  EXPECT_EQ(run.out,
            "ident: \"A\" -> \"B\"\n"
            "cols: 2 -> 3\n"
            "segment 1, 0 (A100101.sem -> B100101.sem):\n"
            "(42, 3) lights: light 1 -> light 2\n"
            "segment 2, 0 (not in the plan -> B100102.sem):\n"
            "(80, 0) lights: none -> light 5\n"
            "2 segments differ, 2 cells differ (2 changes)\n");

  const Json json = Json::parse(RunTool({"plan", "diff", a, b, "--json"}).out);
  EXPECT_EQ(json["plan"], Json::parse(R"({"ident":{"old":"A","new":"B"},"cols":{"old":2,"new":3}})"));
  ASSERT_EQ(json["segments"].size(), 2u);
  // A null side means that the plan has no such place, which differs from a place in the plan
  // whose file is absent; `exists` is there for that.
  EXPECT_EQ(json["segments"][1], Json::parse(R"({"col":2,"row":0,"a":null,"b":{"name":"B100102.sem","exists":true},
      "header":{},"cells":[{"x":80,"y":0,"changes":[{"layer":"lights","old":0,"new":5}]}]})"));
  EXPECT_EQ(json["counts"], Json::parse(R"({"segments":2,"cells":2,"changes":2})"));

  EXPECT_EQ(RunTool({"plan", "diff", a, a}).code, 0);
  EXPECT_EQ(RunTool({"plan", "diff", a, a}).out, "");

  // A segment that cannot be read is named; the others are compared all the same.
  fs::remove(dir / "b" / "B100101.sem");
  // The link leads to a good segment file, so the refusal comes from its being a link and not from
  // what it holds.
  fs::create_symlink(dir / "a" / "A100101.sem", dir / "b" / "B100101.sem");
  const CliRun refused = RunTool({"plan", "diff", a, b});
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("B100101.sem: a symbolic link"), std::string::npos) << refused.err;
  EXPECT_NE(refused.out.find("segment 2, 0"), std::string::npos) << refused.out;
  EXPECT_EQ(RunTool({"plan", "diff", a}).code, 2);
  EXPECT_EQ(RunTool({"plan", "diff", a, (dir / "a" / "A100100.sem").string()}).code, 2);
}

// The lines git needs, with the program's name quoted for the shell where it must be.
TEST_F(CompareTest, GitSetupPrintsTheLinesToAdd) {
  const CliRun run = RunTool({"git-setup", "--program", "my tools/it's/tarnwick-cli"});
  EXPECT_EQ(run.code, 0) << run.err;
  // The program's path is quoted twice: once for the shell in which git runs the driver, and once
  // more because the whole command is an argument of `git config`. In each pass an apostrophe
  // becomes '\'' and so the one in "it's" grows into the long run of quotes below. In the merge
  // line, %A is both an input and the output, which is the merge in place tested above.
  EXPECT_EQ(run.out,
            "# Lines for .gitattributes:\n"
            "*.map diff=tarnwick merge=tarnwick\n"
            "*.sem diff=tarnwick merge=tarnwick\n"
            "\n"
            "# Commands that add the drivers to the repository's configuration (with --global, to yours):\n"
            R"(git config diff.tarnwick.textconv ''\''my tools/it'\''\'\'''\''s/tarnwick-cli'\'' cells')" "\n"
            "git config merge.tarnwick.name 'Tarnwick map merge'\n"
            R"(git config merge.tarnwick.driver ''\''my tools/it'\''\'\'''\''s/tarnwick-cli'\'' merge %O %A %B -o %A --name %P --conflicts %P.conflicts.json')" "\n"
            "\n"
            "# Line for .gitignore (the conflict lists a merge leaves beside the maps):\n"
            "*.conflicts.json\n");
  // A plain program name needs no quotes of its own, so only the outer pair around the command
  // remains.
  EXPECT_NE(RunTool({"git-setup"}).out.find("git config diff.tarnwick.textconv 'tarnwick-cli cells'\n"), std::string::npos);
  EXPECT_EQ(RunTool({"git-setup", "x"}).code, 2);
}

}  // namespace
}  // namespace tarnwick
