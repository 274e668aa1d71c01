#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/tools/mouse_dispatch.h"
#include "support/tool_fixture.h"

namespace tarnwick {
namespace {

using testing::ToolFixture;

ShiftState Keys(bool left, bool ctrl = false, bool alt = false, bool right = false) {
  ShiftState shift;
  shift.Left = left;
  shift.Ctrl = ctrl;
  shift.Alt = alt;
  shift.Right = right;
  return shift;
}

class RecordingPlacement : public PlacementTools {
 public:
  void PlaceObject(ToolContext&, int col, int row, const ShiftState&) override { Note("PlaceObject", col, row); }
  void PlaceObjectSet(ToolContext&, int col, int row, const ShiftState&) override {
    Note("PlaceObjectSet", col, row);
  }
  void SetLightAt(ToolContext&, int col, int row) override { Note("SetLightAt", col, row); }
  void EditLightAt(ToolContext&, int col, int row) override { Note("EditLightAt", col, row); }
  void EditDoorAt(ToolContext&, int col, int row) override { Note("EditDoorAt", col, row); }

  std::vector<std::string> calls;

 private:
  void Note(const char* name, int col, int row) {
    calls.push_back(std::string(name) + " " + std::to_string(col) + "," + std::to_string(row));
  }
};

class MouseDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.dispatch.SetPlacementTools(&placement);
    // Beyond any map, yet copied by every snapshot: tells whether one was taken.
    f.doc->MapGrid.At(1005, 1005).Light = 77;
  }
  bool SnapshotTaken() const { return f.doc->UndoGrid.At(1005, 1005).Light == 77; }
  bool SameGrid(const CellGrid& a, const CellGrid& b) const {
    return std::memcmp(a.Data(), b.Data(), CellGrid::SlotCount * sizeof(MapCell)) == 0;
  }

  ToolFixture f;
  RecordingPlacement placement;
};

TEST_F(MouseDispatchTest, PressDispatchTable) {
  struct Case {
    const char* name;
    ToolMode tool;
    DrawMode draw;
    MouseButton button;
    ShiftState shift;
    bool edits;           // snapshot taken and Modified set
    const char* placed;  // the placement tool called, if any
  };
  const auto L = MouseButton::Left, R = MouseButton::Right, M = MouseButton::Middle;
  const ShiftState none;
  const Case cases[] = {
      {"auto big", ToolMode::Auto, DrawMode::BigTile, L, none, true, nullptr},
      {"normal big without a tile", ToolMode::Normal, DrawMode::BigTile, L, none, true, nullptr},
      {"fill big", ToolMode::Fill, DrawMode::BigTile, L, none, true, nullptr},
      {"fill attribute right", ToolMode::FillAttribute, DrawMode::BigTile, R, none, true, nullptr},
      {"fill attribute middle", ToolMode::FillAttribute, DrawMode::BigTile, M, none, true, nullptr},
      {"fill attribute small", ToolMode::FillAttribute, DrawMode::SmallTile, L, none, false, nullptr},
      {"auto small", ToolMode::Auto, DrawMode::SmallTile, L, none, true, nullptr},
      {"normal small", ToolMode::Normal, DrawMode::SmallTile, L, none, false, nullptr},
      {"fill small", ToolMode::Fill, DrawMode::SmallTile, L, none, false, nullptr},
      {"object", ToolMode::Normal, DrawMode::Object, L, none, true, "PlaceObject 3,4"},
      {"object set", ToolMode::Fill, DrawMode::ObjectSet, L, none, true, "PlaceObjectSet 3,4"},
      {"light", ToolMode::Auto, DrawMode::Light, L, none, true, "SetLightAt 3,4"},
      {"light with alt", ToolMode::Auto, DrawMode::Light, L, Keys(false, false, true), true, "EditLightAt 3,4"},
      {"door", ToolMode::FillAttribute, DrawMode::Door, L, none, true, "EditDoorAt 3,4"},
      {"eraser right", ToolMode::Eraser, DrawMode::Object, R, none, true, nullptr},
      {"attribute middle", ToolMode::Attribute, DrawMode::SmallTile, M, none, true, nullptr},
      {"auto right", ToolMode::Auto, DrawMode::BigTile, R, none, false, nullptr},
      {"object right", ToolMode::Normal, DrawMode::Object, R, none, false, nullptr},
      {"draw mode 2", ToolMode::Auto, static_cast<DrawMode>(2), L, none, false, nullptr},
      {"draw mode 7", ToolMode::Auto, static_cast<DrawMode>(7), L, none, false, nullptr},
  };
  for (const Case& c : cases) {
    SetUp();
    f.doc->UndoGrid.At(1005, 1005).Light = 0;
    f.doc->SetModified(false);
    placement.calls.clear();
    f.tools.Tool = c.tool;
    f.tools.Draw = c.draw;
    f.Press(3, 4, c.button, c.shift);
    EXPECT_EQ(SnapshotTaken(), c.edits) << c.name;
    EXPECT_EQ(f.doc->Modified(), c.edits) << c.name;
    EXPECT_EQ(placement.calls, c.placed ? std::vector<std::string>{c.placed} : std::vector<std::string>{})
        << c.name;
  }
}

