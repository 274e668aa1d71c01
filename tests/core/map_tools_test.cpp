/*
 * Checks the table that pairs a tool mode and a drawing mode with a tool, against expected answers
 * written out as literals. Find picks a tool, and the tool is then asked for its step name, its
 * cursor preview or whether it strokes. The tests touch neither a map nor mouse events, so a
 * failure here points at the choice of tool or at the tool's own answers.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/tools/map_tool.h"

namespace tarnwick {
namespace {

// Which tool answers each pair of tool mode and drawing mode, by the step its changes make.
TEST(ToolTableTest, EveryPairFindsItsTool) {
  const ToolMode modes[] = {ToolMode::Auto,      ToolMode::Normal, ToolMode::Fill,  ToolMode::FillAttribute,
                            ToolMode::Attribute, ToolMode::Eraser, ToolMode::Select};
  // The casts probe the raw values 2 and 7. Auto, Normal and the two fills answer them with an
  // empty step name, while Attribute and Eraser answer alike for all eight values.
  const DrawMode draws[] = {DrawMode::BigTile, DrawMode::SmallTile, static_cast<DrawMode>(2), DrawMode::Object,
                            DrawMode::ObjectSet, DrawMode::Light, DrawMode::Door, static_cast<DrawMode>(7)};
  // Rows: tool modes in the order above; columns: drawing modes in the order above.
  const char* expected[7][8] = {
      {"Auto", "Small Tile", "", "Place Object", "Place Set", "Light", "Door", ""},
      {"Normal", "", "", "Place Object", "Place Set", "Light", "Door", ""},
      {"Fill", "", "", "Place Object", "Place Set", "Light", "Door", ""},
      {"Fill Attribute", "", "", "Place Object", "Place Set", "Light", "Door", ""},
      {"Attribute", "Attribute", "Attribute", "Attribute", "Attribute", "Attribute", "Attribute", "Attribute"},
      {"Eraser", "Eraser", "Eraser", "Eraser", "Eraser", "Eraser", "Eraser", "Eraser"},
      // Selecting places nothing, whatever the drawing mode.
      {"", "", "", "", "", "", "", ""},
  };
  const ToolTable table;
  // Find returns a tool for the pairs that place nothing as well, so StepName can be called on the
  // result unchecked.
  for (int m = 0; m < 7; ++m)
    for (int d = 0; d < 8; ++d)
      EXPECT_EQ(std::string(table.Find(modes[m], draws[d]).StepName()), expected[m][d])
          << "tool " << static_cast<int>(modes[m]) << ", drawing " << static_cast<int>(draws[d]);
}

TEST(ToolTableTest, ThePreviewFollowsTheTool) {
  struct Case {
    const char* name;
    ToolMode tool;
    DrawMode draw;
    CursorPreview expected;
  };
  // The cell tells the roundings apart: down to a multiple of four gives (4, 4), down to an even
  // cell gives (6, 6), and no rounding leaves (7, 6).
  const ToolCell cell{7, 6};
  const Case cases[] = {
      {"auto snaps to its block", ToolMode::Auto, DrawMode::BigTile, {true, {4, 4}, false}},
      {"small tiles do not snap", ToolMode::Auto, DrawMode::SmallTile, {true, {7, 6}, false}},
      {"a set's footprint", ToolMode::Normal, DrawMode::ObjectSet, {true, {7, 6}, true}},
      {"the eraser is one cell in any mode", ToolMode::Eraser, DrawMode::ObjectSet, {true, {7, 6}, false}},
      {"the attribute brush shows none", ToolMode::Attribute, DrawMode::BigTile, {false, {7, 6}, false}},
      {"no tool still shows the cell", ToolMode::Fill, DrawMode::SmallTile, {true, {7, 6}, false}},
      {"selecting starts on an even cell", ToolMode::Select, DrawMode::ObjectSet, {true, {6, 6}, false}},
  };
  const ToolTable table;
  for (const Case& c : cases) {
    ToolState tools;
    tools.Tool = c.tool;
    tools.Draw = c.draw;
    const CursorPreview cursor = table.Find(c.tool, c.draw).Cursor(cell, tools);
    EXPECT_EQ(cursor.Shown, c.expected.Shown) << c.name;
    // A hidden preview is compared no further, so the position given in the attribute brush's row
    // is never checked.
    if (cursor.Shown) {
      EXPECT_EQ(cursor.At.col, c.expected.At.col) << c.name;
      EXPECT_EQ(cursor.At.row, c.expected.At.row) << c.name;
      EXPECT_EQ(cursor.Footprint, c.expected.Footprint) << c.name;
    }
  }
}

TEST(ToolTableTest, OnlyTheBrushesStroke) {
  const ToolTable table;
  EXPECT_TRUE(table.Find(ToolMode::Eraser, DrawMode::BigTile).Strokes());
  EXPECT_TRUE(table.Find(ToolMode::Attribute, DrawMode::Object).Strokes());
  EXPECT_FALSE(table.Find(ToolMode::Auto, DrawMode::BigTile).Strokes()) << "a Ctrl-drag is a step per block";
  EXPECT_FALSE(table.Find(ToolMode::Auto, DrawMode::SmallTile).Strokes()) << "and a step per move";
}

}  // namespace
}  // namespace tarnwick
