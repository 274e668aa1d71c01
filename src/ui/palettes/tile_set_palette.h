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
  // The flags are the workspace's: made at start-up, the palette has them read, as the
  // libraries' opening does.
  TileSetPalette(EditorSession& session, QWidget* parent);

  // n sets and one empty row; the flags grow to cover them.
  void SetSetCount(int n) override;

  const TileAttributes& Attributes() const;

 protected:
  void DrawCell(QPainter& painter, const QRect& cell, int row, int column) override;
  QString CellTip(int row, int column) const override;

 private:
  bool GridKeyDown(QKeyEvent& event);
};

}  // namespace tarnwick
