#pragma once

#include <QWidget>
#include <cstdint>

#include "core/tools/tile_attributes.h"
#include "ui/palettes/library_cell_painter.h"

namespace tarnwick {

class PaletteHost;
class PaletteGrid;

// "Palette": one row per big-tile set, plus the per-set flags of "Tile.Atr" (F1 toggles one).
class TFrmMainPal : public QWidget {
  Q_OBJECT

 public:
  // Reads "Tile.Atr" from the working directory, as the window is made at start-up.
  TFrmMainPal(PaletteHost& host, QWidget* parent);

  // n sets and one empty row; the flags grow to cover them.
  void SetSetCount(int n);
  int SetCount() const { return setCount_; }

  bool LoadAttributes();
  // Writes "Tile.Atr" into the start directory.
  bool SaveAttributes();
  const TileAttributes& Attributes() const { return tileAttributes_; }

  PaletteGrid* MainPalGrid() const { return mainPalGrid_; }

 private:
  void MainPalGridDrawCell(QPainter& painter, const QRect& cell, int row, int column);
  void MainPalGridClick();
  bool MainPalGridKeyDown(QKeyEvent& event);

  PaletteHost& host_;
  PaletteGrid* mainPalGrid_;
  LibraryCellPainter cellPainter_;
  int setCount_ = 0;
  TileAttributes tileAttributes_;
};

}  // namespace tarnwick
