#pragma once

#include <QWidget>

#include "ui/palettes/library_cell_painter.h"

namespace tarnwick {

class PaletteHost;
class PaletteGrid;

// "Small Tile": one row per small-tile set, for the small-tile tools.
class TFrmSmTile : public QWidget {
  Q_OBJECT

 public:
  TFrmSmTile(PaletteHost& host, QWidget* parent);

  // n sets and one empty row; showing the window keeps this size.
  void SetSetCount(int n);
  int SetCount() const { return setCount_; }

  PaletteGrid* TileGrid() const { return tileGrid_; }

 private:
  void TileGridDrawCell(QPainter& painter, const QRect& cell, int row, int column);
  void TileGridClick();

  PaletteHost& host_;
  PaletteGrid* tileGrid_;
  LibraryCellPainter cellPainter_;
  int setCount_ = 0;
};

}  // namespace tarnwick