TEST_F(MouseDispatchTest, PixelsBecomeCellsByTheZoom) {
  f.tools.Draw = DrawMode::Object;
  const struct {
    double zoom;
    int x, y;
    const char* call;
  } cases[] = {
      {0.4, 100, 50, "PlaceObject 5,3"},
      {1.0, 100, 50, "PlaceObject 2,1"},
      {0.05, 0, 0, "PlaceObject 0,0"},
      {2.0, 95, 63, "PlaceObject 0,0"},
      {2.0, 96, 64, "PlaceObject 1,1"},
  };
  for (const auto& c : cases) {
    placement.calls.clear();
    f.view.ZoomFactor = c.zoom;
    f.dispatch.MapPaintMouseDown(MouseButton::Left, {}, c.x, c.y);
    EXPECT_EQ(placement.calls, std::vector<std::string>{c.call}) << c.zoom << " " << c.x << "," << c.y;
  }
  placement.calls.clear();
  f.doc->SetModified(false);
  f.dispatch.MapPaintMouseDown(MouseButton::Left, {}, -1, 40);
  f.dispatch.MapPaintMouseDown(MouseButton::Left, {}, 40, -1);
  EXPECT_TRUE(placement.calls.empty());
  EXPECT_FALSE(f.doc->Modified()) << "negative positions address no cell";
}

TEST_F(MouseDispatchTest, AutoAndFillSnapTheirCell) {
  f.tools.SelectedTileSet = 3;
  f.Press(7, 6);  // Auto: the block at (4, 4)
  EXPECT_EQ(f.doc->GetBigTileSet(4, 4), 3);
  EXPECT_LE(f.doc->GetBigTilePiece(4, 4), 4);
  EXPECT_EQ(f.doc->GetBigTilePiece(2, 2), 5);

  ToolFixture g;
  g.tools.Tool = ToolMode::Fill;
  g.tools.SelectedTileSet = 5;
  g.doc->SetBackImage(4, 2, 3 * 50 + 2 + 1);
  g.Press(5, 3);
  EXPECT_EQ(g.tools.FillSourceSet, 3);
  EXPECT_EQ(g.doc->GetBigTileSet(4, 2), 5);
  EXPECT_EQ(g.doc->GetBackImage(6, 2), -1) << "empty positions are another source";
}

TEST_F(MouseDispatchTest, FillOnTheSelectedSetChangesNothingButStillSnapshots) {
  f.tools.Tool = ToolMode::Fill;
  f.tools.SelectedTileSet = 3;
  f.doc->SetBackImage(4, 2, 3 * 50 + 1);
  f.Press(4, 2);
  EXPECT_EQ(f.doc->GetBackImage(4, 2), 150);
  EXPECT_TRUE(f.host.redraws.empty());
  EXPECT_TRUE(SnapshotTaken());
  EXPECT_TRUE(f.doc->Modified());
}

