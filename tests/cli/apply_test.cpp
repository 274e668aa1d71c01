/*
 * Tests the apply command with scripts of drawing, erasing, attribute, undo and redo lines, on new
 * maps and on an existing one. Every test writes its script into a temporary directory, runs the
 * tool, and then looks at the exit code, the messages or the map that was saved. Exit code 2
 * stands for a wrong command line and 1 for a script or map that fails, and in both cases no
 * output file may appear. The history and repeat tests compare the results of two runs instead of
 * fixed values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "support/map_fixture.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"
#include "support/tool_fixture.h"

namespace tarnwick {
namespace {

using testing::BigPieces;
using testing::ReadBytes;
using testing::RunTool;
using testing::TempDir;
using testing::WriteBytes;

constexpr int F = testing::BigFull;
constexpr int E = testing::BigEmpty;

class ApplyTest : public ::testing::Test {
 protected:
  std::string Script(const std::string& text) {
    const auto path = dir / "edit.txt";
    // There is one script file per test, and the returned string is its path, not its text. A
    // second call replaces the first script.
    WriteBytes(path, text);
    return path.string();
  }
  std::unique_ptr<MapDocument> Load(const std::filesystem::path& path) {
    auto doc = std::make_unique<MapDocument>();
    // A failed read is recorded but does not stop the test, so the caller still gets a document
    // and its own checks run.
    EXPECT_TRUE(ReadMapFile(*doc, path, false));
    return doc;
  }

  TempDir dir;
};

TEST_F(ApplyTest, AutoPressOnANewMapDrawsThePatch) {
  // The comment and the blank line at the top must be passed over without an effect on the
  // drawing.
  const std::string script = Script("# a patch of set 2\n\ntile-set 2\nauto 9 10\n");
  const auto out = dir / "out.map";
  const auto run = RunTool({"apply", "--new", "30x20", script, "-o", out.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto doc = Load(out);
  EXPECT_EQ(doc->MapWidth(), 30);
  EXPECT_EQ(doc->MapHeight(), 20);
  // Cell (9, 10) lies in the block at (8, 8).
  const testing::Table expected = {
      {E, E, E, E, E, E}, {E, 5, 15, 16, 6, E}, {E, 20, F, F, 21, E},
      {E, 22, F, F, 23, E}, {E, 7, 17, 18, 8, E}, {E, E, E, E, E, E},
  };
  // The outer ring of the table is empty, so the check also fails if the patch spreads further
  // than its border pieces.
  EXPECT_EQ(BigPieces(*doc, 2, 4, 4, 6, 6), expected);
}

TEST_F(ApplyTest, EditsAnExistingMapWithEveryTool) {
  const auto start = dir / "start.map";
  {
    MapValue map;
    // The setup helper is a temporary that is gone at the end of this statement, before the map is
    // written.
    testing::MapSetup{map}.Size(40, 40)(30, 30).FrontImage = 12;
    ASSERT_TRUE(WriteMapFile(map, start));
  }
  const std::string script = Script(
      "tile 77\nnormal 20 20\nsmall-set 1\nsmall 5 30\nerase 31 31 ctrl\n"
      "attribute 1 1 right shift\nfill-attribute 39 0 left\n");
  const auto out = dir / "out.map";
  const auto run = RunTool({"apply", start.string(), script, "-o", out.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const auto doc = Load(out);
  // The mask keeps the low 15 bits, the image number, so a mark in the top bit cannot disturb the
  // comparison.
  EXPECT_EQ(doc->GetBackImage(20, 20) & 0x7FFF, 77);
  // The tool may choose among several images; integer division lets 60 to 67 all pass, as (67 -
  // 60) / 8 is 0.
  EXPECT_EQ((doc->GetMiddleImage(5, 30) - 60) / 8, 0) << "a full small tile of set 1";
  EXPECT_EQ(int{doc->MapGrid().At(30, 30).FrontImage}, 0) << "erased by the 3 x 3 eraser";
  // The press was at (1, 1); with shift it has to reach (3, 3) too.
  EXPECT_NE(doc->MapGrid().At(3, 3).FrontImage & FrontMark, 0);
  // The fill started at (39, 0), so a mark at (39, 39) shows that it ran down the whole column's
  // length.
  EXPECT_NE(doc->MapGrid().At(39, 39).BackImage & BackMark, 0);
}

TEST_F(ApplyTest, BadLineNamesItsNumberAndWritesNothing) {
  const struct {
    const char* text;
    int line;
  } cases[] = {
      {"tile-set 1\n# fine\nauto 4\n", 3},
      {"auto 4 4 sideways\n", 1},
      {"\n\nfill-attribute 1 1 middle\n", 3},
      {"tile-set -1\n", 1},
      {"small 1 99999\n", 1},
      {"erase 1 1 ctrl ctrl\n", 1},
      {"paint 1 1\n", 1},
      {"normal 2 2 shift\n", 1},
      {"tile 1\nundo 2\n", 2},
      {"redo now\n", 1},
  };
  for (const auto& c : cases) {
    const std::string script = Script(c.text);
    const auto out = dir / "never.map";
    const auto run = RunTool({"apply", "--new", "10x10", script, "-o", out.string()});
    EXPECT_EQ(run.code, 1) << c.text;
    EXPECT_EQ(run.err.rfind(script + ":" + std::to_string(c.line) + ": ", 0), 0u) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.text;
  }
}

// A script is read a line at a time; a line longer than any a person writes is refused.
TEST_F(ApplyTest, AScriptIsReadALineAtATimeAndAnOverlongLineIsRefused) {
  std::string many;
  // 20000 lines of 17 bytes make 340000 bytes, far above the 4096 allowed for one line, so the
  // limit cannot be on the whole script.
  for (int i = 0; i < 20000; ++i) many += "# a comment line\n";
  many += "tile-set 1\nauto 4 4\nundo\nredo";  // the last line without its line end
  const auto out = dir / "many.map";
  const auto run = RunTool({"apply", "--new", "10x10", Script(many), "-o", out.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  // The undo took the press at (4, 4) back, so an image here means that the unterminated "redo"
  // was carried out.
  EXPECT_GE(Load(out)->GetBackImage(4, 4), 0) << "the last line ran";

  // The second line has 5002 bytes. Being a comment does not exempt it from the limit, and the
  // valid line before it does not lead to a saved map.
  const std::string script = Script("tile-set 1\n# " + std::string(5000, 'x') + "\nauto 4 4\n");
  const auto refused = RunTool({"apply", "--new", "10x10", script, "-o", (dir / "never.map").string()});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "tarnwick-cli: " + script + ": cannot read the script: line 2 is longer than 4096 bytes\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "never.map"));
}

TEST_F(ApplyTest, UsageErrors) {
  // The script exists and is valid, so the refusals below come from the arguments themselves.
  const std::string script = Script("auto 0 0\n");
  const std::string out = (dir / "out.map").string();
  const std::vector<std::vector<std::string>> cases = {
      {"apply"},
      {"apply", "--new", "10x10", script},
      {"apply", "--new", "10x10", "-o", out},
      {"apply", "--new", "10x10", script, "-o"},
      {"apply", "--new", "0x10", script, "-o", out},
      {"apply", "--new", "1000x10", script, "-o", out},
      {"apply", "--new", "10by10", script, "-o", out},
      {"apply", "--new", "10x10", "extra.map", script, "-o", out},
      {"apply", "a.map", "b.map", script, "-o", out},
      {"apply", "--new", "10x10", script, "-o", out, "--fast"},
  };
  for (const auto& args : cases) {
    const auto run = RunTool(args);
    // The code is 2 even where a.map and b.map do not exist: the arguments are judged before a
    // missing file can turn the result into 1.
    EXPECT_EQ(run.code, 2) << args.size();
    EXPECT_FALSE(run.err.empty());
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(ApplyTest, MissingInputsFail) {
  const std::string out = (dir / "out.map").string();
  // The command line is well formed here, so a missing script, and below a missing map, gives 1
  // and not 2.
  EXPECT_EQ(RunTool({"apply", "--new", "5x5", (dir / "none.txt").string(), "-o", out}).code, 1);
  const std::string script = Script("auto 0 0\n");
  EXPECT_EQ(RunTool({"apply", (dir / "none.map").string(), script, "-o", out}).code, 1);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ApplyTest, UndoAndRedoWalkTheHistoryAsTheEditorDoes) {
  // Each script leaves the map that the presses of `same` leave.
  struct Case {
    const char* name;
    const char* script;
    const char* same;
    // Expected standard error without the script path in front; empty means that nothing may be
    // printed.
    const char* messages;
  };
  // Two cases need a closer look. When the second "normal 2 2" changes nothing, the undo takes
  // back the first one and leaves a blank map. In the last case `same` is an empty script, which
  // still runs and saves the new map as it was.
  const Case cases[] = {
      {"undo takes back the last press", "tile-set 1\nauto 0 0\nauto 8 0\nundo\n", "tile-set 1\nauto 0 0\n", ""},
      {"redo applies it again", "tile-set 1\nauto 0 0\nauto 8 0\nundo\nredo\n", "tile-set 1\nauto 0 0\nauto 8 0\n", ""},
      {"undo walks further back", "tile 5\nnormal 2 2\nnormal 6 6\nlight 9 9 2\nundo\nundo\n", "tile 5\nnormal 2 2\n", ""},
      {"a press after undo drops the redo", "tile 5\nnormal 2 2\nundo\nnormal 6 6\nredo\n", "tile 5\nnormal 6 6\n",
       ":5: nothing to redo\n"},
      {"a press that changes nothing is no step", "tile 5\nnormal 2 2\nnormal 2 2\nundo\n", "tile 5\n", ""},
      {"a whole erase stroke is one step", "object 3\nplace-object 1 1\nerase 1 1\nundo\n", "object 3\nplace-object 1 1\n",
       ""},
      {"nothing before the start", "light 1 1 3\nundo\nundo\n", "", ":3: nothing to undo\n"},
  };
  for (const Case& c : cases) {
    const auto out = dir / "out.map";
    const auto expected = dir / "expected.map";
    const std::string script = Script(c.script);
    const auto run = RunTool({"apply", "--new", "20x20", script, "-o", out.string()});
    ASSERT_EQ(run.code, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.err, std::string(c.messages).empty() ? "" : script + c.messages) << c.name;
    // This overwrites the script of the run above, which is already finished; `script` still holds
    // the path, and both runs use the same one.
    ASSERT_EQ(RunTool({"apply", "--new", "20x20", Script(c.same), "-o", expected.string()}).code, 0) << c.name;
    const auto done = Load(out);
    const auto wanted = Load(expected);
    EXPECT_EQ(std::memcmp(done->MapGrid().Data(), wanted->MapGrid().Data(), CellGrid::SlotCount * sizeof(MapCell)), 0)
        << c.name;
  }
}

TEST_F(ApplyTest, RunsAreReproducible) {
  const std::string script = Script(
      "tile-set 1\nauto 0 0\nauto 4 0\nauto 8 8\nsmall-set 2\nsmall 30 30\nsmall 31 31\n"
      "tile-set 3\nfill 40 40\n");
  const auto first = dir / "first.map", second = dir / "second.map";
  ASSERT_EQ(RunTool({"apply", "--new", "60x60", script, "-o", first.string()}).code, 0);
  ASSERT_EQ(RunTool({"apply", "--new", "60x60", script, "-o", second.string()}).code, 0);
  std::string a = ReadBytes(first), b = ReadBytes(second);
  ASSERT_EQ(a.size(), b.size());
  // Guards the loop below, which writes up to index 34.
  ASSERT_GT(a.size(), 35u);
  // The save time, bytes 27..34 of the header, differs between runs.
  for (std::size_t i = 27; i <= 34; ++i) a[i] = b[i] = 0;
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace tarnwick
