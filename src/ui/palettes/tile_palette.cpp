/*
 * Shows the images of the big-tile library in a grid and hands the chosen one to the tools. The
 * library's image count sets the number of rows, and the free function SelectedTile turns a cell
 * into an image number for painting, tips and choosing alike. A negative number means a cell
 * without an image, which stays blank and has no tip.
 */
#include "ui/palettes/tile_palette.h"

#include <QPainter>

#include "core/imagelib/tqb_images.h"
#include "core/tools/tile_palette_rules.h"
#include "ui/models/editor_session.h"
#include "ui/palettes/palette_grid.h"
#include "ui/common/window_setup.h"

namespace tarnwick {

namespace {
constexpr double BigTileZoom = 0.5;
}  // namespace

TilePalette::TilePalette(EditorSession& session, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session), grid_(new PaletteGrid(TilesPerRow, 1, this)) {
  setObjectName(QStringLiteral("TFrmTile"));
  SetUpWindow(*this, QStringLiteral("Tiles"), QSize(280, 275), WindowBorder::Dialog);
  grid_->setObjectName(QStringLiteral("TileGrid"));
  grid_->setAccessibleName(QStringLiteral("Big tiles"));
  grid_->setGeometry(8, 8, 263, 257);
  StretchWithWindow(*grid_, Qt::Vertical);
  grid_->SetCellPainter(
      [this](QPainter& painter, const QRect& cell, int row, int column) { DrawCell(painter, cell, row, column); });
  connect(grid_, &PaletteGrid::CellClicked, this, &TilePalette::CellClicked);
  connect(&session_.Workspace(), &WorkspaceModel::librariesOpened, this, [this] {
    grid_->SetRowCount(TileGridRowCount(session_.Workspace().Libraries().Tiles().ImageCount()));
    grid_->viewport()->update();
  });
  grid_->SetCellTip([this](int row, int column) {
    // The namespace is spelled out because a plain SelectedTile would find the member function,
    // which takes no arguments.
    const std::int32_t image = tarnwick::SelectedTile(row, column, session_.Workspace().Libraries().Tiles().ImageCount());
    return image < 0 ? QString() : QStringLiteral("Image %1").arg(image);
  });
  // Gives the tools a tile before the first click: that of row 0, column 0, or -1 when the library
  // has no such image.
  session_.Tools().ChooseTile(SelectedTile());
}

int TilePalette::SelectedTile() const {
  return tarnwick::SelectedTile(grid_->Row(), grid_->Col(), session_.Workspace().Libraries().Tiles().ImageCount());
}

// Counts the images again at each showing, so the rows fit the library even if it changed while
// the window was hidden.
void TilePalette::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  grid_->SetRowCount(TileGridRowCount(session_.Workspace().Libraries().Tiles().ImageCount()));
}

void TilePalette::DrawCell(QPainter& painter, const QRect& cell, int row, int column) {
  TQbImages& tiles = session_.Workspace().Libraries().Tiles();
  const std::int32_t image = tarnwick::SelectedTile(row, column, tiles.ImageCount());
  if (image < 0) return;
  cellPainter_.Paint(painter, cell, grid_->palette().color(QPalette::Base), tiles, image, BigTileZoom);
}

// The tools are brought up to date before tileChosen goes out, so its listeners already find the
// new tile and modes. A cell past the last image passes -1 on.
void TilePalette::CellClicked() {
  session_.Tools().ChooseTile(SelectedTile());
  session_.Tools().SetDrawMode(DrawMode::BigTile);
  session_.Tools().SetToolMode(ToolMode::Normal);
  emit tileChosen();
}

}  // namespace tarnwick
