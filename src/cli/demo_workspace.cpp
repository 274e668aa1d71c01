/*
 * Builds a demo workspace on disk: five image libraries, a set file, a tile attribute file and a
 * map. WriteDemoWorkspace writes them in turn and stops at the first failure. PaintDemoMap paints
 * the map inside a single edit, through a Painter that holds the tool state and the random numbers
 * for all steps. Later steps look at or cover what earlier ones laid down, so their order matters.
 */
#include "cli/demo_workspace.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cli/demo_art.h"
#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "core/imagelib/library_writer.h"
#include "core/objects/object_set.h"
#include "core/objects/object_set_file.h"
#include "core/tools/big_autotile.h"
#include "core/tools/small_autotile.h"
#include "core/util/file_access.h"

namespace tarnwick::cli {

namespace {

// These numbers follow the object libraries that WriteDemoWorkspace writes: Objects.qbl holds the
// nature images, Objects2.qbl the stone ones and Objects3.qbl the buildings. Numbers and files
// have to change together, or objects show the wrong pictures.
constexpr int NatureLibrary = 0;
constexpr int StoneLibrary = 1;
constexpr int BuildingLibrary = 2;

std::int32_t ObjectNumberOf(int library, int image) { return static_cast<std::int32_t>(EncodeObjectNumber(library, image)); }

// Big-tile sets, as DemoBigTiles() orders them.
enum BigSet { GrassSet = 0, SandSet = 1, WaterSet = 2, StoneSet = 3, DirtSet = 4, SnowSet = 5 };
// Small-tile sets, as DemoSmallTiles() orders them.
enum SmallSet { PathSet = 0, FlowerSet = 1, GravelSet = 2, MossSet = 3 };

// Paints through the same autotile functions as the editor's tools, with a host that does nothing.
// It refers to the document and the open edit without owning them, so both must outlive it.
class Painter {
 public:
  Painter(const MapDocument& doc, MapEdit& edit) : doc_(doc), edit_(edit), ctx_{doc, edit, tools_, random_, host_} {}

  // Grass everywhere, a random full piece per block.
  void Lawn() {
    // Pieces 0 to 4 of a set are its full ones (see IsFullOf), and the stored number is one
    // higher: a roll of 3 on the grass set stores 4, which is piece 3.
    for (int y = 0; y < DemoMapHeight; y += 2)
      for (int x = 0; x < DemoMapWidth; x += 2) edit_.SetBigTileBlock(x, y, GrassSet * BigTileSetSize + random_.Below(5) + 1);
  }

  // Auto presses on every 4 x 4 block whose centre lies inside the shape.
  template <typename Inside>
  void Patch(int set, Inside inside) {
    // The autotile function takes the set from the tool state, so it is selected before the first
    // press.
    tools_.SelectedTileSet = set;
    // A block is pressed whole or not at all, by its centre: the block at 8, 4 is tested at 10, 6.
    // A shape's outline therefore comes out in steps of four cells.
    for (int row = 0; row < DemoMapHeight; row += 4)
      for (int col = 0; col < DemoMapWidth; col += 4)
        if (inside(col + 2, row + 2)) AutoPaintBigTiles(ctx_, col, row, {});
  }

  // Tests each cell itself and not a block's centre, and leaves the outermost ring of the map
  // alone.
  template <typename Inside>
  void SmallPatch(int set, Inside inside) {
    tools_.SelectedSmallTileSet = set;
    for (int col = 1; col < DemoMapWidth - 1; ++col)
      for (int row = 1; row < DemoMapHeight - 1; ++row)
        if (inside(col, row)) AutoPaintSmallTile(ctx_, col, row, {});
  }

  // The map stores an object's number plus one, since 0 means no object.
  void Object(int x, int y, int library, int image) { edit_.SetObject(x, y, ObjectNumberOf(library, image) + 1); }

  std::int32_t Below(std::int32_t n) { return random_.Below(n); }

