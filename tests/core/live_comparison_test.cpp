/*
 * Checks two trackers of marked cells: MapComparison, which marks where a map differs from
 * another, and ConflictResolution, which marks merge conflicts still open. Both are used alike:
 * CompareAll once, then CompareRect over the touched cells after an edit is committed, with Take
 * writing a chosen side into a MapEdit. The tests compare again before reading marks that an edit
 * should have changed. Reading a map to compare with and checking a conflict list against a map
 * are covered too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/compare/change_outlines.h"
#include "core/compare/conflict_resolution.h"
#include "core/compare/map_comparison.h"
#include "core/compare/map_diff.h"
#include "core/util/program_random.h"
#include "support/map_fixture.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::MapSetup;

// Every marked cell with its kind, in order.
std::vector<std::array<std::int32_t, 3>> MarksOf(const MarkedCells& marks) {
  std::vector<std::array<std::int32_t, 3>> listed;
  for (std::int64_t i = 0; i < marks.Count(); ++i) {
    const CellPoint cell = marks.At(i);
    listed.push_back({cell.X, cell.Y, marks.KindAt(cell.X, cell.Y)});
  }
  return listed;
}

// What diff finds between the two maps, as marks.
std::vector<std::array<std::int32_t, 3>> DiffMarks(const MapValue& map, const MapValue& other) {
  // Works the answer out afresh from both whole maps, which makes it the reference for marks that
  // were updated piece by piece.
  const MapDiff diff = MapDiff::Between(CellColumns::Of(map), CellColumns::Of(other));
  std::vector<std::array<std::int32_t, 3>> listed;
  for (std::size_t i = 0; i < diff.Count(); ++i)
    listed.push_back({diff.CellAt(i).X, diff.CellAt(i).Y, DiffOutlineKind(diff.LayersAt(i))});
  return listed;
}

// A few layers of a few cells, at random.
void Scribble(MapCell& cell, ProgramRandom& random) {
  // Changes one layer per call. The values run from 0 to 3, so a scribble can also clear a layer
  // or happen to match the other map, making marks vanish as well as appear.
  const CellLayer layer = AllCellLayers[static_cast<std::size_t>(random.Below(CellLayerCount))];
  SetLayerValue(cell, layer, static_cast<std::uint32_t>(random.Below(4)));
}

std::unique_ptr<MapDocument> MapOf(std::int32_t width, std::int32_t height, ProgramRandom& random) {
  auto doc = std::make_unique<MapDocument>();
  MapSetup setup{*doc};
  setup.Size(width, height).Loaded();
  // About one cell in three gets a scribble; the rest stay empty.
  for (std::int32_t x = 0; x < width; ++x)
    for (std::int32_t y = 0; y < height; ++y)
      if (random.Below(3) == 0) Scribble(setup(x, y), random);
  return doc;
}

// Edits strewn over the map, each compared again only over the cells it changed, leave the
// marks a comparison of the whole maps makes; maps of other sizes are compared over the larger.
TEST(MapComparison, MarksFollowEditsAsAWholeComparisonWouldMarkThem) {
  // The second pair is wider but shorter, the third wider and shorter the other way round in size:
  // 6 x 14 against 10 x 10 is compared over 10 x 14, so neither map covers the whole area.
  const struct {
    std::int32_t width, height, otherWidth, otherHeight;
  } cases[] = {{12, 9, 12, 9}, {12, 9, 15, 7}, {6, 14, 10, 10}};
  for (const auto& c : cases) {
    ProgramRandom random;
    auto doc = MapOf(c.width, c.height, random);
    auto other = MapOf(c.otherWidth, c.otherHeight, random);
    const std::vector<std::array<std::int32_t, 3>> expectedAtStart = DiffMarks(doc->Map(), other->Map());
    MapComparison comparison(other->Map());
    comparison.CompareAll(CellColumns::Of(doc->Map()));
    EXPECT_EQ(MarksOf(comparison.Marks()), expectedAtStart);
    EXPECT_EQ(comparison.Marks().Width(), std::max(c.width, c.otherWidth));
    for (int round = 0; round < 30; ++round) {
      // Keeps the touched cells inside the edited map: with a width of 12, x is at most 9 and the
      // exclusive right edge at most 11.
      const std::int32_t x = random.Below(c.width - 2), y = random.Below(c.height - 2);
      const CellRect touched{x, y, x + 1 + random.Below(2), y + 1 + random.Below(2)};
      {
        MapEdit edit = doc->BeginEdit("Scribble");
        for (std::int32_t cx = touched.Left; cx < touched.Right; ++cx)
          for (std::int32_t cy = touched.Top; cy < touched.Bottom; ++cy) Scribble(*edit.CellAt(cx, cy), random);
        edit.Commit();
      }
      // Only the touched cells are compared again; marks elsewhere carry over from earlier rounds.
      comparison.CompareRect(CellColumns::Of(doc->Map()), touched);
      // Stops at the first round that disagrees, since later rounds would inherit its wrong marks.
      ASSERT_EQ(MarksOf(comparison.Marks()), DiffMarks(doc->Map(), comparison.Other())) << "round " << round;
    }
  }
}

TEST(MapComparison, TakingTheOthersValueCopiesTheLayersThatDiffer) {
  auto doc = std::make_unique<MapDocument>();
  auto other = std::make_unique<MapDocument>();
  {
    MapSetup mine{*doc};
    mine.Size(4, 3);
    // The tiles agree in both maps, so they must appear neither in the marks nor among the listed
    // layers. Light and object differ.
    mine(1, 1).BackImage = 8;
    mine(1, 1).Light = 2;
    MapSetup theirs{*other};
    theirs.Size(6, 3);
    theirs(1, 1).BackImage = 8;
    theirs(1, 1).Light = 5;
    theirs(1, 1).FrontImage = 3;
    theirs(1, 1).ObjectLibrary = 2;
    theirs(1, 1).Trailer = 7;
    // Column 5 lies beyond the 4-wide map but inside the 6-wide one, so its light still counts as
    // a difference.
    theirs(5, 0).Light = 1;
  }
  MapComparison comparison(other->Map());
  comparison.CompareAll(CellColumns::Of(doc->Map()));
  // Two layers differ here, which gives the shared kind; the single layer at (5, 0) below gives
  // that layer's own kind.
  EXPECT_EQ(comparison.Marks().KindAt(1, 1), SeveralLayersKind);
  EXPECT_EQ(comparison.Marks().KindAt(5, 0), DiffOutlineKind(CellLayerSet::Of(CellLayer::Light)));
  // Each pair holds this map's value, then the other's. The object packs library 2 above image
  // value 3, against 0 for the empty cell.
  const std::vector<ListedLayer> expected = {{CellLayer::Object, {0, 2u << 16 | 3u}}, {CellLayer::Light, {2, 5}}};
  EXPECT_EQ(comparison.ListedAt(CellColumns::Of(doc->Map()), 1, 1), expected);

  {
    MapEdit edit = doc->BeginEdit("Take Other");
    EXPECT_TRUE(comparison.Take(edit, CellColumns::Of(doc->Map()), 1, 1, ComparedSide::Other));
    EXPECT_FALSE(comparison.Take(edit, CellColumns::Of(doc->Map()), 5, 0, ComparedSide::Other)) << "outside this map";
    EXPECT_FALSE(comparison.Take(edit, CellColumns::Of(doc->Map()), 1, 1, ComparedSide::Theirs)) << "no such side";
    edit.Commit();
  }
  const MapCell& taken = doc->MapGrid().At(1, 1);
  EXPECT_EQ(taken.Light, 5);
  EXPECT_EQ(taken.FrontImage, 3);
  EXPECT_EQ(taken.ObjectLibrary, 2);
  EXPECT_EQ(taken.BackImage, 8);
  EXPECT_EQ(taken.Trailer, 0) << "the trailer is no layer";
  EXPECT_EQ(doc->MapGrid().At(5, 0).Light, 0);
  // The accepted take changed two layers, yet it is one undo step because both went into a single
  // edit.
  EXPECT_EQ(doc->History().Count(), 1u);
  // The marks learn of the committed edit only through this call.
  comparison.CompareRect(CellColumns::Of(doc->Map()), CellRect::OfCell(1, 1));
  EXPECT_EQ(comparison.Marks().KindAt(1, 1), 0);
  EXPECT_TRUE(comparison.ListedAt(CellColumns::Of(doc->Map()), 1, 1).empty());
}

TEST(MapComparison, OnlyAWholeMapInTheCurrentFormatIsReadToCompareWith) {
  testing::TempDir dir;
  MapValue doc;
  MapSetup{doc}.Size(5, 4)(2, 3).Light = 9;
  ASSERT_TRUE(WriteMapFile(doc, dir / "whole.map"));
  std::string bytes;
  {
    std::ifstream in(dir / "whole.map", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Cutting 20 bytes off the end leaves the start of a valid map, so the reader has to notice that
  // the rest is incomplete.
  std::ofstream(dir / "short.map", std::ios::binary) << bytes.substr(0, bytes.size() - 20);
  std::ofstream(dir / "text.map") << "not a map at all";
  std::filesystem::create_directory(dir / "folder.map");

  MapValue read;
  // Shows first that an intact file is accepted, so the refusals below come from what is wrong
  // with each file.
  ASSERT_TRUE(ReadMapToCompareWith(dir / "whole.map", read));
  EXPECT_EQ(read.MapGrid().At(2, 3).Light, 9);
  for (const char* name : {"short.map", "text.map", "folder.map", "missing.map"}) {
    // A fresh value for each name, so that comparing it with a default one reveals a partly filled
    // result.
    MapValue refused;
    const Result result = ReadMapToCompareWith(dir / name, refused);
    EXPECT_EQ(result.Kind(), ResultKind::Error) << name;
    EXPECT_FALSE(result.Reason().empty()) << name;
    EXPECT_TRUE(refused == MapValue()) << name << ": the value is untouched";
  }
}

// Gives all four versions of the map the same size, which the check then holds against the open
// map.
ConflictList ListOf(std::int32_t width, std::int32_t height, std::vector<MergeConflict> conflicts) {
  ConflictList list;
  list.Base = list.Ours = list.Theirs = list.Out = {width, height};
  list.Conflicts = std::move(conflicts);
  return list;
}

TEST(ConflictResolution, AListIsCheckedAgainstTheMapItIsResolvedIn) {
  MapDocument doc;
  MapSetup{doc}.Size(8, 6);
  // After the cell and layer come the base, ours and theirs values: 0, 2 and 3.
  const MergeConflict light{2, 3, CellLayer::Light, 0, 2, 3};
  const MergeConflict tiles{2, 3, CellLayer::BigTile, 0, 4, 5};
  // A repeated layer is refused by cell and layer alone: the second light entry carries other
  // values, 1, 1 and 1, and is still a duplicate.
  const struct {
    const char* what;
    ConflictList list;
    const char* problem;  // in the reason; nullptr when accepted
  } cases[] = {
      {"two layers of one cell", ListOf(8, 6, {light, tiles}), nullptr},
      {"no conflicts", ListOf(8, 6, {}), nullptr},
      {"another size", ListOf(8, 7, {light}), "8 x 7"},
      {"a layer twice", ListOf(8, 6, {light, tiles, {2, 3, CellLayer::Light, 1, 1, 1}}), "lights of cell (2, 3)"},
      // Within the objects' largest value, but bit 15 is the front mark's, not the object's.
      {"a value its layer cannot hold", ListOf(8, 6, {{5, 1, CellLayer::Object, 0, 0x8000, 1}}),
       "objects of cell (5, 1) a value"},
  };
  for (const auto& c : cases) {
    const Result result = CheckConflictsFor(c.list, CellColumns::Of(doc.Map()));
    if (c.problem == nullptr) {
      EXPECT_TRUE(result) << c.what << ": " << result.Reason();
    } else {
      EXPECT_EQ(result.Kind(), ResultKind::Error) << c.what;
      // Looks for a fragment only, so the rest of the reason can be reworded freely.
      EXPECT_NE(result.Reason().find(c.problem), std::string::npos) << c.what << ": " << result.Reason();
    }
  }
}

// A conflict leaves the list when a side is taken and comes back while its layer no longer
// holds the side taken: an undo of the take, or a later edit of the layer.
TEST(ConflictResolution, AConflictIsOpenUntilASideIsTakenAndAgainWhileTheLayerLeavesIt) {
  MapDocument doc;
  {
    MapSetup setup{doc};
    setup.Size(8, 6);
    // Each conflicted layer starts out with its ours value: light 2, tile 4, and tick 1, which
    // packs to 1 << 8. The conflicts are open all the same, because holding a side's value is not
    // the same as having taken it.
    setup(2, 3).Light = 2;
    setup(2, 3).BackImage = 4;
    setup(6, 1).AniTick = 1;
  }
  ConflictResolution conflicts({{6, 1, CellLayer::Animation, 0, 1u << 8, 2u << 8},
                                {2, 3, CellLayer::Light, 0, 2, 3},
                                {2, 3, CellLayer::BigTile, 0, 4, 5}});
  // Made once and passed again after each edit, so the test relies on it showing the document's
  // current cells, not a snapshot.
  const CellColumns map = CellColumns::Of(doc.Map());
  conflicts.CompareAll(map);
  // Marks come out by column, (2, 3) before (6, 1), although the conflicts were given the other
  // way round.
  EXPECT_EQ(MarksOf(conflicts.Marks()), (std::vector<std::array<std::int32_t, 3>>{{2, 3, ConflictKind}, {6, 1, ConflictKind}}));
  // The four values are what the cell holds now, then ours, theirs and base.
  const std::vector<ListedLayer> both = {{CellLayer::BigTile, {4, 4, 5, 0}}, {CellLayer::Light, {2, 2, 3, 0}}};
  EXPECT_EQ(conflicts.ListedAt(map, 2, 3), both);

  // The edit is committed before the cell is compared again, so the marks are worked out from the
  // finished change.
  const auto take = [&](std::int32_t x, std::int32_t y, ComparedSide side) {
    MapEdit edit = doc.BeginEdit("Take");
    EXPECT_TRUE(conflicts.Take(edit, map, x, y, side));
    edit.Commit();
    conflicts.CompareRect(map, CellRect::OfCell(x, y));
  };
  take(2, 3, ComparedSide::Theirs);
  EXPECT_EQ(doc.MapGrid().At(2, 3).Light, 3);
  EXPECT_EQ(doc.MapGrid().At(2, 3).BackImage, 5);
  // One take settles both conflicts of the cell, leaving only the mark at (6, 1).
  EXPECT_EQ(conflicts.Marks().KindAt(2, 3), 0);
  EXPECT_EQ(conflicts.Marks().Count(), 1);

  // Undo puts back light 2 and tile 4. Those are the ours values, but theirs was the side taken,
  // so the conflicts open again.
  ASSERT_TRUE(doc.Undo());
  conflicts.CompareRect(map, CellRect::OfCell(2, 3));
  EXPECT_EQ(conflicts.Marks().KindAt(2, 3), ConflictKind) << "undoing the take opens the conflicts again";
  // The side taken is remembered across the undo: once the cell holds 3 and 5 again, no new take
  // is needed.
  ASSERT_TRUE(doc.Redo());
  conflicts.CompareRect(map, CellRect::OfCell(2, 3));
  EXPECT_EQ(conflicts.Marks().KindAt(2, 3), 0);

  take(6, 1, ComparedSide::Ours);
  // The one step is the earlier take of theirs. An edit that changes nothing adds no step, but the
  // choice still closes the conflict.
  EXPECT_EQ(doc.History().Count(), 1u) << "ours is what the cell holds: no step";
  EXPECT_EQ(conflicts.Marks().Count(), 0);
  {
    MapEdit edit = doc.BeginEdit("Light");
    // 7 is neither side's value, so the light departs from the 3 that was taken.
    edit.SetLight(2, 3, 7);
    edit.Commit();
  }
  conflicts.CompareRect(map, CellRect::OfCell(2, 3));
  EXPECT_EQ(conflicts.ListedAt(map, 2, 3), (std::vector<ListedLayer>{{CellLayer::Light, {7, 2, 3, 0}}}))
      << "the light left the side taken; the tiles did not";
  MapEdit edit = doc.BeginEdit("Refused");
  // A conflict offers ours and theirs, and Other belongs to a plain comparison, so it is refused
  // even though a conflict is open here.
  EXPECT_FALSE(conflicts.Take(edit, map, 2, 3, ComparedSide::Other));
  // Column 8 is just past the last column of the 8-wide map, and no conflict is listed there.
  EXPECT_FALSE(conflicts.Take(edit, map, 8, 3, ComparedSide::Ours));
}

}  // namespace
}  // namespace tarnwick
