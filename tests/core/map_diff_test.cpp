/*
 * Runs CompareCells, MapDiff and CompareHeaders on small inputs built in memory and checks the
 * answers against lists written out by hand. MapSetup fills the values, CellColumns::Of presents
 * them for comparison, and DiffRecorder gathers the callbacks so that Diff can hand them back as
 * one vector. The expected lists are ordered by x and then by y, because the order of the reports
 * is checked along with their content. One test builds its list with a plain loop over the cells
 * instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/compare/map_diff.h"
#include "core/segments/segment_file.h"
#include "core/util/program_random.h"
#include "support/map_fixture.h"

namespace tarnwick {
namespace {

using testing::MapSetup;

struct Reported {
  std::int32_t X;
  std::int32_t Y;
  std::vector<LayerChange> Changes;
  friend bool operator==(const Reported&, const Reported&) = default;
};

class DiffRecorder : public CellDiffListener {
 public:
  void CellDiffers(std::int32_t x, std::int32_t y, std::span<const LayerChange> changes) override {
    // The span only views the caller's data, so the changes are copied to outlast the callback.
    cells.push_back({x, y, {changes.begin(), changes.end()}});
  }
  std::vector<Reported> cells;
};

// Also checks that the returned count equals the number of callbacks, so that rule is tested by
// each comparison made through here.
std::vector<Reported> Diff(const CellColumns& a, const CellColumns& b) {
  DiffRecorder recorder;
  const std::int64_t count = CompareCells(a, b, recorder);
  EXPECT_EQ(count, static_cast<std::int64_t>(recorder.cells.size()));
  return recorder.cells;
}

// One layer changed in one cell is reported as that layer alone, with both packed values; the
// layers that share a field (tiles and marks share BackImage, objects and marks FrontImage)
// stay apart.
TEST(MapDiff, EachLayerChangedAloneIsReportedAlone) {
  for (const CellLayer layer : AllCellLayers) {
    for (const std::uint32_t value : {1u, LayerValueLimit(layer)}) {
      auto before = std::make_unique<MapValue>();
      auto after = std::make_unique<MapValue>();
      MapSetup{*before}.Size(3, 3)(1, 2).BackImage = 0x8005;  // a tile and a mark beside the change
      MapSetup setup{*after};
      setup.Size(3, 3)(1, 2).BackImage = 0x8005;
      // XOR with a nonzero value always gives a different layer value, even in the two layers that
      // 0x8005 has already filled.
      SetLayerValue(setup(1, 2), layer, LayerValue(setup(1, 2), layer) ^ value);
      const MapCell& was = before->MapGrid().At(1, 2);
      const MapCell& now = after->MapGrid().At(1, 2);
      const std::vector<Reported> expected = {{1, 2, {{layer, LayerValue(was, layer), LayerValue(now, layer)}}}};
      EXPECT_EQ(Diff(CellColumns::Of(*before), CellColumns::Of(*after)), expected) << CellLayerName(layer) << " " << value;
    }
  }
}

TEST(MapDiff, CellsThatDifferOnlyInTheTrailerAreTheSame) {
  auto before = std::make_unique<MapValue>();
  auto after = std::make_unique<MapValue>();
  MapSetup{*before}.Size(2, 2)(0, 1).Trailer = 10;
  MapSetup{*after}.Size(2, 2)(0, 1).Trailer = 0;
  EXPECT_TRUE(Diff(CellColumns::Of(*before), CellColumns::Of(*after)).empty());
}

// The larger map's extra cells are compared with empty ones, and what a grid holds beyond its
// map's size is not the map's.
TEST(MapDiff, CellsOutsideAMapAreEmpty) {
  auto small = std::make_unique<MapValue>();
  auto large = std::make_unique<MapValue>();
  {
    MapSetup setup{*small};
    setup.Size(2, 2)(0, 0).Light = 1;
    // (2, 2) is just past a 2 x 2 map but inside the 3 x 4 one, so this 9 must count as 0 and the
    // change be reported as 0 to 2.
    setup(2, 2).Light = 9;  // beyond the map
    setup(5, 0).Light = 9;
  }
  {
    MapSetup setup{*large};
    setup.Size(3, 4)(0, 0).Light = 1;
    setup(2, 2).Light = 2;
    setup(1, 3).MiddleImage = 4;
  }
  // x is the major key: (1, 3) comes before (2, 2) although its y is larger.
  const std::vector<Reported> expected = {{1, 3, {{CellLayer::SmallTile, 0, 4}}}, {2, 2, {{CellLayer::Light, 0, 2}}}};
  EXPECT_EQ(Diff(CellColumns::Of(*small), CellColumns::Of(*large)), expected);
  const std::vector<Reported> backwards = {{1, 3, {{CellLayer::SmallTile, 4, 0}}}, {2, 2, {{CellLayer::Light, 2, 0}}}};
  EXPECT_EQ(Diff(CellColumns::Of(*large), CellColumns::Of(*small)), backwards);
}

TEST(MapDiff, ASegmentIsFortyByForty) {
  auto a = std::make_unique<SegmentBlock>();
  auto b = std::make_unique<SegmentBlock>();
  b->At(39, 39).AniFrame = 0x83;
  b->At(39, 39).AniTick = 2;
  // Written last but expected first, since column 0 precedes column 39.
  b->At(0, 39).DoorIndex = 1;
  // The animation value packs the tick above the frame: 2 * 256 + 0x83 = 0x283.
  const std::vector<Reported> expected = {{0, 39, {{CellLayer::Door, 0, 1}}}, {39, 39, {{CellLayer::Animation, 0, 0x283}}}};
  EXPECT_EQ(Diff(CellColumns::Of(*a), CellColumns::Of(*b)), expected);
}

// The bulk comparison of columns against a comparison of every cell of the larger extent, on
// maps of several sizes with differences strewn over them.
TEST(MapDiff, AgreesWithAComparisonOfEveryCell) {
  ProgramRandom random;
  // The pairs cover equal sizes, one map wider while the other is taller, and one map inside the
  // other.
  const struct {
    int widthA, heightA, widthB, heightB;
  } sizes[] = {{40, 30, 40, 30}, {40, 30, 35, 33}, {1, 1, 7, 3}, {999, 5, 999, 5}};
  for (const auto& size : sizes) {
    auto a = std::make_unique<MapValue>();
    auto b = std::make_unique<MapValue>();
    MapSetup setupA{*a}, setupB{*b};
    setupA.Size(size.widthA, size.heightA);
    setupB.Size(size.widthB, size.heightB);
    // Both grids are filled to the larger extent, so the smaller map holds values beyond its size
    // that must still compare as empty.
    for (int x = 0; x < std::max(size.widthA, size.widthB); ++x) {
      for (int y = 0; y < std::max(size.heightA, size.heightB); ++y) {
        const auto value = static_cast<std::uint16_t>(random.Below(3));
        setupA(x, y).MiddleImage = value;
        // A redraw can give the same value again, so the expected list has to come from comparing
        // cells, not from counting redraws.
        setupB(x, y).MiddleImage = random.Below(8) == 0 ? static_cast<std::uint16_t>(random.Below(3)) : value;
        if (random.Below(50) == 0) setupB(x, y).FrontImage = 0x8000;
      }
    }
    const CellColumns before = CellColumns::Of(*a), after = CellColumns::Of(*b);
    std::vector<Reported> expected;
    // Reused from cell to cell: only the first count entries belong to the cell just compared.
    CellChanges changes;
    for (int x = 0; x < std::max(size.widthA, size.widthB); ++x)
      for (int y = 0; y < std::max(size.heightA, size.heightB); ++y)
        if (const int count = ChangedLayers(before.CellAt(x, y), after.CellAt(x, y), changes); count > 0)
          expected.push_back({x, y, {changes.begin(), changes.begin() + count}});
    EXPECT_EQ(Diff(before, after), expected) << size.widthA << " x " << size.heightA;
  }
}

TEST(MapDiff, IsWalkedByPosition) {
  auto a = std::make_unique<MapValue>();
  auto b = std::make_unique<MapValue>();
  MapSetup{*a}.Size(10, 10);
  {
    MapSetup setup{*b};
    setup.Size(10, 10)(2, 7).Light = 1;
    setup(2, 7).MiddleImage = 3;
    setup(5, 0).BackImage = 0x8000;
    setup(9, 9).DoorOffset = 4;
  }
  const MapDiff diff = MapDiff::Between(CellColumns::Of(*a), CellColumns::Of(*b));
  // Four writes but three cells, because two of them change different layers of (2, 7).
  ASSERT_EQ(diff.Count(), 3u);
  EXPECT_EQ(diff.CellAt(0).X, 2);
  EXPECT_EQ(diff.CellAt(0).Y, 7);
  const std::vector<LayerChange> first(diff.ChangesAt(0).begin(), diff.ChangesAt(0).end());
  // The layers come in layer order, not in the order written: Light was set first.
  EXPECT_EQ(first, (std::vector<LayerChange>{{CellLayer::SmallTile, 0, 3}, {CellLayer::Light, 0, 1}}));
  EXPECT_EQ(diff.LayersAt(0), CellLayerSet::Of(CellLayer::SmallTile).With(CellLayer::Light));
  EXPECT_EQ(diff.LayersAt(1), CellLayerSet::Of(CellLayer::Marks));

  // FirstFrom gives the index of the first changed cell at or after a position, in x then y order.
  // From (2, 8) the cell (2, 7) is already passed, so the answer is 1, the cell (5, 0). Past the
  // last change it is 3, the same as Count().
  const struct {
    int x, y;
    std::size_t first;
  } from[] = {{0, 0, 0}, {2, 7, 0}, {2, 8, 1}, {5, 0, 1}, {5, 1, 2}, {9, 9, 2}, {9, 10, 3}, {10, 0, 3}};
  for (const auto& c : from) EXPECT_EQ(diff.FirstFrom(c.x, c.y), c.first) << c.x << ", " << c.y;
  EXPECT_EQ(diff.Find(5, 0), std::optional<std::size_t>(1));
  EXPECT_EQ(diff.Find(5, 1), std::nullopt);
}

TEST(MapDiff, HeadersDifferInSizeAndTitle) {
  const HeaderFacts base{10, 20, "Quorvantelish"};
  // {20, 10} has the same area as {10, 20}, so width and height have to be compared one by one.
  const struct {
    HeaderFacts other;
    bool size, title;
  } cases[] = {{{10, 20, "Quorvantelish"}, false, false},
               {{11, 20, "Quorvantelish"}, true, false},
               {{10, 21, "Quorvantelish"}, true, false},
               {{10, 20, "Quorvantelisk"}, false, true},
               {{20, 10, ""}, true, true}};
  for (const auto& c : cases) {
    const HeaderDifference difference = CompareHeaders(base, c.other);
    EXPECT_EQ(difference.Size, c.size) << c.other.Width << " " << c.other.Title;
    EXPECT_EQ(difference.Title, c.title) << c.other.Width << " " << c.other.Title;
    EXPECT_EQ(difference.Any(), c.size || c.title);
  }
}

}  // namespace
}  // namespace tarnwick
