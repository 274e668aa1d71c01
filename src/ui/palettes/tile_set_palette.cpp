/*
 * Adds a flag per set to the big-tile palette. The flags live in the workspace: F1 asks it to
 * toggle one, and its attributesChanged signal repaints the grid, so the mark follows the stored
 * flag and not the key. Painting and tips extend what the base class gives.
 */
#include "ui/palettes/tile_set_palette.h"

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
  grid->setAccessibleName(QStringLiteral("Big tile sets"));
  grid->setGeometry(8, 8, 163, 204);
  StretchWithWindow(*grid, Qt::Vertical);
  // No thumb tracking here: the grid scrolls when the thumb is let go.
  grid->verticalScrollBar()->setTracking(false);
  // Naming F1 and F5 here keeps them with the focused grid even when the main window has shortcuts
  // on them.
  grid->SetKeyHook([this](QKeyEvent& event) { return GridKeyDown(event); }, {Qt::Key_F1, Qt::Key_F5});
  connect(&session_.Workspace(), &WorkspaceModel::attributesChanged, this, [this] { Grid()->viewport()->update(); });
  // Comes after the connection above, so a change signalled during the read already repaints the
  // grid.
  session_.Workspace().ReadAttributes();
}

void TileSetPalette::SetSetCount(int n) {
  SetPalette::SetSetCount(n);
  // The flags are sized by the sets alone, without the empty row that the grid adds.
  session_.Workspace().SizeAttributes(n);
}

const TileAttributes& TileSetPalette::Attributes() const { return session_.Workspace().Attributes(); }

void TileSetPalette::DrawCell(QPainter& painter, const QRect& cell, int row, int column) {
  SetPalette::DrawCell(painter, cell, row, column);
  // The mark belongs to the set, so it is drawn once, in the first column. The row is checked
  // before the flag because the empty last row has none.
  if (column != 0 || row >= SetCount() || !Attributes().IsFlagged(row)) return;
  // Written like a text box: on the grid's background, over the image.
  const PaletteGrid* grid = Grid();
  painter.setFont(grid->font());
  painter.setPen(grid->palette().color(QPalette::Text));
  painter.setBackground(grid->palette().color(QPalette::Base));
  painter.setBackgroundMode(Qt::OpaqueMode);
  const QFontMetrics metrics(grid->font());
  // drawText takes the baseline, so the ascent is added to put the top of the text 4 pixels down:
  // a cell top of 100 and an ascent of 12 give 116.
  painter.drawText(cell.left(), cell.top() + 4 + metrics.ascent(), QStringLiteral("#"));
}

QString TileSetPalette::CellTip(int row, int column) const {
  QString tip = SetPalette::CellTip(row, column);
  if (!tip.isEmpty() && Attributes().IsFlagged(row)) tip += QStringLiteral(", attribute flag # (F1)");
  return tip;
}

// True ends the key's handling in the grid; false lets the grid go on to its own arrow and paging
// keys.
bool TileSetPalette::GridKeyDown(QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_F5:
      session_.View().RepaintMap();
      return true;
    case Qt::Key_F1:
      // The beep tells the user that the toggle reported failure.
      if (!session_.Workspace().ToggleAttribute(Grid()->Row())) QApplication::beep();
      return true;
    default:
      return false;
  }
}

}  // namespace tarnwick
