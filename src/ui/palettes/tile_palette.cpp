#include "ui/palettes/tile_palette.h"

#include <QPainter>

#include "core/imagelib/tqb_images.h"
#include "core/tools/tile_palette_rules.h"
#include "core/tools/tool_state.h"
#include "ui/palettes/palette_grid.h"
#include "ui/palettes/palette_host.h"
#include "ui/palettes/tool_window.h"

namespace tarnwick {

namespace {
constexpr double BigTileZoom = 0.5;
}  // namespace

TFrmTile::TFrmTile(PaletteHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool), host_(host), tileGrid_(new PaletteGrid(TilesPerRow, 1, this)) {
  SetUpToolWindow(*this, QStringLiteral("Tiles"), QSize(280, 275), WindowBorder::Dialog);
  tileGrid_->setObjectName(QStringLiteral("TileGrid"));
  tileGrid_->setGeometry(8, 8, 263, 257);
  tileGrid_->SetCellPainter(
      [this](QPainter& painter, const QRect& cell, int row, int column) { TileGridDrawCell(painter, cell, row, column); });
  connect(tileGrid_, &PaletteGrid::CellClicked, this, &TFrmTile::TileGridClick);
}

int TFrmTile::SelectedTile() const {
  return tarnwick::SelectedTile(tileGrid_->Row(), tileGrid_->Col(), host_.TilesLibrary().ImageCount());
}

void TFrmTile::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TFrmTile::FormShow() { tileGrid_->SetRowCount(TileGridRowCount(host_.TilesLibrary().ImageCount())); }

void TFrmTile::TileGridDrawCell(QPainter& painter, const QRect& cell, int row, int column) {
  TQbImages& tiles = host_.TilesLibrary();
  const std::int32_t image = tarnwick::SelectedTile(row, column, tiles.ImageCount());
  if (image < 0) return;
  cellPainter_.Paint(painter, cell, tileGrid_->palette().color(QPalette::Base), tiles, image, BigTileZoom);
}

void TFrmTile::TileGridClick() {
  ToolState& tools = host_.Tools();
  tools.Draw = DrawMode::BigTile;
  tools.Tool = ToolMode::Normal;
  host_.ShowNormalToolPressed();
  emit TileChosen();
}

}  // namespace tarnwick
