/*
 * Keeps a committed selection, the selection as shown and one floating piece in step with the
 * mouse, pastes and changes of tool or map. A drag works on drag_ alone and selection_ takes its
 * result at Release, so dropping a drag restores the old selection by itself. The floating piece
 * belongs either to a paste (pasting_) or to a moving drag (moving_), not to both: StartPaste
 * drops the drag first, and Press starts none while a paste floats. Edits of the map are held back
 * while the document has an edit open.
 */
#include "ui/models/region_model.h"

#include <utility>

#include "core/document/map_document.h"
#include "core/regions/region_edits.h"
#include "core/tools/tool_state.h"
#include "ui/models/document_model.h"
#include "ui/models/tool_controller.h"

namespace tarnwick {

RegionModel::RegionModel(DocumentModel& map, ToolController& tools, QObject* parent)
    : QObject(parent), map_(map), tools_(tools) {
  connect(&map_, &DocumentModel::anotherMap, this, &RegionModel::Reset);
  connect(&tools_, &ToolController::toolModeChanged, this, [this](ToolMode mode) {
    // StartPaste itself switches to Select, also while an earlier paste still floats, so this mode
    // must not end the paste.
    if (mode == ToolMode::Select) return;
    DropDrag();
    EndPaste();
  });
}

MapDocument& RegionModel::Doc() const { return map_.Document(); }

// A selection lying wholly off the map counts as none.
bool RegionModel::SelectsCells() const {
  return !selection_.ClippedTo(Doc().MapWidth(), Doc().MapHeight()).Empty();
}

void RegionModel::SetLayers(CellLayerSet layers) {
  if (layers == layers_) return;
  layers_ = layers;
  emit layersChanged();
  // A floating piece shows what it will write.
  if (Floating()) emit pieceChanged();
}

void RegionModel::ShowSelection() {
  CellSelection shown = drag_ ? drag_->Applied(selection_) : selection_;
  // Comparing with what was last announced lets callers run this after every step without sending
  // empty signals.
  if (shown == shown_) return;
  shown_ = std::move(shown);
  emit selectionChanged();
}

void RegionModel::SelectAll() {
  DropDrag();
  selection_.SelectAll(Doc().MapWidth(), Doc().MapHeight());
  ShowSelection();
}

void RegionModel::ClearSelection() {
  DropDrag();
  selection_.Clear();
  ShowSelection();
}

CellClip RegionModel::Copy() const { return CopyRegion(Doc(), selection_); }

bool RegionModel::Cut(CellClip& clip) {
  if (Doc().EditOpen()) return false;
  return CutRegion(Doc(), selection_, layers_, clip);
}

bool RegionModel::Delete() {
  if (Doc().EditOpen()) return false;
  return DeleteRegion(Doc(), selection_, layers_);
}

bool RegionModel::MoveBy(std::int32_t dx, std::int32_t dy) {
  if (selection_.Empty() || Floating() || Doc().EditOpen()) return false;
  const bool changed = MoveRegion(Doc(), selection_, dx, dy, layers_);
  // The edit above needs the cells' old place, so the selection follows only after it.
  selection_.Offset(dx, dy);
  ShowSelection();
  return changed;
}

void RegionModel::StartPaste(CellClip piece, std::int32_t col, std::int32_t row) {
  if (piece.Empty()) return;
  tools_.SetToolMode(ToolMode::Select);
  // Must come before piece_ is set: dropping a moving drag empties piece_ through StopFloating.
  DropDrag();
  piece_ = std::move(piece);
  // A second paste swaps the piece under a paste already going on, so only the first one announces
  // a new state.
  const bool started = !pasting_;
  pasting_ = true;
  floatCol_ = EvenFloor(col);
  floatRow_ = EvenFloor(row);
  emit pieceChanged();
  if (started) emit stateChanged();
}

void RegionModel::EndPaste() {
  if (!pasting_) return;
  // Cleared before StopFloating signals, so that a listener asking Floating() then gets false.
  pasting_ = false;
  StopFloating();
  emit stateChanged();
}

void RegionModel::StopFloating() {
  piece_ = CellClip();
  emit pieceChanged();
}

void RegionModel::FloatAt(std::int32_t col, std::int32_t row) {
  // Pasted pieces sit on even cells: a pointer going from column 6 to 7 still gives 6 and signals
  // nothing.
  if (col == floatCol_ && row == floatRow_) return;
  floatCol_ = col;
  floatRow_ = row;
  emit pieceMoved();
}

void RegionModel::Press(std::int32_t col, std::int32_t row, bool shift, bool ctrl) {
  if (pasting_) {
    FloatAt(EvenFloor(col), EvenFloor(row));
    if (!Doc().EditOpen()) (void)PasteClip(Doc(), piece_, floatCol_, floatRow_, layers_);
    return;
  }
  DropDrag();
  drag_.emplace(selection_, col, row, shift, ctrl);
  if (drag_->What() == SelectionDrag::Kind::Move) {
    // The copied piece starts at the corner of the part on the map. With a selection's left edge
    // at -2 this is column 0, and a drag by 4 floats the piece at 4.
    const CellRect bounds = selection_.ClippedTo(Doc().MapWidth(), Doc().MapHeight()).Bounds();
    moveCol_ = bounds.Left;
    moveRow_ = bounds.Top;
  }
  ShowSelection();
  emit stateChanged();
}

void RegionModel::DragTo(std::int32_t col, std::int32_t row) {
  if (!drag_ || !drag_->MoveTo(col, row)) return;
  ShowSelection();
  // What moves floats with the pointer from its first step, as it was when the drag began: a
  // click that moves nothing copies nothing.
  if (drag_->What() == SelectionDrag::Kind::Move && !moving_ && (drag_->Dx() != 0 || drag_->Dy() != 0)) {
    piece_ = CopyRegion(Doc(), selection_);
    floatCol_ = moveCol_;
    floatRow_ = moveRow_;
    moving_ = !piece_.Empty();
    if (moving_) emit pieceChanged();
  }
  // Counted from the start of the drag, not from the last step, so rounding or skipped moves
  // cannot add up.
  if (moving_) FloatAt(moveCol_ + drag_->Dx(), moveRow_ + drag_->Dy());
}

void RegionModel::Release() {
  if (!drag_) return;
  const SelectionDrag drag = *drag_;
  // With drag_ empty, ShowSelection below publishes selection_ itself instead of applying the drag
  // a second time.
  drag_.reset();
  if (drag.What() == SelectionDrag::Kind::Move) {
    const bool moved = drag.Dx() != 0 || drag.Dy() != 0;
    if (moved && !Doc().EditOpen()) (void)MoveRegion(Doc(), selection_, drag.Dx(), drag.Dy(), layers_);
    if (moving_) {
      moving_ = false;
      StopFloating();
    }
  }
  selection_ = drag.Applied(selection_);
  ShowSelection();
  emit stateChanged();
}

void RegionModel::PointerAt(std::int32_t col, std::int32_t row) {
  if (pasting_) FloatAt(EvenFloor(col), EvenFloor(row));
}

void RegionModel::Cancel() {
  if (pasting_) {
    EndPaste();
  } else if (drag_) {
    DropDrag();
  } else {
    ClearSelection();
  }
}

// Does nothing without a drag, so callers need not check first.
void RegionModel::DropDrag() {
  if (!drag_) return;
  drag_.reset();
  if (moving_) {
    moving_ = false;
    StopFloating();
  }
  ShowSelection();
  emit stateChanged();
}

// The chosen layers are kept for the next map.
void RegionModel::Reset() {
  DropDrag();
  EndPaste();
  selection_.Clear();
  ShowSelection();
}

}  // namespace tarnwick
