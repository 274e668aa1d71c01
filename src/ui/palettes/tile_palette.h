#pragma once

#include <QWidget>
#include <cstdint>

#include "ui/palettes/library_cell_painter.h"

namespace tarnwick {

class PaletteHost;
class PaletteGrid;

// "Tiles": every big tile, five to a row, to pick one exact tile.
class TFrmTile : public QWidget {
  Q_OBJECT

 public:
  TFrmTile(PaletteHost& host, QWidget* parent);

  // The image number of the current cell, or -1 when that image does not exist.
  int SelectedTile() const;

  PaletteGrid* TileGrid() const { return tileGrid_; }

 signals:
  // A tile was clicked; the object editor shows its tile button pressed on it.
  void TileChosen();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void TileGridDrawCell(QPainter& painter, const QRect& cell, int row, int column);
  void TileGridClick();

  PaletteHost& host_;
  PaletteGrid* tileGrid_;
  LibraryCellPainter cellPainter_;
};

}  // namespace tarnwick
