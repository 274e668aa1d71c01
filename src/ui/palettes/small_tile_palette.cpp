/*
 * Sets up the window for small-tile sets: the base class makes the grid, with 1 pixel lines, and
 * handles painting and choosing, while the constructor names and sizes the window and lets the
 * grid fill it.
 */
#include "ui/palettes/small_tile_palette.h"

#include <QVBoxLayout>

#include "ui/palettes/palette_grid.h"
#include "ui/common/window_setup.h"

namespace tarnwick {

SmallTilePalette::SmallTilePalette(EditorSession& session, QWidget* parent)
    : SetPalette(session, TileSetKind::Small, 1, parent) {
  setObjectName(QStringLiteral("TFrmSmTile"));
  SetUpWindow(*this, QStringLiteral("Small Tile"), QSize(178, 301), WindowBorder::Sizeable);
  Grid()->setObjectName(QStringLiteral("TileGrid"));
  Grid()->setAccessibleName(QStringLiteral("Small tile sets"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Grid());
}

}  // namespace tarnwick
