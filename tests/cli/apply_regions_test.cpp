/*
 * Runs the apply command on scripts of select, copy, cut, paste, delete and layers lines, then
 * checks the map it writes, its messages and its exit code. Each test begins with a temporary
 * directory holding a patterned start map, and the tool writes its result beside it. The main test
 * makes the same edit a second time in memory through the region functions, and the two grids must
 * match byte for byte. The others cover lines that find nothing to act on, lines that fail the
 * run, and the help text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/document/cell_layers.h"
#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "core/regions/region_edits.h"
#include "support/cli_runner.h"
#include "support/map_fixture.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::RunTool;
using testing::TempDir;
using testing::WriteBytes;

constexpr int MapWidth = 31;
constexpr int MapHeight = 23;

// Every cell different, in every layer.
void FillMap(MapValue& map) {
  // The sum x * 41 + y * 7 repeats only for cells 7 columns and 41 rows apart, more rows than the
  // map has. A block copied from the wrong place therefore shows up in a comparison.
  testing::MapSetup setup(map);
  setup.Size(MapWidth, MapHeight);
  for (int x = 0; x < MapWidth; ++x)
    for (int y = 0; y < MapHeight; ++y) {
      MapCell& cell = setup(x, y);
      for (const CellLayer layer : AllCellLayers)
        SetLayerValue(cell, layer, static_cast<std::uint32_t>(x * 41 + y * 7 + static_cast<int>(layer) * 3 + 1));
      cell.Trailer = 10;
    }
}

CellSelection Rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  CellSelection selection;
  // The last two numbers are exclusive edges, not sizes: Rect(2, 2, 4, 4) adds {2, 2, 6, 6}, which
  // is columns and rows 2 to 5.
  selection.Add({x, y, x + w, y + h});
  return selection;
}

class ApplyRegionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapValue map;
    FillMap(map);
    ASSERT_TRUE(WriteMapFile(map, start));
  }
  std::string Script(const std::string& text) {
    const auto path = dir / "regions.txt";
    // Each call overwrites the same file, so a script has to be run before the next one is made.
    WriteBytes(path, text);
    return path.string();
  }
  testing::CliRun Apply(const std::string& text) {
    return RunTool({"apply", start.string(), Script(text), "-o", out.string()});
  }
  std::unique_ptr<MapDocument> Read(const std::filesystem::path& path) {
    auto doc = std::make_unique<MapDocument>();
    EXPECT_TRUE(ReadMapFile(*doc, path, false));
    return doc;
  }

  TempDir dir;
  const std::filesystem::path start = dir / "start.map";
  const std::filesystem::path out = dir / "out.map";
};

struct ScriptCase {
  const char* name;
  const char* script;
  // The same, done with the region operations on the start map.
  std::function<void(MapDocument&)> same;
};

TEST_F(ApplyRegionsTest, TheLinesDoWhatTheRegionOperationsDo) {
  // The "chosen layers" lambda captures this by reference, so it must outlive the cases.
  const CellLayerSet tilesAndObjects = *ParseCellLayerSet("tiles,objects");
  const ScriptCase cases[] = {
      {"copy and paste twice", "select 2 2 4 4\ncopy\npaste 11 9\npaste 20 3\n",
       [](MapDocument& doc) {
         const CellClip clip = CopyRegion(doc, Rect(2, 2, 4, 4));
         // The script says 11 9, but a paste corner moves down to even cells, here 10 8. In the
         // same way 20 3 becomes 20 2.
         PasteClip(doc, clip, 10, 8, CellLayerSet::All());
         PasteClip(doc, clip, 20, 2, CellLayerSet::All());
       }},
      {"a selection widened to even cells", "select 3 3 2 2\ncopy\npaste 10 10\n",
       [](MapDocument& doc) { PasteClip(doc, CopyRegion(doc, Rect(2, 2, 4, 4)), 10, 10, CellLayerSet::All()); }},
      {"two rectangles, one past the map", "select 0 0 4 2\nselect 26 18 10 10\ncopy\npaste 8 8\n",
       [](MapDocument& doc) {
         CellSelection selection = Rect(0, 0, 4, 2);
         selection.Add({26, 18, 36, 28});
         PasteClip(doc, CopyRegion(doc, selection), 8, 8, CellLayerSet::All());
       }},
      {"chosen layers", "layers tiles,objects\nselect 0 0 6 6\ncopy\npaste 14 14\n",
       [&](MapDocument& doc) { PasteClip(doc, CopyRegion(doc, Rect(0, 0, 6, 6)), 14, 14, tilesAndObjects); }},
      {"cut, then paste elsewhere", "select 4 4 4 4\nlayers objects\ncut\nlayers all\npaste -3 0\n",
       [](MapDocument& doc) {
         CellClip clip;
         CutRegion(doc, Rect(4, 4, 4, 4), CellLayerSet::Of(CellLayer::Object), clip);
         // Rounding goes down below zero as well: -3 becomes -4, not -2.
         PasteClip(doc, clip, -4, 0, CellLayerSet::All());
       }},
      {"delete of some layers", "layers lights,doors\nselect 10 10 8 8\ndelete\n",
       [](MapDocument& doc) { DeleteRegion(doc, Rect(10, 10, 8, 8), *ParseCellLayerSet("lights,doors")); }},
      {"select none starts afresh", "select 0 0 4 4\nselect none\nselect 6 6 2 2\ndelete\n",
       [](MapDocument& doc) { DeleteRegion(doc, Rect(6, 6, 2, 2), CellLayerSet::All()); }},
      {"a paste is a step that undo takes back", "select 0 0 4 4\ncopy\npaste 8 8\npaste 12 12\nundo\n",
       [](MapDocument& doc) { PasteClip(doc, CopyRegion(doc, Rect(0, 0, 4, 4)), 8, 8, CellLayerSet::All()); }},
  };
  for (const ScriptCase& c : cases) {
    const auto run = Apply(c.script);
    ASSERT_EQ(run.code, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.err, "") << c.name;
    // Read afresh for each case, so that the edits of one lambda do not leak into the next
    // expectation.
    const auto expected = Read(start);
    c.same(*expected);
    const auto done = Read(out);
    // The comparison runs over every slot of the fixed-size grid, not just the 31 x 23 cells of
    // the map.
    EXPECT_EQ(std::memcmp(done->MapGrid().Data(), expected->MapGrid().Data(), CellGrid::SlotCount * sizeof(MapCell)), 0)
        << c.name;
  }
}

TEST_F(ApplyRegionsTest, NothingToActOnIsReportedAndTheRunGoesOn) {
  const std::string script = Script(
      "copy\npaste 0 0\nselect 40 0 2 2\ncut\ndelete\nselect 0 0 2 2\ncopy\npaste 4 4\n");
  const auto run = RunTool({"apply", start.string(), script, "-o", out.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, script + ":1: copy: nothing is selected on the map\n" + script +
                         ":2: paste 0 0: nothing has been copied\n" + script +
                         ":3: select 40 0 2 2: outside the map 31 x 23\n" + script +
                         ":4: cut: nothing is selected on the map\n" + script +
                         ":5: delete: nothing is selected on the map\n");
  const auto done = Read(out);
  EXPECT_EQ(std::memcmp(done->CellAt(4, 4), done->CellAt(0, 0), sizeof(MapCell)), 0) << "the last lines ran";
}

TEST_F(ApplyRegionsTest, ABadLineNamesItsNumberAndWritesNothing) {
  const char* const lines[] = {
      "select 1 2 3",    "select 0 0 0 4",  "select -1 0 2 2", "select 999 0 2 2", "select 0 0 1000 2",
      "select nothing",  "paste 1",         "paste 999 0",     "paste 0 -999",     "paste a b",
      "layers trees",    "layers",          "layers tiles,",   "layers all none",  "copy now",
      "cut 1",           "delete all",
  };
  for (const char* line : lines) {
    const std::string script = Script(std::string("select 0 0 2 2\n") + line + "\n");
    const auto run = RunTool({"apply", start.string(), script, "-o", out.string()});
    EXPECT_EQ(run.code, 1) << line;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the wording after the line number is left open.
    EXPECT_EQ(run.err.rfind(script + ":2: ", 0), 0u) << line << ": " << run.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << line;
  }
}

TEST_F(ApplyRegionsTest, TheHelpNamesTheLines) {
  const auto run = RunTool({"apply", "--help"});
  ASSERT_EQ(run.code, 0);
  for (const char* word : {"select X Y W H", "select none", "copy", "cut | delete", "paste X Y", "layers LIST"})
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace tarnwick
