#pragma once

#include <QWidget>

#include "core/tools/tile_palette_rules.h"
#include "ui/common/library_cell_painter.h"

namespace tarnwick {

class EditorSession;
class PaletteGrid;
class TQbImages;

// A palette of tile sets, one row per set and three pieces a row, plus one empty row. A click
// chooses the row's set for the tools and switches the drawing mode to that kind of tile.
class SetPalette : public QWidget {
  Q_OBJECT

 public:
  // n sets and one empty row.
  virtual void SetSetCount(int n);
  int SetCount() const { return setCount_; }

  PaletteGrid* Grid() const { return grid_; }

 protected:
  SetPalette(EditorSession& session, TileSetKind kind, int gridLineWidth, QWidget* parent);

  // Paints the cell's piece; subclasses add to it.
  virtual void DrawCell(QPainter& painter, const QRect& cell, int row, int column);
  // The cell's tooltip: its set and image numbers; subclasses add to it.
  virtual QString CellTip(int row, int column) const;

  EditorSession& session_;

 private:
  TQbImages& Library() const;
  void CellClicked();

  TileSetKind kind_;
  PaletteGrid* grid_;
  LibraryCellPainter cellPainter_;
  int setCount_ = 0;
};

}  // namespace tarnwick