TEST_F(MouseDispatchTest, FillAttributeButtonChoosesTheMark) {
  f.tools.Tool = ToolMode::FillAttribute;
  f.doc->MapWidth = f.doc->MapHeight = 10;
  f.Press(3, 3, MouseButton::Right);
  EXPECT_EQ(int{f.doc->MapGrid.At(9, 9).FrontImage}, FrontMark);
  EXPECT_EQ(int{f.doc->MapGrid.At(9, 9).BackImage}, 0);
  f.Press(3, 3, MouseButton::Middle);
  EXPECT_EQ(int{f.doc->MapGrid.At(0, 0).BackImage}, 0);
}

TEST_F(MouseDispatchTest, CtrlDragWithAutoSnapshotsEveryStep) {
  f.tools.SelectedTileSet = 2;
  f.Press(8, 8);
  CellGrid afterFirst;
  afterFirst.CopyFrom(f.doc->MapGrid);

  f.Move(17, 9, Keys(true));  // no Ctrl: nothing painted
  EXPECT_TRUE(SameGrid(f.doc->MapGrid, afterFirst));
  f.Move(17, 9, Keys(true, true));
  EXPECT_EQ(f.doc->GetBigTileSet(16, 8), 2);
  f.doc->RestoreUndoSnapshot();
  EXPECT_TRUE(SameGrid(f.doc->MapGrid, afterFirst)) << "undo takes back the last step only";
}

TEST_F(MouseDispatchTest, NormalDragPaintsWithCtrlAndErasesWithAlt) {
  f.tools.Tool = ToolMode::Normal;
  f.host.selectedTile = 40;
  f.Move(4, 4, Keys(true));
  EXPECT_EQ(f.doc->GetBackImage(4, 4), -1);
  f.Move(4, 4, Keys(true, true));
  EXPECT_EQ(f.doc->GetBackImage(4, 4), 40);
  f.Move(5, 5, Keys(true, false, true));
  EXPECT_EQ(f.doc->GetBackImage(4, 4), -1);
}

TEST_F(MouseDispatchTest, SmallTileCtrlDragPaintsAndSnapshots) {
  f.tools.Draw = DrawMode::SmallTile;
  f.Move(10, 10, Keys(true));
  EXPECT_EQ(f.doc->GetMiddleImage(10, 10), -1);
  EXPECT_FALSE(f.doc->Modified());
  f.Move(10, 10, Keys(true, true));
  EXPECT_GE(f.doc->GetMiddleImage(10, 10), 0);
  EXPECT_TRUE(SnapshotTaken());
  EXPECT_TRUE(f.doc->Modified());
}

TEST_F(MouseDispatchTest, EraserStrokeIsOneUndoStep) {
  for (int x = 0; x < 20; ++x) f.doc->MapGrid.At(x, 5).FrontImage = 9;
  CellGrid before;
  before.CopyFrom(f.doc->MapGrid);
  f.doc->TakeUndoSnapshot();
  f.doc->MapGrid.At(1005, 1005).Light = 78;  // an earlier action the stroke must not undo
  before.At(1005, 1005).Light = 78;

  f.tools.Tool = ToolMode::Eraser;
  f.Press(2, 5);
  f.Move(3, 5, Keys(true));
  f.Move(4, 5, {});  // no button: nothing erased
  f.Move(5, 5, Keys(true));
  const int expected[] = {9, 9, 0, 0, 9, 0, 9};
  for (int x = 0; x < 7; ++x) EXPECT_EQ(int{f.doc->MapGrid.At(x, 5).FrontImage}, expected[x]) << x;
  EXPECT_TRUE(f.doc->Modified());

  f.doc->RestoreUndoSnapshot();
  EXPECT_TRUE(SameGrid(f.doc->MapGrid, before));
}

