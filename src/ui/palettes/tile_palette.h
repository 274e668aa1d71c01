#pragma once

#include <QWidget>

#include "ui/common/library_cell_painter.h"

namespace tarnwick {

class EditorSession;
class PaletteGrid;

// "Tiles": every big tile, five to a row, to pick one exact tile for the Normal tool.
class TilePalette : public QWidget {
  Q_OBJECT

 public:
  TilePalette(EditorSession& session, QWidget* parent);

  // The image number of the current cell, or -1 when that image does not exist.
  int SelectedTile() const;

  PaletteGrid* Grid() const { return grid_; }

 signals:
  // A tile was clicked; the object editor shows its tile button pressed on it.
  void tileChosen();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void DrawCell(QPainter& painter, const QRect& cell, int row, int column);
  void CellClicked();

  EditorSession& session_;
  PaletteGrid* grid_;
  LibraryCellPainter cellPainter_;
};

}  // namespace tarnwick
