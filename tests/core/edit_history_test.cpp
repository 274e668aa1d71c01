/*
 * Exercises the undo history at three levels: documents driven by tool events or direct edits, an
 * EditHistory fed hand-made changes, and a single EditStep being packed or joined. The document
 * tests mostly copy a window of cells after each step and check that undo, redo and jumps land on
 * exactly those copies. The others check which steps a byte budget drops, when a step continues an
 * earlier stroke, and that packing loses nothing. The step below the newest may be packed beside
 * the test, so several tests wait for that before looking at the result. The merging of changed
 * cells into rectangles by RegionBuilder is tested here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/document/edit_history.h"
#include "core/document/map_document.h"
#include "core/document/region_builder.h"
#include "core/objects/object_set.h"
#include "support/map_fixture.h"
#include "support/tool_fixture.h"

namespace tarnwick {
namespace {

using testing::ToolFixture;

// The cells every tool of the random sequences below can reach, as a copy.
constexpr int Reach = 100;
using Window = std::vector<MapCell>;

// Copies column by column, so two windows line up cell for cell. It reads 100 x 100 cells even on
// the 48 x 48 maps of the random sequences, so an edit that spills over the map's edge is compared
// as well.
Window WindowOf(const MapDocument& doc) {
  Window cells;
  cells.reserve(Reach * Reach);
  for (int x = 0; x < Reach; ++x)
    for (int y = 0; y < Reach; ++y) cells.push_back(doc.MapGrid().At(x, y));
  return cells;
}

// Compares every byte of the cells, so a new field in MapCell is covered without a change here.
// The sizes are compared first because memcmp would otherwise read past the shorter window.
bool Same(const Window& a, const Window& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(MapCell)) == 0;
}

// One random mouse event on a 48 x 48 map: a press of any tool, or a drag that paints.
void RandomEvent(ToolFixture& f, std::mt19937& random) {
  struct Choice {
    ToolMode tool;
    DrawMode draw;
    bool drag;
  };
  // Repeating a tool with drag set or not gives it both kinds of event; tools without a drag row
  // are only pressed. Adding or removing a row shifts what every seed produces, and with it the
  // step counts the tests ask for.
  static constexpr Choice choices[] = {
      {ToolMode::Auto, DrawMode::BigTile, false},      {ToolMode::Auto, DrawMode::BigTile, true},
      {ToolMode::Normal, DrawMode::BigTile, false},    {ToolMode::Fill, DrawMode::BigTile, false},
      {ToolMode::FillAttribute, DrawMode::BigTile, false}, {ToolMode::Attribute, DrawMode::BigTile, false},
      {ToolMode::Attribute, DrawMode::BigTile, true},  {ToolMode::Eraser, DrawMode::Object, false},
      {ToolMode::Eraser, DrawMode::Object, true},      {ToolMode::Auto, DrawMode::SmallTile, false},
      {ToolMode::Auto, DrawMode::SmallTile, true},     {ToolMode::Normal, DrawMode::Object, false},
      {ToolMode::Normal, DrawMode::ObjectSet, false},  {ToolMode::Normal, DrawMode::Light, false},
      {ToolMode::Normal, DrawMode::Door, false},
  };
  // The draws below happen in a fixed order from one generator, so a seed named in a failure
  // message replays the same events. An extra draw anywhere changes all events after it.
  const Choice& c = choices[random() % std::size(choices)];
  f.tools.Tool = c.tool;
  f.tools.Draw = c.draw;
  f.tools.SelectedTileSet = static_cast<int>(random() % 3);
  f.tools.SelectedSmallTileSet = static_cast<int>(random() % 2);
  f.tools.SelectedTile = static_cast<int>(random() % 150);
  f.tools.SelectedObject = static_cast<int>(random() % 40);
  f.host.lightAnswer = static_cast<int>(random() % 5);
  f.host.doorByteAnswer = static_cast<std::uint8_t>(random());
  const int col = static_cast<int>(random() % 48);
  const int row = static_cast<int>(random() % 48);
  ShiftState shift;
  shift.Ctrl = random() % 3 == 0;
  shift.Shift = random() % 4 == 0;
  shift.Alt = random() % 5 == 0;
  if (c.drag) {
    shift.Left = true;
    // Auto drags have Ctrl forced on; the other drags keep it at one chance in three.
    shift.Ctrl = shift.Ctrl || c.tool == ToolMode::Auto;
    f.Move(col, row, shift);
  } else {
    f.Press(col, row, random() % 4 == 0 ? MouseButton::Right : MouseButton::Left, shift);
  }
}

// The maps after each step of a random sequence of events: maps[i] after step i.
std::vector<Window> RandomHistory(ToolFixture& f, unsigned seed, int events) {
  std::mt19937 random(seed);
  ObjectSet set;
  set.Entries = {ObjectSetEntry{0, 0, 7, 3}, ObjectSetEntry{1, 1, -1, 4}};
  f.tools.CurrentObjectSet = set;
  f.host.doorAnswered = true;
  f.doc->NewMap(48, 48);
  // The untouched map goes in first, so maps holds one entry more than the history has steps and
  // maps[0] is the state with everything undone.
  std::vector<Window> maps = {WindowOf(*f.doc)};
  for (int i = 0; i < events; ++i) {
    const std::size_t stepsBefore = f.doc->History().Count();
    RandomEvent(f, random);
    const std::size_t steps = f.doc->History().Count();
    // An event may add one step at most. Anything else fails the check below, since a second step
    // would have no map of its own and shift every later index.
    if (steps == stepsBefore + 1) {
      maps.push_back(WindowOf(*f.doc));
    } else {
      EXPECT_EQ(steps, stepsBefore) << "seed " << seed << " event " << i;
      // A drag that joined its stroke's step; otherwise nothing changed.
      maps.back() = WindowOf(*f.doc);
    }
  }
  return maps;
}

TEST(EditHistoryProperty, UndoingAndRedoingWalksTheMapsOfTheSteps) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    ToolFixture f;
    const std::vector<Window> maps = RandomHistory(f, seed, 60);
    // One less than the maps, because maps[0] belongs to no step.
    const std::size_t n = maps.size() - 1;
    ASSERT_EQ(f.doc->History().Count(), n) << "seed " << seed;
    ASSERT_GT(n, 10u) << "seed " << seed << ": most events change the map";

    std::mt19937 random(seed * 7919);
    for (int round = 0; round < 6; ++round) {
      const std::size_t at = f.doc->History().Current();
      // k runs from 0 to at, so the undos never pass the first step and each must succeed.
      const std::size_t k = random() % (at + 1);
      for (std::size_t i = 0; i < k; ++i) ASSERT_TRUE(f.doc->Undo());
      ASSERT_TRUE(Same(WindowOf(*f.doc), maps[at - k])) << "seed " << seed << ": " << k << " undos from " << at;
      // j runs from 0 to the number of steps now undone. With n = 40, at = 40 and k = 15 the
      // position is 25, and j is drawn from 0 to 15.
      const std::size_t j = random() % (n - (at - k) + 1);
      for (std::size_t i = 0; i < j; ++i) ASSERT_TRUE(f.doc->Redo());
      ASSERT_TRUE(Same(WindowOf(*f.doc), maps[at - k + j])) << "seed " << seed << ": then " << j << " redos";
    }
    f.doc->GoToStep(0);
    EXPECT_TRUE(Same(WindowOf(*f.doc), maps[0]));
    EXPECT_FALSE(f.doc->Undo()) << "nothing before the first step";
    f.doc->GoToStep(n);
    EXPECT_TRUE(Same(WindowOf(*f.doc), maps[n]));
    EXPECT_FALSE(f.doc->Redo()) << "nothing after the last step";
  }
}

TEST(EditHistoryProperty, ANewStepAfterUndoDropsTheRedoSteps) {
  ToolFixture f;
  const std::vector<Window> maps = RandomHistory(f, 99, 20);
  // Four maps mean at least three steps, so both undos below succeed and a step remains under
  // them.
  ASSERT_GE(maps.size(), 4u);
  ASSERT_TRUE(f.doc->Undo());
  ASSERT_TRUE(f.doc->Undo());
  const std::size_t kept = f.doc->History().Current();
  f.tools.Tool = ToolMode::Normal;
  f.tools.Draw = DrawMode::Light;
  // The random events answer 0 to 4 for the light, so 200 differs from whatever they set, and the
  // press is sure to change the cell and record a step.
  f.host.lightAnswer = 200;
  f.Press(47, 47);
  EXPECT_EQ(f.doc->History().Count(), kept + 1);
  EXPECT_FALSE(f.doc->History().CanRedo());
  ASSERT_TRUE(f.doc->Undo());
  // The new step took the place of the two undone ones, so a single undo returns to the map they
  // were undone to.
  EXPECT_TRUE(Same(WindowOf(*f.doc), maps[kept]));
}

// Steps of `cells` changed cells each, in the area a brush would cover.
void RecordSteps(EditHistory& history, int steps, int cells) {
  for (int s = 0; s < steps; ++s) {
    std::vector<CellChange> changes;
    for (int c = 0; c < cells; ++c) {
      CellChange change;
      // Steps start 5000 slots apart and their cells 3 apart. With 300 cells the last is at 897,
      // so no two steps share a slot and the slots of a step ascend.
      change.Slot = static_cast<std::uint32_t>(s * 5000 + c * 3);
      change.After.Light = static_cast<std::uint8_t>(s + c);
      change.After.MiddleImage = static_cast<std::uint16_t>(s * 31 + c * 17);
      changes.push_back(change);
    }
    history.Record("Step " + std::to_string(s), std::move(changes));
  }
}

TEST(EditHistoryBudget, TheOldestStepsGoFirstAndNeverTheNewest) {
  // The same steps are first recorded without a budget to learn their size, so the budget below
  // follows the storage format instead of a fixed number of bytes.
  EditHistory unlimited;
  RecordSteps(unlimited, 40, 300);
  ASSERT_EQ(unlimited.Count(), 40u);
  const std::size_t all = unlimited.KeptBytes();

  EditHistory history(all / 2);
  RecordSteps(history, 40, 300);
  // The step below the newest is packed beside the caller; the oldest go once it is.
  history.FinishPacking();
  EXPECT_LT(history.Count(), 40u) << "the budget holds half the bytes";
  EXPECT_GE(history.Count(), 2u);
  EXPECT_LE(history.KeptBytes(), all / 2);
  EXPECT_EQ(history.Step(history.Count() - 1).Name(), "Step 39") << "the newest is kept";
  // Steps are named from 0, so the oldest name left equals the number dropped: with 18 kept, 22
  // went and the first is "Step 22". OldestPosition gives the same 22, while Position stays at 40.
  EXPECT_EQ(history.Step(0).Name(), "Step " + std::to_string(40 - history.Count())) << "the oldest went";
  EXPECT_EQ(history.Position(), 40u) << "positions still count every step";
  EXPECT_EQ(history.OldestPosition(), 40u - history.Count());

  // No step fits in one byte, so this budget drops all it is allowed to drop.
  EditHistory tiny(1);
  RecordSteps(tiny, 5, 300);
  tiny.FinishPacking();
  EXPECT_EQ(tiny.Count(), 1u) << "one step alone above the budget is still kept";
  EXPECT_TRUE(tiny.CanUndo());
}

TEST(EditHistoryBudget, ADocumentUndoesOnlyTheStepsItKept) {
  auto doc = std::make_unique<MapDocument>();
  for (int s = 0; s < 30; ++s) {
    // The edit is recorded when it goes out of scope at the end of each pass, which gives one step
    // for each row; row s gets the light s + 1.
    MapEdit edit = doc->BeginEdit("Light");
    for (int c = 0; c < 200; ++c) edit.SetLight(c, s, s + 1);
  }
  const std::size_t steps = doc->History().Count();
  ASSERT_EQ(steps, 30u);
  doc->SetHistoryBudget(doc->History().KeptBytes() / 3);
  // Read straight after the budget is set: the steps over it are dropped at once, without waiting
  // for another edit.
  const std::size_t kept = doc->History().Count();
  ASSERT_LT(kept, steps);
  while (doc->Undo()) {
  }
  EXPECT_EQ(doc->MapGrid().At(0, 29).Light, 0) << "the kept steps are undone";
  // The newest dropped step wrote row steps - kept - 1. With 10 of 30 kept that is row 19, which
  // still holds 20.
  EXPECT_EQ(doc->MapGrid().At(0, static_cast<int>(steps - kept - 1)).Light, steps - kept)
      << "a dropped step stays done";
  // Undoing all that is kept stops short of the starting map, so reaching the oldest position must
  // not count as unmodified.
  EXPECT_TRUE(doc->Modified()) << "the loaded map is out of reach";
}

// Large steps one after another, each packed beside the edits that follow while they are undone
// and redone: every map comes back, the steps below the newest end packed, and the newest stays
// open for a stroke to join.
TEST(EditHistoryProperty, StepsPackedBesideTheEditsGiveBackEveryMap) {
  auto doc = std::make_unique<MapDocument>();
  doc->NewMap(200, 200);
  std::vector<Window> maps = {WindowOf(*doc)};
  for (int s = 0; s < 6; ++s) {
    {
      // The inner block ends the edit, so its step is recorded before the map is copied and
      // undone.
      MapEdit edit = doc->BeginEdit("Rows");
      for (int x = 0; x < Reach; ++x) {
        MapCell* column = edit.ColumnRows(x, 0, Reach);
        // Each step writes its own range, s * 40 to s * 40 + 36, so from the second step on every
        // cell in the window changes. The largest value, 5 * 40 + 36 = 236, still fits the byte.
        for (int y = 0; y < Reach; ++y) column[y].Light = static_cast<std::uint8_t>(s * 40 + (x + y) % 37);
      }
    }
    maps.push_back(WindowOf(*doc));
    // At once, while the step below may still be packing.
    ASSERT_TRUE(doc->Undo());
    ASSERT_TRUE(Same(WindowOf(*doc), maps[maps.size() - 2])) << "step " << s << " undone";
    ASSERT_TRUE(doc->Redo());
    ASSERT_TRUE(Same(WindowOf(*doc), maps.back())) << "step " << s << " redone";
  }
  // Without this wait the step below the newest might still be open when Packed is checked.
  doc->FinishHistoryPacking();
  const EditHistory& history = doc->History();
  ASSERT_EQ(history.Count(), 6u);
  for (std::size_t i = 0; i + 1 < history.Count(); ++i) EXPECT_TRUE(history.Step(i).Packed()) << "step " << i;
  EXPECT_FALSE(history.Step(5).Packed()) << "the newest stays open";
  // The test sees 6 and the body starts with 5, the map before the newest step; the last pass
  // compares maps[0]. These undos read the steps from their packed form, except the newest.
  for (std::size_t back = maps.size() - 1; back-- > 0;) {
    ASSERT_TRUE(doc->Undo());
    ASSERT_TRUE(Same(WindowOf(*doc), maps[back])) << "back to " << back;
  }
}

// One changed cell, so that a step is made.
std::vector<CellChange> OneChange(int slot) {
  CellChange change;
  change.Slot = static_cast<std::uint32_t>(slot);
  change.After.Light = 1;
  return {change};
}

// Each case records steps that name the stroke of an earlier step to continue (by the order
// they were recorded in, -1 for none), joins and undoes; then the strokes of the steps kept are
// named the same way.
TEST(EditHistoryStrokes, AStepContinuesAStrokeOnlyRightAfterAStepOfIt) {
  struct Op {
    char kind;   // 'r' record, 'j' join the newest step, 'u' undo
    int of = -1;  // 'r': the recorded step whose stroke it continues
  };
  struct Case {
    const char* name;
    std::vector<Op> ops;
    // For each step left in the history, oldest first, the index in the recording order of the
    // step that names its stroke.
    std::vector<int> strokes;
  };
  // Only the id of a stroke's first step continues it, and only while the step applied last
  // belongs to that stroke. In the fourth case the third step names step 1, whose stroke is 0, so
  // it starts stroke 2. In the last case step 0 is undone and then replaced, so the new step finds
  // nothing to continue and is its own stroke, 1.
  const std::vector<Case> table = {
      {"the blocks of one drag", {{'r'}, {'r', 0}, {'r', 0}}, {0, 0, 0}},
      {"presses alone", {{'r'}, {'r'}, {'r', -1}}, {0, 1, 2}},
      {"a stroke another step came between", {{'r'}, {'r'}, {'r', 0}}, {0, 1, 2}},
      {"a stroke is named by its first block", {{'r'}, {'r', 0}, {'r', 1}}, {0, 0, 2}},
      {"a joined step stays in its stroke", {{'r'}, {'r', 0}, {'j'}, {'r', 0}}, {0, 0, 0}},
      {"after an undo, the step before is the one applied", {{'r'}, {'r', 0}, {'u'}, {'r', 0}}, {0, 0}},
      {"nothing applied before", {{'r'}, {'u'}, {'r', 0}}, {1}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    EditHistory history;
    std::vector<EditHistory::StepId> recorded;
    int slot = 0;
    for (const Op& op : c.ops) {
      if (op.kind == 'u') {
        (void)history.StepBack();
        continue;
      }
      // Joining takes the id recorded last, so a 'j' needs an 'r' before it and no undo between
      // them.
      const EditHistory::StepId joined = op.kind == 'j' ? recorded.back() : EditHistory::NoStep;
      const EditHistory::StepId stroke = op.of >= 0 ? recorded[static_cast<std::size_t>(op.of)] : EditHistory::NoStep;
      const EditHistory::StepId id = history.Record("Step", OneChange(++slot), joined, stroke);
      // Joined changes are not added here, so the indices in the table count 'r' entries only.
      if (op.kind == 'r') recorded.push_back(id);
    }
    std::vector<int> strokes;
    for (std::size_t i = 0; i < history.Count(); ++i) {
      const auto first = std::find(recorded.begin(), recorded.end(), history.StrokeAt(i));
      strokes.push_back(first == recorded.end() ? -1 : static_cast<int>(first - recorded.begin()));
    }
    EXPECT_EQ(strokes, c.strokes);
  }
}

TEST(EditHistoryStrokes, AStrokeGoesOnWhenItsFirstBlocksWentForTheBudget) {
  EditHistory history(1);
  const EditHistory::StepId first = history.Record("Auto", OneChange(1));
  (void)history.Record("Auto", OneChange(2), EditHistory::NoStep, first);
  (void)history.Record("Auto", OneChange(3), EditHistory::NoStep, first);
  history.FinishPacking();  // the budget holds once the step below is packed
  ASSERT_EQ(history.Count(), 1u) << "the budget keeps the newest step only";
  // The step that gave the stroke its id is gone, yet the id still names the stroke. A drag can
  // therefore go on after its first blocks were dropped.
  ASSERT_NE(history.IdAt(0), first);
  EXPECT_EQ(history.StrokeAt(0), first);
}

TEST(EditStepPacking, PackedStepsGiveBackTheSameChanges) {
  std::mt19937 random(5);
  for (const int count : {1, 2, 37, 5000}) {
    std::vector<CellChange> changes;
    std::uint32_t slot = random() % 1000;
    for (int i = 0; i < count; ++i) {
      CellChange change;
      change.Slot = slot;
      // The gap is at least 1, so slots never repeat. Most gaps are 1 to 3 and every seventh can
      // reach 3000, which mixes dense runs with long jumps.
      slot += 1 + random() % (i % 7 == 0 ? 3000 : 3);
      auto* before = reinterpret_cast<unsigned char*>(&change.Before);
      auto* after = reinterpret_cast<unsigned char*>(&change.After);
      // Some byte positions vary, some are the same in every cell.
      for (std::size_t b = 0; b < sizeof(MapCell); ++b) {
        before[b] = b % 3 == 0 ? static_cast<unsigned char>(random()) : 0;
        after[b] = b % 5 == 0 ? static_cast<unsigned char>(random()) : 7;
      }
      changes.push_back(change);
    }
    // The changes arrive out of order, so the ascending slots checked below come from the step
    // itself and not from this loop.
    std::shuffle(changes.begin(), changes.end(), random);
    EditStep step("Fill", changes);
    // Taken before packing, this is what the packed step is compared with, entry by entry.
    const std::vector<CellChange> open = step.Changes();
    step.Pack();
    ASSERT_TRUE(step.Packed());
    const std::vector<CellChange> packed = step.Changes();
    ASSERT_EQ(packed.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < packed.size(); ++i) {
      ASSERT_EQ(packed[i].Slot, open[i].Slot) << count;
      ASSERT_EQ(std::memcmp(&packed[i].Before, &open[i].Before, sizeof(MapCell)), 0) << count << " " << i;
      ASSERT_EQ(std::memcmp(&packed[i].After, &open[i].After, sizeof(MapCell)), 0) << count << " " << i;
      if (i > 0) {
        ASSERT_LT(packed[i - 1].Slot, packed[i].Slot) << "sorted by slot";
      }
    }
    EXPECT_EQ(step.CellCount(), static_cast<std::size_t>(count));
    for (const bool after : {false, true}) {
      std::size_t i = 0;
      step.ForEachCell(after, [&](std::uint32_t slot, const MapCell& cell) {
        // Inside the lambda a failed assertion leaves only this call, not the test. It keeps
        // open[i] within bounds if the step hands out too many cells.
        ASSERT_LT(i, open.size());
        EXPECT_EQ(slot, open[i].Slot);
        EXPECT_EQ(std::memcmp(&cell, after ? &open[i].After : &open[i].Before, sizeof(MapCell)), 0) << count;
        ++i;
      });
      EXPECT_EQ(i, open.size()) << "every cell, read in place";
    }
  }
}

TEST(EditStepJoining, LaterChangesKeepTheFirstBeforeAndTakeTheLastAfter) {
  auto cell = [](std::uint8_t light) {
    MapCell c{};
    c.Light = light;
    return c;
  };
  EditStep step("Eraser", {CellChange{10, cell(1), cell(2)}, CellChange{30, cell(1), cell(2)}});
  // Slot 30 went from 1 to 2 and now from 2 to 3, so it is kept as one change from 1 to 3. Slot 20
  // is new and lands between 10 and 30, although it is passed last.
  step.Join({CellChange{30, cell(2), cell(3)}, CellChange{20, cell(5), cell(6)}});
  const std::vector<CellChange> changes = step.Changes();
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].Slot, 10u);
  EXPECT_EQ(changes[1].Slot, 20u);
  EXPECT_EQ(changes[1].Before.Light, 5);
  EXPECT_EQ(changes[2].Slot, 30u);
  EXPECT_EQ(changes[2].Before.Light, 1) << "the stroke's first Before";
  EXPECT_EQ(changes[2].After.Light, 3) << "its last After";
}

TEST(RegionBuilderTest, CoalescesChangedCellsIntoFewRectanglesThatHoldThemAll) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> cells;
    std::size_t rectangles;  // 0: only check what they hold
  };
  std::vector<std::pair<int, int>> wholeMap, checkerboard, twoFar, column;
  // Even columns and rows from 0 to 998 give 500 * 500 = 250,000 cells, none touching another. One
  // rectangle is still expected, so the builder may cover cells that were never added.
  for (int x = 0; x < 999; x += 2)
    for (int y = 0; y < 999; y += 2) checkerboard.emplace_back(x, y);
  for (int x = 0; x < 999; ++x)
    for (int y = 0; y < 999; ++y) wholeMap.emplace_back(x, y);
  twoFar = {{3, 3}, {900, 500}};
  for (int y = 100; y < 300; ++y) column.emplace_back(77, y);
  const std::vector<Case> cases = {
      {"one cell", {{5, 9}}, 1},
      {"a big tile's block", {{4, 6}, {5, 6}, {4, 7}, {5, 7}}, 1},
      {"two cells far apart", twoFar, 2},
      {"a column", column, 1},
      {"the whole map", wholeMap, 1},
      {"every big-tile corner of the map", checkerboard, 1},
      {"grid corner", {{1010, 1010}, {1009, 1010}}, 1},
  };
  for (const Case& c : cases) {
    RegionBuilder builder;
    for (const auto& [x, y] : c.cells) builder.Add(x, y);
    const CellRegion region = builder.Take();
    if (c.rectangles != 0) {
      EXPECT_EQ(region.size(), c.rectangles) << c.name;
    }
    CellRect bounds;
    for (const auto& [x, y] : c.cells) {
      bounds = bounds.United(CellRect::OfCell(x, y));
      ASSERT_TRUE(std::any_of(region.begin(), region.end(), [&](const CellRect& r) { return r.Contains(x, y); }))
          << c.name << " loses " << x << "," << y;
    }
    for (const CellRect& rect : region) {
      // The union equals the bounds only when the rectangle lies inside them, so merging may fill
      // gaps but not reach past the outermost changed cells.
      EXPECT_EQ(rect.United(bounds), bounds) << c.name << ": nothing outside the changed cells' bounds";
    }
    EXPECT_TRUE(builder.Take().empty()) << c.name << ": taking empties the builder";
  }
  RegionBuilder builder;
  builder.Add(5, 9);
  // Cell (5, 9) must not grow to the 2 x 2 block of a big tile around it.
  EXPECT_EQ(builder.Take(), CellRegion{CellRect::OfCell(5, 9)}) << "a single cell stays exact";
}

// The step below the newest is packed beside this thread; once it is, the budget may drop it.
// Undo and redo never do: the step they were asked for is the one they take, down to the first.
TEST(EditHistoryPacking, UndoAndRedoTakeTheirStepWhateverThePackingLeftAboveTheBudget) {
  EditHistory history(1);
  (void)history.Record("A", OneChange(1));
  (void)history.Record("B", OneChange(2));
  // B is undone while A may still be in packing, so the step handed out must not depend on how far
  // that has come.
  EXPECT_EQ(history.StepBack().Name(), "B");
  // Unlike FinishPacking in the tests above, this wait leaves the steps over the budget in place,
  // so A can still be undone.
  history.WaitUntilPacked();
  ASSERT_TRUE(history.CanUndo());
  EXPECT_EQ(history.StepBack().Name(), "A");
  EXPECT_EQ(history.Current(), 0u);
  EXPECT_EQ(history.StepForward().Name(), "A");
  EXPECT_EQ(history.StepForward().Name(), "B");
  // Both steps remain although the budget is one byte, because walking through the history drops
  // nothing.
  EXPECT_EQ(history.Count(), 2u) << "the budget waits for the next step";
}

}  // namespace

}  // namespace tarnwick
