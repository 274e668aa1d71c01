// The tools of the map, one class each, and the table that finds them.
#include "core/tools/map_tool.h"

#include "core/tools/big_autotile.h"
#include "core/tools/fill_erase.h"
#include "core/tools/placement.h"
#include "core/tools/small_autotile.h"
#include "core/util/map_units.h"

namespace tarnwick {

namespace {

ToolCell SnapDown(ToolCell cell, int multiple) { return {(cell.col / multiple) * multiple, (cell.row / multiple) * multiple}; }

// A drag step of a tool that paints as it moves: the left button and Ctrl, or the left button
// alone while Paint While Dragging is on.
bool DragPaints(const ShiftState& shift, const ToolState& tools) {
  return shift.Left && (shift.Ctrl || tools.PaintWhileDragging);
}

// Most tools act on a left press only.
class LeftPressTool : public MapTool {
 public:
  void Press(ToolContext& ctx, ToolCell cell, MouseButton button, const ShiftState& shift) final {
    if (button == MouseButton::Left) LeftPress(ctx, cell, shift);
  }

 protected:
  virtual void LeftPress(ToolContext& ctx, ToolCell cell, const ShiftState& shift) = 0;
};

// Erases with any button and, while the left button is held, as the pointer moves.
class EraserTool : public MapTool {
 public:
  const char* StepName() const override { return "Eraser"; }
  void Press(ToolContext& ctx, ToolCell cell, MouseButton, const ShiftState& shift) override {
    EraseCells(ctx, cell.col, cell.row, shift);
  }
  void Drag(ToolContext& ctx, ToolCell cell, const ShiftState& shift) override {
    if (shift.Left) EraseCells(ctx, cell.col, cell.row, shift);
  }
  bool Strokes() const override { return true; }
  // One cell whatever the drawing mode.
  CursorPreview Cursor(ToolCell cell, const ToolState&) const override { return CursorPreview{true, cell, false}; }
};

// Marks with the left or right button; a move marks with the button held (the right one when
// both are), and shows no status and no preview.
class AttributeTool : public MapTool {
 public:
  const char* StepName() const override { return "Attribute"; }
  void Press(ToolContext& ctx, ToolCell cell, MouseButton button, const ShiftState& shift) override {
    const bool marks = button == MouseButton::Left || button == MouseButton::Right;
    BrushAttribute(ctx, cell.col, cell.row, shift, marks ? button : MouseButton::None);
  }
  void Drag(ToolContext& ctx, ToolCell cell, const ShiftState& shift) override {
    const MouseButton held = shift.Right ? MouseButton::Right : shift.Left ? MouseButton::Left : MouseButton::None;
    BrushAttribute(ctx, cell.col, cell.row, shift, held);
  }
  bool Strokes() const override { return true; }
  CursorPreview Cursor(ToolCell cell, const ToolState&) const override { return CursorPreview{false, cell, false}; }
};

// A tool whose drag steps paint as its presses do, each a step of its own.
class DragPaintingTool : public LeftPressTool {
 public:
  void Drag(ToolContext& ctx, ToolCell cell, const ShiftState& shift) override {
    if (DragPaints(shift, ctx.tools)) LeftPress(ctx, cell, shift);
  }
  bool DragNeedsCtrl(const ShiftState& shift, const ToolState& tools) const override {
    return shift.Left && !DragPaints(shift, tools);
  }
};

// A 4 x 4-cell patch; a Ctrl-drag paints a patch at every step.
class AutoBigTileTool : public DragPaintingTool {
 public:
  static constexpr int Block = 4;
  const char* StepName() const override { return "Auto"; }
  CursorPreview Cursor(ToolCell cell, const ToolState& tools) const override {
    return MapTool::Cursor(SnapDown(cell, Block), tools);
  }

 protected:
  void LeftPress(ToolContext& ctx, ToolCell cell, const ShiftState& shift) override {
    const ToolCell block = SnapDown(cell, Block);
    AutoPaintBigTiles(ctx, block.col, block.row, shift);
  }
};

// The chosen tile; a drag paints with Ctrl and erases with Alt.
class NormalTool : public DragPaintingTool {
 public:
  const char* StepName() const override { return "Normal"; }
  void Drag(ToolContext& ctx, ToolCell cell, const ShiftState& shift) override {
    if (shift.Left && shift.Alt) {
      LeftPress(ctx, cell, shift);
    } else {
      DragPaintingTool::Drag(ctx, cell, shift);
    }
  }
  bool DragNeedsCtrl(const ShiftState& shift, const ToolState& tools) const override {
    return !shift.Alt && DragPaintingTool::DragNeedsCtrl(shift, tools);
  }

 protected:
  void LeftPress(ToolContext& ctx, ToolCell cell, const ShiftState& shift) override {
    PaintBigTile(ctx, cell.col, cell.row, shift);
  }
};

class FillTool : public LeftPressTool {
 public:
  const char* StepName() const override { return "Fill"; }