  // A big tile belongs to a 2 x 2 block and is looked up at the block's first cell: 7, 5 is
  // rounded down to 6, 4. A negative piece means there is no tile.
  bool IsSet(int x, int y, int set) const {
    const int piece = doc_.GetBigTilePiece(x & ~1, y & ~1);
    return doc_.GetBigTileSet(x & ~1, y & ~1) == set && piece >= 0;
  }
  // Pieces above 4 are not full ones. A cell for which IsSet holds and this does not lies on the
  // rim of its terrain.
  bool IsFullOf(int x, int y, int set) const { return IsSet(x, y, set) && doc_.GetBigTilePiece(x & ~1, y & ~1) <= 4; }

 private:
  const MapDocument& doc_;
  MapEdit& edit_;
  ToolState tools_;
  ProgramRandom random_;
  NullEditorHost host_;
  // Stays last: members are built in the order they are declared, and this one is made from those
  // above.
  ToolContext ctx_;
};

// Below 1 is inside, 1 is on the line. For centre 10, 6 and radii 26, 18 the point 23, 6 gives
// 0.25 and is inside, while 36, 6 gives exactly 1 and fails the callers' test.
double Ellipse(int x, int y, double cx, double cy, double rx, double ry) {
  return (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry);
}

void MarkCell(MapEdit& edit, int x, int y, bool back, bool front) {
  MapCell* cell = edit.CellAt(x, y);
  // Cells outside the map are skipped, so callers may mark past its edge.
  if (!cell) return;
  // A BackMark on a block's first cell would hide its big tile; the other three carry it.
  if (back && (x % 2 == 1 || y % 2 == 1)) cell->BackImage |= BackMark;
  // The mark is added to the value with an or, which leaves the image number beside it as it was.
  if (front) cell->FrontImage |= FrontMark;
}

}  // namespace

void PaintDemoMap(MapDocument& doc) {
  doc.NewMap(DemoMapWidth, DemoMapHeight);
  MapEdit edit = doc.BeginEdit("Demo");
  Painter paint(doc, edit);
  paint.Lawn();

  // Terrain: a snowfield in the north-west, a lake with a beach, a stone square, dirt roads.
  paint.Patch(SnowSet, [](int x, int y) { return Ellipse(x, y, 10, 6, 26, 18) < 1 || Ellipse(x, y, 34, 2, 14, 10) < 1; });
  // Sand goes down before the water, whose ellipses are smaller: what the lake leaves uncovered is
  // the beach.
  paint.Patch(SandSet, [](int x, int y) {
    return Ellipse(x, y, 80, 50, 26, 18) < 1 || Ellipse(x, y, 97, 61, 15, 13) < 1;
  });
  paint.Patch(WaterSet, [](int x, int y) {
    return Ellipse(x, y, 82, 50, 17, 11) < 1 || Ellipse(x, y, 96, 60, 10, 8) < 1;
  });
  paint.Patch(StoneSet, [](int x, int y) { return x >= 20 && x < 48 && y >= 52 && y < 76; });
  // The roads are one block wide. For y from 60 to 63 only the block row starting at 60 passes, as
  // its centre is at 62.
  paint.Patch(DirtSet, [](int x, int y) {
    const bool road = y >= 60 && y < 64 && x >= 48 && x < 64;
    const bool northRoad = x >= 32 && x < 36 && y >= 28 && y < 52;
    const bool field = Ellipse(x, y, 60, 20, 12, 8) < 1;
    return road || northRoad || field;
  });

  // Small tiles: a path round the square, flower beds by the houses, moss in the forest.
  paint.SmallPatch(PathSet, [](int x, int y) {
    // The ring runs two cells outside the stone square, which covers x 20 to 47 and y 52 to 75.
    // The last condition adds a single row of path leading east from it.
    return ((x == 18 || x == 49) && y >= 50 && y <= 77) || ((y == 50 || y == 77) && x >= 18 && x <= 49) ||
           (y >= 62 && y <= 62 && x > 49 && x < 66);
  });
  paint.SmallPatch(FlowerSet, [](int x, int y) {
    return (x >= 4 && x <= 8 && y >= 40 && y <= 43) || (x >= 58 && x <= 61 && y >= 74 && y <= 76) ||
           (x >= 10 && x <= 12 && y >= 60 && y <= 66);
  });
  paint.SmallPatch(GravelSet, [](int x, int y) { return x >= 68 && x <= 72 && y >= 30 && y <= 31; });
  paint.SmallPatch(MossSet, [](int x, int y) { return Ellipse(x, y, 104, 16, 6, 4) < 1; });

  // Objects: forest in the north-east, pines in the snow, rocks by the water, a village.
  for (int y = 2; y < DemoMapHeight; y += 2) {
    for (int x = 0; x < DemoMapWidth - 1; ++x) {
      // One roll per cell decides both whether something stands there and what. On full grass in
      // the forest or a grove, 0 to 29 gives a tree or bush and the rest nothing; on other full
      // grass, 0 and 1 give a plant and 2 a rock.
      const int roll = paint.Below(100);
      if (paint.IsFullOf(x, y, GrassSet)) {
        const bool forest = x > 88 && y < 40;
        const bool grove = Ellipse(x, y, 8, 28, 8, 6) < 1 || Ellipse(x, y, 108, 80, 10, 8) < 1;
        if ((forest || grove) && roll < 30) {
          const int kinds[] = {nature::BigTree, nature::MidTree, nature::Pine, nature::TallPine, nature::Bush};
          paint.Object(x, y, NatureLibrary, kinds[paint.Below(5)]);
          // Together with the loop's own step this skips the next cell, so trees never stand in
          // adjoining cells of a row: after one at 90 the next can come at 92.
          x += 1;
        } else if (roll < 2) {
          const int kinds[] = {nature::Bush, nature::FlowerBush, nature::Flowers, nature::Stump};
          paint.Object(x, y, NatureLibrary, kinds[paint.Below(4)]);
        } else if (roll < 3) {
          paint.Object(x, y, StoneLibrary, paint.Below(2) ? stone::SmallRock : stone::Rock);
        }
      } else if (paint.IsFullOf(x, y, SnowSet) && roll < 14) {
        // Of the 14 rolls that pass, 0 to 9 give a pine and 10 to 13 a stump.
        paint.Object(x, y, NatureLibrary, roll < 10 ? nature::SnowPine : nature::Stump);
        x += 1;
      } else if (paint.IsSet(x, y, SandSet) && !paint.IsSet(x, y, WaterSet) && roll < 4) {
        paint.Object(x, y, StoneLibrary, roll < 2 ? stone::SmallRock : stone::Rock);
      } else if (paint.IsSet(x, y, WaterSet) && !paint.IsFullOf(x, y, WaterSet) && roll < 8) {
        // Reeds grow only on the water's rim, as full pieces fail the test. The animation step at
        // the end finds them again by their object number.
        paint.Object(x, y, NatureLibrary, nature::Reeds);
      }
    }
  }
  // Has to run after the scattering and before the village is placed, or it would take the houses
  // away again.
  for (int x = 0; x < DemoMapWidth; ++x)
    for (int y = 52; y < 76; ++y)
      if (x >= 20 && x < 48) edit.SetObject(x, y, 0);  // the square is kept clear for the village

  // The village on the stone square: houses, a hall, a tower, a well, a stall, lamps.
  const struct Placed {
    // The doors and lights further down repeat these positions by hand: moving a building means
    // moving its door and light as well.
    int x, y, library, image;
  } village[] = {
      {22, 59, BuildingLibrary, building::Cottage}, {28, 59, BuildingLibrary, building::Cottage},
      {36, 61, BuildingLibrary, building::Hall},    {43, 63, BuildingLibrary, building::Tower},
      {30, 67, StoneLibrary, stone::Well},          {22, 72, BuildingLibrary, building::Stall},
      {26, 64, StoneLibrary, stone::Lamp},          {40, 68, StoneLibrary, stone::Lamp},
      {36, 72, StoneLibrary, stone::Barrels},       {33, 75, BuildingLibrary, building::Gate},
      {14, 30, BuildingLibrary, building::Cottage}, {56, 28, StoneLibrary, stone::Boulder},
      {70, 36, StoneLibrary, stone::Boulder},       {64, 42, StoneLibrary, stone::Rock},
  };
  for (const Placed& p : village) paint.Object(p.x, p.y, p.library, p.image);
  // A walled garden north of the square, with a fence on the open side.
  for (int x = 2; x <= 12; ++x) {
    paint.Object(x, 36, StoneLibrary, x == 2 || x == 12 ? stone::Pillar : stone::Wall);
    paint.Object(x, 46, StoneLibrary, stone::Fence);
  }
  // Only the rows between the wall at 36 and the fence at 46, so the corner pillars are not
  // replaced.
  for (int y = 37; y <= 45; ++y) {
    paint.Object(2, y, StoneLibrary, stone::FencePost);
    paint.Object(12, y, StoneLibrary, stone::FencePost);
  }

  // Marks: blocked under walls, houses and deep water; front marks on the tall buildings.
  for (int y = 0; y < DemoMapHeight; ++y)
    for (int x = 0; x < DemoMapWidth; ++x) {
      if (paint.IsFullOf(x, y, WaterSet)) MarkCell(edit, x, y, true, false);
    }
  // Each building marks three cells from its position to the right. For the stall at 22, 72 all
  // three get the front mark, but only 23, 72 gets the back mark, as 22 and 24 are first cells of
  // their blocks.
  for (const Placed& p : village)
    if (p.library == BuildingLibrary)
      for (int dx = 0; dx < 3; ++dx) MarkCell(edit, p.x + dx, p.y, true, true);
  for (int x = 2; x <= 12; ++x) MarkCell(edit, x, 36, true, false);

  // Lights by the lamps and in the tower, doors on the buildings.
  for (const auto& [x, y] : {std::pair{26, 64}, std::pair{40, 68}, std::pair{44, 58}, std::pair{15, 30}})
    edit.SetLight(x, y, 5);
  // Each door stands one cell to the right of its building's position, such as 23, 59 for the
  // cottage at 22, 59, and has an index of its own.
  const struct Door {
    int x, y, index, offset;
  } doors[] = {{23, 59, 1, 3}, {29, 59, 2, 3}, {37, 61, 3, 4}, {44, 63, 4, 2}, {15, 30, 5, 3}};
  for (const Door& d : doors) {
    // The pointer is used without a test, so these fixed positions must lie inside the map.
    MapCell* cell = edit.CellAt(d.x, d.y);
    cell->DoorIndex = static_cast<std::uint8_t>(d.index | DoorCore);
    cell->DoorOffset = static_cast<std::uint8_t>(d.offset);
  }
  // Reeds sway: a little animation.
  for (int y = 0; y < DemoMapHeight; ++y)
    for (int x = 0; x < DemoMapWidth; ++x)
      if (doc.GetObjectNumber(x, y) == ObjectNumberOf(NatureLibrary, nature::Reeds)) {
        // The number compared above has no + 1: GetObjectNumber answers the plain number, without
        // the one that Object adds for storing.
        MapCell* cell = edit.CellAt(x, y);
        cell->AniFrame = 2;
        cell->AniTick = 8;
      }
  edit.Commit();
  // The demo map is where a run starts from, not an edit to undo.
  doc.ClearHistory();
  // Comes after the commit, so that the finished painting is the state that counts as saved.
  doc.MarkSaved();
}

std::string DemoObjectSetText() {
  struct Entry {
    // dx and dy are offsets from the place where the set is put, and may be negative. Here tile
    // and object count from 0, with -1 for none, unlike the numbers passed to SetObject.
    int dx, dy, tile, object, marks, light, door, offset;
  };
  const auto object = [](int library, int image) { return ObjectNumberOf(library, image); };
  const std::vector<std::vector<Entry>> sets = {
      // A cottage with its door, blocked ground and a lamp.
      {{0, 0, -1, object(BuildingLibrary, building::Cottage), 3, 0, 0, 0},
       {1, 0, -1, -1, 1, 0, 1 | DoorCore, 3},
       {2, 0, -1, -1, 1, 0, 0, 0},
       {3, 1, -1, object(StoneLibrary, stone::Lamp), 0, 5, 0, 0}},
      // A grove: three trees and a bush.
      {{0, 0, -1, object(NatureLibrary, nature::BigTree), 2, 0, 0, 0},
       {2, 1, -1, object(NatureLibrary, nature::Pine), 2, 0, 0, 0},
       {-1, 2, -1, object(NatureLibrary, nature::MidTree), 2, 0, 0, 0},
       {1, 3, -1, object(NatureLibrary, nature::Bush), 0, 0, 0, 0}},
      // A stretch of wall between two pillars.
      {{0, 0, -1, object(StoneLibrary, stone::Pillar), 1, 0, 0, 0},
       {1, 0, -1, object(StoneLibrary, stone::Wall), 1, 0, 0, 0},
       {2, 0, -1, object(StoneLibrary, stone::Wall), 1, 0, 0, 0},
       {3, 0, -1, object(StoneLibrary, stone::Wall), 1, 0, 0, 0},
       {4, 0, -1, object(StoneLibrary, stone::Pillar), 1, 0, 0, 0}},
      // A rocky outcrop on sand.
      {{0, 0, SandSet * BigTileSetSize, object(StoneLibrary, stone::Boulder), 1, 0, 0, 0},
       {2, 1, -1, object(StoneLibrary, stone::Rock), 0, 0, 0, 0},
       {-1, 1, -1, object(StoneLibrary, stone::SmallRock), 0, 0, 0, 0}},
      // A watchtower with a light and its door.
      {{0, 0, StoneSet * BigTileSetSize, object(BuildingLibrary, building::Tower), 3, 6, 0, 0},
       {1, 0, -1, -1, 1, 0, 2 | DoorCore, 2}},
      // A market corner.
      {{0, 0, -1, object(BuildingLibrary, building::Stall), 0, 0, 0, 0},
       {2, 1, -1, object(StoneLibrary, stone::Barrels), 0, 0, 0, 0},
       {0, 2, -1, object(StoneLibrary, stone::Well), 1, 0, 0, 0}},
  };
  ObjectSetList list;
  for (const std::vector<Entry>& entries : sets) {
    ObjectSet set;
    for (const Entry& e : entries) {
      ObjectSetEntry entry{e.dx, e.dy, e.tile, e.object};
      entry.Marks = static_cast<std::uint8_t>(e.marks);
      entry.LightValue = static_cast<std::uint8_t>(e.light);
      entry.DoorValue = static_cast<std::uint8_t>(e.door);
      entry.DoorOffsetValue = static_cast<std::uint8_t>(e.offset);
      set.Entries.push_back(entry);
    }
    // Replacing at the index just past the end adds a set: the first goes to 0, the second to 1,
    // and so on in the order above.
    list.ReplaceObjectSet(list.Count(), std::move(set));
  }
  return FormatObjectSets(list);
}

Result WriteDemoWorkspace(const std::filesystem::path& dir) {
  std::error_code error;
  // A folder that is already there is no error; only failing to make one is.
  std::filesystem::create_directories(dir, error);
  if (error) return Result::Failure(error.message());
  // Every library is written with this one palette, which the images' colour indexes refer to.
  const LibraryPalette palette = DemoPalette();
  // Both header forms appear, as they do among real libraries.
  const struct {
    const char* name;
    std::vector<LibraryImage> images;
    LibraryHeaderForm form;
  } libraries[] = {
      {"Tiles.qbl", DemoBigTiles(), LibraryHeaderForm::Long60},
      {"SmTiles.Qbl", DemoSmallTiles(), LibraryHeaderForm::Short56},
      {"Objects.qbl", DemoNatureObjects(), LibraryHeaderForm::Long60},
      {"Objects2.qbl", DemoStoneObjects(), LibraryHeaderForm::Short56},
      {"Objects3.qbl", DemoBuildingObjects(), LibraryHeaderForm::Long60},
  };
  for (const auto& library : libraries)
    if (Result written = WriteLibrary(dir / library.name, palette, library.images, library.form); !written)
      return written;

  if (Result written = WriteFileAtomically(dir / "quorv.set", DemoObjectSetText()); !written) return written;
  std::string attributes;
  // One line for each big-tile set in BigSet order, with 1 for water alone: 0, 0, 1, 0, 0, 0. A
  // new set needs its place here to stay in step with Tiles.qbl.
  for (int set = 0; set < DemoBigTileSetCount; ++set) attributes += (set == WaterSet ? "1\r\n" : "0\r\n");
  if (Result written = WriteFileAtomically(dir / "Tile.Atr", attributes); !written) return written;

  auto doc = std::make_unique<MapDocument>();
  PaintDemoMap(*doc);
  // The map is written last, so a failure further up leaves the earlier files in place but writes
  // no new map.
  return WriteMapFile(doc->Map(), dir / "demo.map");
}

}  // namespace tarnwick::cli
