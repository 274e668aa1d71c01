/*
 * Shows tile sets as rows of a PaletteGrid and turns the chosen row into the tools' tile set and
 * drawing mode. The grid calls back for pictures and tips, and both ask SetPaletteCellImage which
 * library image belongs to a cell, so they agree. The set count governs the rows, the images and
 * which clicks choose a set; it is renewed whenever the workspace opens its libraries.
 */
#include "ui/palettes/set_palette.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/imagelib/tqb_images.h"
#include "ui/models/editor_session.h"
#include "ui/palettes/palette_grid.h"

namespace tarnwick {

namespace {

// Big tiles are shown at half size, small tiles as they are: both fill a 48 x 32 cell.
double ZoomOf(TileSetKind kind) { return kind == TileSetKind::Big ? 0.5 : 1.0; }

}  // namespace

// The callbacks go through the virtual DrawCell and CellTip, so a subclass's additions show.
// SetCellTip asks for the current cell's tip at once, though, and during this constructor that
// call still reaches the version in this class.
SetPalette::SetPalette(EditorSession& session, TileSetKind kind, int gridLineWidth, QWidget* parent)
    : QWidget(parent, Qt::Tool), session_(session), kind_(kind), grid_(new PaletteGrid(SetPaletteColumns, gridLineWidth, this)) {
  grid_->SetCellPainter(
      [this](QPainter& painter, const QRect& cell, int row, int column) { DrawCell(painter, cell, row, column); });
  connect(grid_, &PaletteGrid::CellClicked, this, &SetPalette::CellClicked);
  grid_->SetCellTip([this](int row, int column) { return CellTip(row, column); });
  // Another workspace: its sets, drawn from its libraries.
  connect(&session_.Workspace(), &WorkspaceModel::librariesOpened, this, [this] {
    // A virtual call, so a subclass can adjust its own data to the new count.
    SetSetCount(kind_ == TileSetKind::Big ? session_.Workspace().BigTileSetCount() : session_.Workspace().SmallTileSetCount());
    grid_->viewport()->update();
  });
}

void SetPalette::SetSetCount(int n) {
  setCount_ = n;
  // The sum is made in 64 bits so that the extra row cannot overflow: 5 sets give 6 rows, and
  // INT_MAX sets stay at INT_MAX rows.
  grid_->SetRowCount(static_cast<int>(std::min<std::int64_t>(std::int64_t{n} + 1, INT_MAX)));
}

TQbImages& SetPalette::Library() const {
  return session_.Workspace().Libraries().Library(kind_ == TileSetKind::Big ? LibraryTiles : LibrarySmTiles);
}

void SetPalette::DrawCell(QPainter& painter, const QRect& cell, int row, int column) {
  TQbImages& library = Library();
  const std::int32_t image = SetPaletteCellImage(kind_, row, column, setCount_, library.ImageCount());
  if (image < 0) return;
  cellPainter_.Paint(painter, cell, grid_->palette().color(QPalette::Base), library, image, ZoomOf(kind_));
}

QString SetPalette::CellTip(int row, int column) const {
  const std::int32_t image = SetPaletteCellImage(kind_, row, column, setCount_, Library().ImageCount());
  if (image < 0) return {};
  return QStringLiteral("Set %1, image %2").arg(row).arg(image);
}

void SetPalette::CellClicked() {
  const bool big = kind_ == TileSetKind::Big;
  session_.Tools().SetDrawMode(big ? DrawMode::BigTile : DrawMode::SmallTile);
  const int row = grid_->Row();
  // On the empty row the drawing mode has already changed, but the tools keep the set they had.
  if (row < 0 || row >= setCount_) return;
  if (big) {
    session_.Tools().SelectTileSet(row);
  } else {
    session_.Tools().SelectSmallTileSet(row);
  }
}

}  // namespace tarnwick
