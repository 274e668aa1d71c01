#pragma once

#include "core/tools/tile_attributes.h"
#include "ui/palettes/set_palette.h"

class QKeyEvent;

namespace tarnwick {

// "Palette": one row per big-tile set, plus the per-set flags of "Tile.Atr", shown as "#";
// F1 toggles the current set's flag and writes the file, F5 repaints the map.
class TileSetPalette : public SetPalette {
  Q_OBJECT

 public:
  // Reads "Tile.Atr" from the session's start directory, as the window is made at start-up, and
  // again whenever the libraries are opened from a workspace.
  TileSetPalette(EditorSession& session, QWidget* parent);

  // n sets and one empty row; the flags grow to cover them.
  void SetSetCount(int n) override;

  const TileAttributes& Attributes() const { return tileAttributes_; }

 protected:
  void DrawCell(QPainter& painter, const QRect& cell, int row, int column) override;
  QString CellTip(int row, int column) const override;

 private:
  bool GridKeyDown(QKeyEvent& event);
  void LoadAttributes();

  TileAttributes tileAttributes_;
};

}  // namespace tarnwick