TEST_F(MouseDispatchTest, AttributeStrokeIsOneUndoStepAndShowsNoStatus) {
  CellGrid before;
  before.CopyFrom(f.doc->MapGrid);
  f.tools.Tool = ToolMode::Attribute;
  f.Press(2, 2, MouseButton::Right);
  f.Move(3, 2, Keys(false, false, false, true));
  f.Move(4, 2, Keys(true, false, false, true));  // right wins over left
  f.Move(5, 2, Keys(true));
  EXPECT_EQ(int{f.doc->MapGrid.At(4, 2).FrontImage}, FrontMark);
  EXPECT_EQ(int{f.doc->MapGrid.At(4, 2).BackImage}, 0);
  EXPECT_EQ(int{f.doc->MapGrid.At(5, 2).BackImage}, BackMark);
  EXPECT_TRUE(f.doc->Modified());
  EXPECT_TRUE(f.host.statusLines.empty());
  EXPECT_FALSE(f.view.PreviewShown);

  f.doc->RestoreUndoSnapshot();
  EXPECT_TRUE(SameGrid(f.doc->MapGrid, before));
}

TEST_F(MouseDispatchTest, MoveShowsStatusAndPreviewOfTheSnappedCell) {
  MapCell& cell = f.doc->MapGrid.At(4, 4);
  cell.BackImage = 101;
  cell.FrontImage = 5;
  cell.ObjectLibrary = 2;
  cell.MiddleImage = 61;
  cell.Light = 3;
  f.Move(6, 5);  // Auto on big tiles snaps to (4, 4)
  EXPECT_EQ(f.host.LastStatus(), "Map Information: 101(5)2D(101)2(61)Light:(3)AniFrame:(0)AniTick:(0)");
  EXPECT_TRUE(f.view.PreviewShown);
  EXPECT_EQ(f.view.PreviewCol, 4);
  EXPECT_EQ(f.view.PreviewRow, 4);

  f.tools.Tool = ToolMode::Normal;
  f.Move(6, 5);
  EXPECT_EQ(f.view.PreviewCol, 6);
  EXPECT_EQ(f.view.PreviewRow, 5);
}

TEST_F(MouseDispatchTest, PreviewIsErasedByPressesAndRedrawnByMoves) {
  f.tools.Tool = ToolMode::Normal;
  f.Move(3, 3);
  EXPECT_EQ(f.host.previewChanges, 1);
  f.Move(4, 3);
  EXPECT_EQ(f.host.previewChanges, 3) << "erased, then drawn";
  f.Press(4, 3);
  EXPECT_FALSE(f.view.PreviewShown);
  EXPECT_EQ(f.host.previewChanges, 4);
  f.Press(4, 3);
  EXPECT_EQ(f.host.previewChanges, 4) << "nothing to erase";

  f.Move(4, 3);
  const std::size_t statuses = f.host.statusLines.size();
  f.dispatch.MapPaintMouseMove({}, -3, 10);
  EXPECT_FALSE(f.view.PreviewShown);
  EXPECT_EQ(f.host.statusLines.size(), statuses) << "no cell, no status";
}

TEST_F(MouseDispatchTest, DragFarBeyondTheGridShowsCoordinatesOnly) {
  f.tools.Tool = ToolMode::Normal;
  f.view.ZoomFactor = 0.05;
  f.dispatch.MapPaintMouseMove(Keys(true, true), 3600, 16);  // 2.4 pixels a column
  EXPECT_EQ(f.host.LastStatus(), "Map Information: 1500 : 10");
  EXPECT_EQ(f.view.PreviewCol, 1500);
  f.dispatch.MapPaintMouseMove(Keys(true, true), 2147483647, 2147483647);
  EXPECT_EQ(f.host.LastStatus().rfind("Map Information: ", 0), 0u);
}

TEST_F(MouseDispatchTest, SegmentEditingStatusAddsTheWindowOrigin) {
  f.tools.Tool = ToolMode::Normal;
  f.doc->SegmentEditing = true;
  f.dispatch.SetWindowOrigin(40, 80);
  f.Move(3, 4);
  EXPECT_EQ(f.host.LastStatus(), "Map Information: 43 : 84");
}

}  // namespace
}  // namespace tarnwick
