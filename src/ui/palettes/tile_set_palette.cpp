#include "ui/palettes/tile_set_palette.h"

#include <filesystem>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include "ui/models/editor_session.h"
#include "ui/palettes/palette_grid.h"
#include "ui/common/window_setup.h"

namespace tarnwick {

TileSetPalette::TileSetPalette(EditorSession& session, QWidget* parent)
    : SetPalette(session, TileSetKind::Big, 2, parent) {
  setObjectName(QStringLiteral("TFrmMainPal"));
  SetUpWindow(*this, QStringLiteral("Palette"), QSize(181, 220), WindowBorder::Dialog);
  PaletteGrid* grid = Grid();
  grid->setObjectName(QStringLiteral("MainPalGrid"));
  grid->setGeometry(8, 8, 163, 204);
  // No thumb tracking here: the grid scrolls when the thumb is let go.
  grid->verticalScrollBar()->setTracking(false);
  grid->SetKeyHook([this](QKeyEvent& event) { return GridKeyDown(event); }, {Qt::Key_F1, Qt::Key_F5});
  LoadAttributes();
  connect(&session_.Workspace(), &WorkspaceModel::librariesOpened, this, &TileSetPalette::LoadAttributes);
}

void TileSetPalette::LoadAttributes() {
  // A missing "Tile.Atr" leaves every set unflagged, also after another workspace's flags.
  tileAttributes_ = TileAttributes();
  (void)tileAttributes_.LoadAttributes(std::filesystem::path(session_.Workspace().Folder()));
  tileAttributes_.SetSetCount(SetCount());
  Grid()->viewport()->update();
}

void TileSetPalette::SetSetCount(int n) {
  SetPalette::SetSetCount(n);
  tileAttributes_.SetSetCount(n);
}

void TileSetPalette::DrawCell(QPainter& painter, const QRect& cell, int row, int column) {
  SetPalette::DrawCell(painter, cell, row, column);
  if (column != 0 || row >= SetCount() || !tileAttributes_.IsFlagged(row)) return;
  // Written like a text box: on the grid's background, over the image.
  const PaletteGrid* grid = Grid();
  painter.setFont(grid->font());
  painter.setPen(grid->palette().color(QPalette::Text));
  painter.setBackground(grid->palette().color(QPalette::Base));
  painter.setBackgroundMode(Qt::OpaqueMode);
  const QFontMetrics metrics(grid->font());
  painter.drawText(cell.left(), cell.top() + 4 + metrics.ascent(), QStringLiteral("#"));
}

QString TileSetPalette::CellTip(int row, int column) const {
  QString tip = SetPalette::CellTip(row, column);
  if (!tip.isEmpty() && tileAttributes_.IsFlagged(row)) tip += QStringLiteral(", attribute flag # (F1)");
  return tip;
}

bool TileSetPalette::GridKeyDown(QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_F5:
      session_.View().RepaintMap();
      return true;
    case Qt::Key_F1:
      if (tileAttributes_.Toggle(Grid()->Row())) {
        // The flag stays flipped either way; the next F1 writes the whole list again.
        if (!tileAttributes_.SaveAttributes(std::filesystem::path(session_.Workspace().Folder()))) QApplication::beep();
        Grid()->viewport()->update();
      }
      return true;
    default:
      return false;
  }
}

}  // namespace tarnwick
