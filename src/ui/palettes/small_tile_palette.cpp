#include "ui/palettes/small_tile_palette.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <QVBoxLayout>

#include "core/imagelib/tqb_images.h"
#include "core/tools/tile_palette_rules.h"
#include "core/tools/tool_state.h"
#include "ui/palettes/palette_grid.h"
#include "ui/palettes/palette_host.h"
#include "ui/palettes/tool_window.h"

namespace tarnwick {

namespace {
constexpr double SmallTileZoom = 1.0;
}  // namespace

TFrmSmTile::TFrmSmTile(PaletteHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool), host_(host), tileGrid_(new PaletteGrid(SetPaletteColumns, 1, this)) {
  SetUpToolWindow(*this, QStringLiteral("Small Tile"), QSize(178, 301), WindowBorder::Sizeable);
  tileGrid_->setObjectName(QStringLiteral("TileGrid"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tileGrid_);
  tileGrid_->SetCellPainter(
      [this](QPainter& painter, const QRect& cell, int row, int column) { TileGridDrawCell(painter, cell, row, column); });
  connect(tileGrid_, &PaletteGrid::CellClicked, this, &TFrmSmTile::TileGridClick);
}

void TFrmSmTile::SetSetCount(int n) {
  setCount_ = n;
  tileGrid_->SetRowCount(static_cast<int>(std::min<std::int64_t>(std::int64_t{n} + 1, INT_MAX)));
}

void TFrmSmTile::TileGridDrawCell(QPainter& painter, const QRect& cell, int row, int column) {
  TQbImages& smallTiles = host_.SmallTilesLibrary();
  const std::int32_t image =
      SetPaletteCellImage(TileSetKind::Small, row, column, setCount_, smallTiles.ImageCount());
  if (image < 0) return;
  cellPainter_.Paint(painter, cell, tileGrid_->palette().color(QPalette::Base), smallTiles, image, SmallTileZoom);
}

void TFrmSmTile::TileGridClick() {
  ToolState& tools = host_.Tools();
  tools.Draw = DrawMode::SmallTile;
  const int row = tileGrid_->Row();
  if (row >= 0 && row < setCount_) tools.SelectedSmallTileSet = row;
}

}  // namespace tarnwick
