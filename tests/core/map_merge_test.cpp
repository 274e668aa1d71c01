#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/compare/map_merge.h"
#include "core/util/program_random.h"
#include "support/map_fixture.h"

namespace tarnwick {
namespace {

using testing::MapSetup;

struct Place {
  std::int32_t X;
  std::int32_t Y;
  friend bool operator==(const Place&, const Place&) = default;
};

class MergeRecorder : public MergeListener {
 public:
  void TookTheirs(std::int32_t x, std::int32_t y) override { taken.push_back({x, y}); }
  void Conflict(const MergeConflict& conflict) override { conflicts.push_back(conflict); }
  std::vector<Place> taken;
  std::vector<MergeConflict> conflicts;
};

// Three maps and a grid to merge them into.
struct ThreeMaps {
  std::unique_ptr<MapValue> base = std::make_unique<MapValue>();
  std::unique_ptr<MapValue> ours = std::make_unique<MapValue>();
  std::unique_ptr<MapValue> theirs = std::make_unique<MapValue>();
  std::unique_ptr<MapValue> out = std::make_unique<MapValue>();
  MergeRecorder recorder;

  MergeCounts Merge() {
    return MergeCells(CellColumns::Of(*base), CellColumns::Of(*ours), CellColumns::Of(*theirs),
                      {out->Grid().Data(), CellGrid::Size}, recorder);
  }
  const MapCell& Out(int x, int y) const { return out->MapGrid().At(x, y); }
};

// The rule of every layer: changed on one side only, that side; on both to the same value,
// that value; on both to different values, a conflict that keeps ours.
TEST(MapMerge, EachLayerTakesTheSideThatChangedIt) {
  enum Outcome { Base, Ours, Theirs, ConflictKeepsOurs };
  const struct {
    const char* what;
    std::uint32_t base, ours, theirs;
    Outcome outcome;
  } cases[] = {
      {"nobody changed it", 1, 1, 1, Base},
      {"ours changed it", 1, 2, 1, Ours},
      {"theirs changed it", 1, 1, 2, Theirs},
      {"theirs removed it", 1, 1, 0, Theirs},
      {"both changed it alike", 1, 3, 3, Ours},
      {"both changed it differently", 1, 2, 3, ConflictKeepsOurs},
      {"both added it differently", 0, 2, 3, ConflictKeepsOurs},
      {"ours removed it, theirs changed it", 1, 0, 3, ConflictKeepsOurs},
  };
  for (const CellLayer layer : AllCellLayers) {
    for (const auto& c : cases) {
      ThreeMaps maps;
      const auto setUp = [&](MapValue& map, std::uint32_t value) {
        MapSetup setup{map};
        setup.Size(4, 4);
        setup(3, 1).BackImage = 0x0101;  // another cell, the same on all sides
        SetLayerValue(setup(2, 3), layer, value);
      };
      setUp(*maps.base, c.base);
      setUp(*maps.ours, c.ours);
      setUp(*maps.theirs, c.theirs);
      const MergeCounts counts = maps.Merge();
      const std::uint32_t expected = c.outcome == Base ? c.base : c.outcome == Theirs ? c.theirs : c.ours;
      const std::string shown = std::string(CellLayerName(layer)) + ": " + c.what;
      EXPECT_EQ(LayerValue(maps.Out(2, 3), layer), expected) << shown;
      for (const CellLayer other : AllCellLayers) {
        if (other == layer) continue;
        EXPECT_EQ(LayerValue(maps.Out(2, 3), other), 0u) << shown << ", " << CellLayerName(other);
      }
      EXPECT_EQ(maps.Out(3, 1).BackImage, 0x0101) << shown;
      const std::vector<Place> taken = c.outcome == Theirs ? std::vector<Place>{{2, 3}} : std::vector<Place>{};
      EXPECT_EQ(maps.recorder.taken, taken) << shown;
      const std::vector<MergeConflict> conflicts =
          c.outcome == ConflictKeepsOurs ? std::vector<MergeConflict>{{2, 3, layer, c.base, c.ours, c.theirs}}
                                         : std::vector<MergeConflict>{};
      EXPECT_EQ(maps.recorder.conflicts, conflicts) << shown;
      EXPECT_EQ(counts.Conflicts, static_cast<std::int64_t>(conflicts.size())) << shown;
      EXPECT_EQ(counts.CellsFromTheirs, c.outcome == Theirs ? 1 : 0) << shown;
    }
  }
}

// Layers that share a field are merged apart: ours paints the tile, theirs sets the mark of the
// same BackImage, and the merged cell has both.
TEST(MapMerge, LayersThatShareAFieldMergeApart) {
  ThreeMaps maps;
  MapSetup{*maps.base}.Size(2, 2)(1, 1).BackImage = 5;
  MapSetup{*maps.ours}.Size(2, 2)(1, 1).BackImage = 9;
  {
    MapSetup theirs{*maps.theirs};
    theirs.Size(2, 2)(1, 1).BackImage = 0x8005;
    theirs(1, 1).FrontImage = 0x8000;
  }
  const MergeCounts counts = maps.Merge();
  EXPECT_EQ(maps.Out(1, 1).BackImage, 0x8009);
  EXPECT_EQ(maps.Out(1, 1).FrontImage, 0x8000);
  EXPECT_EQ(counts.Conflicts, 0);
  EXPECT_EQ(counts.CellsFromTheirs, 1);
}

// The merged map is as wide and as high as the larger side; cells outside a map are empty, so
// what one side added beyond the other's edge comes in, and a merge in place writes every cell
// of the merged size, also where ours' grid held cells beyond its map.
TEST(MapMerge, SizesThatDifferTakeTheLarger) {
  ThreeMaps maps;
  MapSetup{*maps.base}.Size(2, 2)(0, 0).Light = 1;
  {
    MapSetup ours{*maps.ours};
    ours.Size(3, 2)(0, 0).Light = 1;
    ours(2, 1).MiddleImage = 7;
    ours(1, 2).DoorIndex = 5;  // beyond ours' map: not ours
    ours(2, 2).DoorIndex = 6;
  }
  {
    MapSetup theirs{*maps.theirs};
    theirs.Size(2, 3)(0, 0).Light = 1;
    theirs(1, 2).Light = 3;
  }
  EXPECT_EQ(MergedSizeOf(CellColumns::Of(*maps.ours), CellColumns::Of(*maps.theirs)).Width, 3);
  EXPECT_EQ(MergedSizeOf(CellColumns::Of(*maps.ours), CellColumns::Of(*maps.theirs)).Height, 3);

  MergeRecorder recorder;
  const MapValue& ours = *maps.ours;
  {
    const MergeCounts counts = MergeCells(CellColumns::Of(*maps.base), CellColumns::Of(ours), CellColumns::Of(*maps.theirs),
                                          {maps.ours->Grid().Data(), CellGrid::Size}, recorder);
    EXPECT_EQ(counts.Conflicts, 0);
  }
  EXPECT_EQ(ours.MapGrid().At(0, 0).Light, 1);
  EXPECT_EQ(ours.MapGrid().At(2, 1).MiddleImage, 7);
  EXPECT_EQ(ours.MapGrid().At(1, 2).Light, 3);
  EXPECT_EQ(ours.MapGrid().At(1, 2).DoorIndex, 0);
  EXPECT_EQ(ours.MapGrid().At(2, 2).DoorIndex, 0);
  EXPECT_EQ(recorder.taken, (std::vector<Place>{{1, 2}}));
}

// The bulk comparison of columns against a merge of every cell by the rule, on three maps with
// changes strewn over them, merged into a separate grid and in place.
TEST(MapMerge, AgreesWithAMergeOfEveryCell) {
  ProgramRandom random;
  for (const bool inPlace : {false, true}) {
    ThreeMaps maps;
    {
      MapSetup base{*maps.base}, ours{*maps.ours}, theirs{*maps.theirs};
      base.Size(60, 50);
      ours.Size(60, 50);
      theirs.Size(62, 48);
      for (int x = 0; x < 62; ++x) {
        for (int y = 0; y < 50; ++y) {
          const auto tile = static_cast<std::uint16_t>(random.Below(4));
          base(x, y).BackImage = tile;
          ours(x, y).BackImage = random.Below(10) == 0 ? static_cast<std::uint16_t>(random.Below(4) | 0x8000) : tile;
          theirs(x, y).BackImage = random.Below(10) == 0 ? static_cast<std::uint16_t>(random.Below(4)) : tile;
          if (x % 7 == 0) theirs(x, y).Light = static_cast<std::uint8_t>(random.Below(3));
        }
      }
    }
    const CellColumns base = CellColumns::Of(*maps.base), ours = CellColumns::Of(*maps.ours),
                      theirs = CellColumns::Of(*maps.theirs);
    // The rule, cell by cell, into a plain array.
    std::vector<MapCell> expected(62 * 50);
    std::vector<MergeConflict> expectedConflicts;
    for (int x = 0; x < 62; ++x) {
      for (int y = 0; y < 50; ++y) {
        MapCell cell = ours.CellAt(x, y);
        for (const CellLayer layer : AllCellLayers) {
          const std::uint32_t b = LayerValue(base.CellAt(x, y), layer), o = LayerValue(ours.CellAt(x, y), layer),
                              t = LayerValue(theirs.CellAt(x, y), layer);
          if (o == b) SetLayerValue(cell, layer, t);
          if (o != b && t != b && o != t) expectedConflicts.push_back({x, y, layer, b, o, t});
        }
        expected[static_cast<std::size_t>(x * 50 + y)] = cell;
      }
    }
    MergeRecorder recorder;
    std::vector<MapCell> separate(62 * 50);
    {
      const CellColumnsOut out =
          inPlace ? CellColumnsOut{maps.ours->Grid().Data(), CellGrid::Size} : CellColumnsOut{separate.data(), 50};
      MergeCells(base, ours, theirs, out, recorder);
    }
    for (int x = 0; x < 62; ++x) {
      for (int y = 0; y < 50; ++y) {
        const MapCell& merged = inPlace ? maps.ours->MapGrid().At(x, y) : separate[static_cast<std::size_t>(x * 50 + y)];
        for (const CellLayer layer : AllCellLayers)
          ASSERT_EQ(LayerValue(merged, layer), LayerValue(expected[static_cast<std::size_t>(x * 50 + y)], layer))
              << x << ", " << y << " " << CellLayerName(layer) << (inPlace ? " in place" : "");
      }
    }
    EXPECT_EQ(recorder.conflicts, expectedConflicts);
    EXPECT_FALSE(expectedConflicts.empty());
  }
}

}  // namespace
}  // namespace tarnwick
