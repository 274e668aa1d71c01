#pragma once

#include <cstdint>
#include <optional>

#include <QObject>

#include "core/document/cell_layers.h"
#include "core/regions/cell_clip.h"
#include "core/regions/cell_selection.h"
#include "core/regions/selection_drag.h"

namespace tarnwick {

class DocumentModel;
class MapDocument;
class ToolController;

// The selection tool's state: the cells selected, the layers a paste writes and a cut or delete
// empties (all at first), a drag of the tool going on, and the piece floating over the map, a
// paste waiting to be put down or the content a drag is moving. Every change is announced; the
// edits it makes of the map are the region operations, each one history step.
//
// Cells are those under the pointer, as the mouse dispatch finds them. Another map, or another
// tool, ends what is going on: a map's selection and paste belong to it, a drag to the tool.
class RegionModel : public QObject {
  Q_OBJECT

 public:
  RegionModel(DocumentModel& map, ToolController& tools, QObject* parent = nullptr);

  // The selection as it shows now: during a drag, as the release will leave it.
  const CellSelection& Selection() const { return shown_; }
  // The selection's cells on the map: none means Copy, Cut and Delete have nothing to work on.
  bool SelectsCells() const;
  CellLayerSet Layers() const { return layers_; }
  void SetLayers(CellLayerSet layers);

  void SelectAll();
  void ClearSelection();
  // The selected cells on the map, whole; an empty clip when none is.
  CellClip Copy() const;
  // Each answers whether cells changed. Cut leaves the copied cells in `clip` (empty when the
  // selection holds none of the map's).
  bool Cut(CellClip& clip);
  bool Delete();
  // The arrow keys: what the selection holds goes (dx, dy) even cells, and the selection with it.
  bool MoveBy(std::int32_t dx, std::int32_t dy);

  // The piece floating over the map, its top-left cell at (FloatingCol, FloatingRow).
  bool Floating() const { return pasting_ || moving_; }
  bool Pasting() const { return pasting_; }
  const CellClip& FloatingPiece() const { return piece_; }
  std::int32_t FloatingCol() const { return floatCol_; }
  std::int32_t FloatingRow() const { return floatRow_; }
  // Ctrl+V: the selection tool takes over and the piece floats with its top-left cell at the
  // cell, rounded down to even, until Esc (or another tool or map). An empty piece floats none.
  void StartPaste(CellClip piece, std::int32_t col, std::int32_t row);
  void EndPaste();
  bool Dragging() const { return drag_.has_value(); }

  // The selection tool's left button and the pointer's moves over the map. While a paste floats,
  // a press puts it down where it is, again at every press.
  void Press(std::int32_t col, std::int32_t row, bool shift, bool ctrl);
  void DragTo(std::int32_t col, std::int32_t row);
  void Release();
  void PointerAt(std::int32_t col, std::int32_t row);
  // Esc: a paste ends; else a drag is dropped; else the selection goes.
  void Cancel();

 signals:
  void selectionChanged();
  void layersChanged();
  // The floating piece came, went or is drawn otherwise (the layers changed).
  void pieceChanged();
  void pieceMoved();
  // A paste started or ended, or a drag did.
  void stateChanged();

 private:
  MapDocument& Doc() const;
  void ShowSelection();
  void FloatAt(std::int32_t col, std::int32_t row);
  void StopFloating();
  void DropDrag();
  // Another map: nothing of the last one's stays.
  void Reset();

  DocumentModel& map_;
  ToolController& tools_;
  CellSelection selection_;
  CellSelection shown_;
  CellLayerSet layers_ = CellLayerSet::All();
  std::optional<SelectionDrag> drag_;
  CellClip piece_;
  bool pasting_ = false;
  bool moving_ = false;
  std::int32_t floatCol_ = 0;
  std::int32_t floatRow_ = 0;
  // Where a moved piece started.
  std::int32_t moveCol_ = 0;
  std::int32_t moveRow_ = 0;
};

}  // namespace tarnwick