 protected:
  void LeftPress(ToolContext& ctx, ToolCell cell, const ShiftState& shift) override {
    const ToolCell start = SnapDown(cell, 2);
    ctx.tools.FillDepth = 0;
    const int v = ctx.doc.GetBackImage(start.col, start.row);
    ctx.tools.FillSourceSet = v < 0 ? -1 : v / BigTileSetSize;
    FillBigTiles(ctx, start.col, start.row, shift);
  }
};

// Any button: the buttons held choose the marks.
class FillAttributeTool : public MapTool {
 public:
  const char* StepName() const override { return "Fill Attribute"; }
  void Press(ToolContext& ctx, ToolCell cell, MouseButton, const ShiftState& shift) override {
    ctx.tools.FillDepth = 0;
    FillAttribute(ctx, cell.col, cell.row, shift);
  }
};

// Small-tile auto-tiling; a Ctrl-drag paints at every step.
class SmallTileTool : public DragPaintingTool {
 public:
  const char* StepName() const override { return "Small Tile"; }

 protected:
  void LeftPress(ToolContext& ctx, ToolCell cell, const ShiftState& shift) override {
    AutoPaintSmallTile(ctx, cell.col, cell.row, shift);
  }
};

// A tool that hands a left press to one placement routine.
class PlacementTool final : public LeftPressTool {
 public:
  using Routine = void (*)(ToolContext& ctx, int col, int row, const ShiftState& shift);
  PlacementTool(const char* stepName, Routine routine) : stepName_(stepName), routine_(routine) {}
  const char* StepName() const override { return stepName_; }

 protected:
  void LeftPress(ToolContext& ctx, ToolCell cell, const ShiftState& shift) override {
    routine_(ctx, cell.col, cell.row, shift);
  }

 private:
  const char* stepName_;
  Routine routine_;
};

// The light dialog; with Alt only on a cell that has a light.
void AskLight(ToolContext& ctx, int col, int row, const ShiftState& shift) {
  if (shift.Alt) {
    EditLightAt(ctx, col, row);
  } else {
    SetLightAt(ctx, col, row);
  }
}

void AskDoor(ToolContext& ctx, int col, int row, const ShiftState&) { EditDoorAt(ctx, col, row); }

// Small tiles with any tool but Auto, and drawing modes no tool answers for.
class NoTool : public MapTool {
 public:
  const char* StepName() const override { return ""; }
  void Press(ToolContext&, ToolCell, MouseButton, const ShiftState&) override {}
};

// The selection tool: what its presses and drags select and move is the window's to work out
// (a drag spans a rectangle; no edit comes of a press); the preview shows the even cell a
// selection starts from, as big tiles stand on even cells.
class SelectionTool : public NoTool {
 public:
  CursorPreview Cursor(ToolCell cell, const ToolState&) const override {
    return CursorPreview{true, ToolCell{cell.col / 2 * 2, cell.row / 2 * 2}, false};
  }
};

template <typename Tool, typename... Args>
std::unique_ptr<MapTool> Make(Args... args) {
  return std::make_unique<Tool>(args...);
}

}  // namespace

ToolTable::ToolTable() : none_(Make<NoTool>()) {
  constexpr std::optional<ToolMode> AnyTool;
  constexpr std::optional<DrawMode> AnyDrawing;
  // The selection tool, the Eraser and the Attribute brush answer whatever is drawn; the others by
  // drawing mode.
  entries_.push_back({ToolMode::Select, AnyDrawing, Make<SelectionTool>()});
  entries_.push_back({ToolMode::Eraser, AnyDrawing, Make<EraserTool>()});
  entries_.push_back({ToolMode::Attribute, AnyDrawing, Make<AttributeTool>()});
  entries_.push_back({ToolMode::Auto, DrawMode::BigTile, Make<AutoBigTileTool>()});
  entries_.push_back({ToolMode::Normal, DrawMode::BigTile, Make<NormalTool>()});
  entries_.push_back({ToolMode::Fill, DrawMode::BigTile, Make<FillTool>()});
  entries_.push_back({ToolMode::FillAttribute, DrawMode::BigTile, Make<FillAttributeTool>()});
  entries_.push_back({ToolMode::Auto, DrawMode::SmallTile, Make<SmallTileTool>()});
  entries_.push_back({AnyTool, DrawMode::Object, Make<PlacementTool>("Place Object", &PlaceObject)});
  entries_.push_back({AnyTool, DrawMode::ObjectSet, Make<PlacementTool>("Place Set", &PlaceObjectSet)});
  entries_.push_back({AnyTool, DrawMode::Light, Make<PlacementTool>("Light", &AskLight)});
  entries_.push_back({AnyTool, DrawMode::Door, Make<PlacementTool>("Door", &AskDoor)});
}

ToolTable::~ToolTable() = default;

MapTool& ToolTable::Find(ToolMode tool, DrawMode draw) const {
  for (const Entry& entry : entries_) {
    if ((!entry.Tool || *entry.Tool == tool) && (!entry.Draw || *entry.Draw == draw)) return *entry.Answer;
  }
  return *none_;
}

}  // namespace tarnwick
